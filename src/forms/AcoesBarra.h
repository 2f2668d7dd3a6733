#pragma once
// Tool-bar commands of the child windows: a named action with its theme icon, or the style's icon where the
// desktop theme has none.

#include <QStyle>

class QAction;
class QWidget;

/// A new action owned by `dono`, named `nome` (its object name), captioned `texto`, with the theme icon `icone`
/// or, without one, the style's `reserva`.
QAction* CriarAcaoBarra(QWidget* dono, const char* nome, const QString& texto, const char* icone,
                        QStyle::StandardPixmap reserva);
