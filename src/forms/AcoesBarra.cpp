/*
 * Creates tool-bar actions for a window, which must not be null because its style supplies the
 * fallback icon.
 */
#include "AcoesBarra.h"

#include <QAction>
#include <QIcon>
#include <QWidget>

QAction* CriarAcaoBarra(QWidget* dono, const char* nome, const QString& texto, const char* icone,
                        QStyle::StandardPixmap reserva)
{
    auto* a = new QAction(QIcon::fromTheme(QLatin1String(icone), dono->style()->standardIcon(reserva)), texto, dono);
    a->setObjectName(QLatin1String(nome));
    return a;
}
