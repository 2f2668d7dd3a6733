// The declared fields of the registration windows: the controls, rows and bindings that
// TfPadraoCadastro builds from a window's table of CampoCadastro.

#include "TfPadraoCadastro.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include <limits>
#include <stdexcept>

// The object name is the key by which the windows later ask for the control, as in
// Campo<QLineEdit>("edtNumero").
QLineEdit* TfPadraoCadastro::CaixaCampo(const char* objeto)
{
    auto* caixa = new QLineEdit(AreaCadastro());
    caixa->setObjectName(QLatin1String(objeto));
    return caixa;
}

namespace {

bool tem(const CampoCadastro& campo, CampoCadastro::Opcao opcao) { return (campo.opcoes & opcao) != 0; }

// A handle of the other kind than the field builds is a mistake of the window's table, refused before anything is
// built: a drop-down list for a field with items, an edit box otherwise, a button only where one is declared.
void verificarAlcas(const QList<CampoCadastro>& campos)
{
    for (const CampoCadastro& c : campos) {
        if ((c.caixa && !c.itens.isEmpty()) || (c.lista && c.itens.isEmpty()))
            throw std::logic_error(std::string("campo declarado com o tipo de controle errado: ") + c.objeto);
        if (c.botaoCriado && !c.botao)
            throw std::logic_error(std::string("campo declarado sem botão: ") + c.objeto);
    }
}

// The typed handles of a field get what was built.
void entregar(const CampoCadastro& campo, QWidget* controle)
{
    if (campo.caixa)
        *campo.caixa = qobject_cast<QLineEdit*>(controle);
    if (campo.lista)
        *campo.lista = qobject_cast<QComboBox*>(controle);
}

// A caption column beside a field, one label a line.
QVBoxLayout* notasAoLado(const QStringList& notas, QWidget* pai)
{
    auto* coluna = new QVBoxLayout;
    coluna->setSpacing(0);
    for (const QString& nota : notas) {
        auto* rotulo = new QLabel(nota, pai);
        rotulo->setTextFormat(Qt::PlainText);
        coluna->addWidget(rotulo);
    }
    return coluna;
}

} // namespace

QFormLayout* TfPadraoCadastro::DeclararCampos(const QList<CampoCadastro>& campos)
{
    verificarAlcas(campos);
    auto* form = new QFormLayout;
    if (!AreaCadastro()->layout())
        AreaCadastro()->setLayout(form);
    struct LinhaComBotao {
        const CampoCadastro* campo;
        QHBoxLayout* linha;
    };
    QList<LinhaComBotao> comBotao;
    QHBoxLayout* ultimaLinha = nullptr;
    for (const CampoCadastro& c : campos) {
        QWidget* controle = nullptr;
        if (!c.itens.isEmpty()) {
            auto* lista = new QComboBox(AreaCadastro());
            lista->setObjectName(QLatin1String(c.objeto));
            lista->setEditable(tem(c, CampoCadastro::Editavel));
            lista->addItems(c.itens);
            lista->setCurrentIndex(-1);
            controle = lista;
        } else {
            QLineEdit* caixa = CaixaCampo(c.objeto);
            if (tem(c, CampoCadastro::Maiusculas))
                ForcarMaiusculas(caixa);
            // The text stays as typed (a validator would drop the keys it refuses, "2,5" becoming 25); the save
            // reads it and refuses what is not a whole number in the range.
            if (tem(c, CampoCadastro::Inteiro)) {
                caixa->setProperty(PropriedadeMinimo, 0);
                caixa->setProperty(PropriedadeMaximo, LimiteInteiro);
            }
            if (tem(c, CampoCadastro::Codigo))
                caixa->setValidator(new QIntValidator(0, std::numeric_limits<int>::max(), caixa));
            controle = caixa;
        }
        if (tem(c, CampoCadastro::AoLado) && ultimaLinha) {
            ultimaLinha->addWidget(controle, 1);
        } else if (c.botao) {
            // The caption names the row of field and button; the field gets the caption itself.
            ultimaLinha = new QHBoxLayout;
            ultimaLinha->addWidget(controle);
            form->addRow(c.legenda, ultimaLinha);
            controle->setAccessibleName(c.legenda);
            comBotao << LinhaComBotao{&c, ultimaLinha};
        } else if (!c.notas.isEmpty()) {
            ultimaLinha = new QHBoxLayout;
            ultimaLinha->addWidget(controle, 0, Qt::AlignTop);
            ultimaLinha->addLayout(notasAoLado(c.notas, AreaCadastro()), 1);
            form->addRow(c.legenda, ultimaLinha);
        } else {
            ultimaLinha = nullptr;
            form->addRow(c.legenda, controle);
        }
        if (!c.coluna.isEmpty())
            VincularCampo(controle, c.coluna, tem(c, CampoCadastro::Obrigatorio), tem(c, CampoCadastro::SomenteLeitura));
        entregar(c, controle);
    }
    for (const LinhaComBotao& l : comBotao) {
        auto* botao = new QToolButton(AreaCadastro());
        botao->setObjectName(QLatin1String(l.campo->botao));
        botao->setText(QStringLiteral("..."));
        botao->setToolTip(l.campo->dicaBotao);
        l.linha->insertWidget(1, botao);
        if (l.campo->botaoCriado)
            *l.campo->botaoCriado = botao;
    }
    return form;
}
