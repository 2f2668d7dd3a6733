#pragma once
// The " Projeto " box the project windows open with: the application and the project as labels that can be
// selected and copied.

#include <QString>

#include <optional>

class QGroupBox;
class QWidget;

/// The box with "Aplicação:" (lblAplicacao), "Projeto:" (lblProjeto) and, when given, "Categoria:" (lblCategoria).
QGroupBox* QuadroProjeto(QWidget* pai, const QString& aplicativo, const QString& projeto,
                         const std::optional<QString>& categoria = std::nullopt);
