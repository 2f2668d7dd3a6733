/*
 * Builds a read-only box of caption and value rows, which the parent widget owns through Qt's
 * object tree.
 */
#include "QuadroProjeto.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>

QGroupBox* QuadroProjeto(QWidget* pai, const QString& aplicativo, const QString& projeto,
                         const std::optional<QString>& categoria)
{
    auto* quadro = new QGroupBox(QStringLiteral(" Projeto "), pai);
    auto* dados = new QFormLayout(quadro);
    // The object name is what lets a window find a label again later.
    const auto linha = [quadro, dados](const QString& legenda, const QString& texto, const char* nome) {
        auto* l = new QLabel(texto, quadro);
        l->setObjectName(QLatin1String(nome));
        l->setTextInteractionFlags(Qt::TextSelectableByMouse);
        dados->addRow(legenda, l);
    };
    linha(QStringLiteral("Aplicação:"), aplicativo, "lblAplicacao");
    linha(QStringLiteral("Projeto:"), projeto, "lblProjeto");
    // Tests presence, not content: an empty string still gets its row, std::nullopt gets none.
    if (categoria)
        linha(QStringLiteral("Categoria:"), *categoria, "lblCategoria");
    return quadro;
}
