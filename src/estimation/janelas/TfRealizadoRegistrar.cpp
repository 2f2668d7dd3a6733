/*
 * Shows and saves what a project really took. The application and project are fixed at
 * construction, which ends by filling the widgets from the database. Saving goes the other way: it
 * gathers the raw texts, has them parsed into one record, has that record checked against the
 * database and writes it only when no problem text came back. Database errors in either direction
 * are caught and reported in a message.
 */
#include "TfRealizadoRegistrar.h"

#include "Dialogos.h"
#include "ErrosBanco.h"
#include "EstimativasSalvas.h"
#include "ModeloCusto.h"
#include "ModuloDados.h"
#include "Realizado.h"
#include "Utilitarios.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QVBoxLayout>

namespace {

// The object name lets the field be found by name, and the accessible name lets assistive tools
// announce it; the parent owns the field.
QLineEdit* campo(QWidget* pai, const char* nome, const QString& acessivel)
{
    auto* e = new QLineEdit(pai);
    e->setObjectName(QLatin1String(nome));
    e->setAccessibleName(acessivel);
    return e;
}

} // namespace

TfRealizadoRegistrar::TfRealizadoRegistrar(const QString& aplicacao, const QString& projeto, QWidget* pai)
    : TfFormPadrao(QStringLiteral("fRealizadoRegistrar"), pai), dm_(dmApf), aplicacao_(aplicacao), projeto_(projeto)
{
    setWindowTitle(QStringLiteral("Registrar Realizado"));
    DefinirTopicoAjuda(135);
    auto* principal = new QVBoxLayout(this);
    auto* lblProjeto = new QLabel(QStringLiteral("Projeto: %1/%2").arg(aplicacao_, projeto_), this);
    lblProjeto->setObjectName(QStringLiteral("lblProjeto"));
    principal->addWidget(lblProjeto);
    auto* form = new QFormLayout;
    cbxAmbiente_ = new QComboBox(this);
    cbxAmbiente_->setObjectName(QStringLiteral("cbxAmbiente"));
    cbxAmbiente_->setAccessibleName(QStringLiteral("Ambiente"));
    edtHoras_ = campo(this, "edtHoras", QStringLiteral("Horas realizadas"));
    edtMeses_ = campo(this, "edtMeses", QStringLiteral("Meses realizados"));
    cbxDias_ = new QComboBox(this);
    cbxDias_->setObjectName(QStringLiteral("cbxDias"));
    cbxDias_->setAccessibleName(QStringLiteral("Dias por mês"));
    // Values outside the list can be typed, and Ler can show one; that is why Salvar takes the
    // text and not the chosen index.
    cbxDias_->setEditable(true);
    cbxDias_->addItems({"19", "20", "21", "22", "30"});
    edtEquipe_ = campo(this, "edtEquipe", QStringLiteral("Equipe máxima"));
    edtFim_ = campo(this, "edtFim", QStringLiteral("Data de término"));
    edtFim_->setPlaceholderText(QStringLiteral("dd/mm/aaaa"));
    form->addRow(QStringLiteral("Ambiente:"), cbxAmbiente_);
    form->addRow(QStringLiteral("Horas realizadas:"), edtHoras_);
    form->addRow(QStringLiteral("Meses realizados:"), edtMeses_);
    form->addRow(QStringLiteral("Dias por mês:"), cbxDias_);
    form->addRow(QStringLiteral("Equipe máxima:"), edtEquipe_);
    form->addRow(QStringLiteral("Data de término:"), edtFim_);
    principal->addLayout(form);
    lblSituacao_ = new QLabel(this);
    lblSituacao_->setObjectName(QStringLiteral("lblSituacao"));
    principal->addWidget(lblSituacao_);
    auto* botoes = new QHBoxLayout;
    auto* salvar = new QPushButton(QStringLiteral("Salvar"), this);
    salvar->setObjectName(QStringLiteral("btnSalvar"));
    salvar->setAccessibleName(QStringLiteral("Salvar"));
    auto* sair = new QPushButton(QStringLiteral("Sair"), this);
    sair->setObjectName(QStringLiteral("btnSair"));
    sair->setAccessibleName(QStringLiteral("Sair"));
    botoes->addStretch(1);
    botoes->addWidget(salvar);
    botoes->addWidget(sair);
    principal->addLayout(botoes);
    principal->addStretch(1);
    connect(salvar, &QPushButton::clicked, this, [this] { Salvar(); });
    connect(sair, &QPushButton::clicked, this, [this] { Fechar(); });
    // Comes last, because Ler writes into the widgets created above.
    Ler();
}

void TfRealizadoRegistrar::Ler()
{
    // Without a database the environment list stays empty and a newly built window keeps its
    // fields blank.
    if (!dm_)
        return;
    try {
        // Cleared first so that reading again does not list each environment twice.
        cbxAmbiente_->clear();
        // The first entry carries an invalid value, which Salvar recognises as no environment
        // chosen.
        cbxAmbiente_->addItem(QString(), QVariant());
        auto q = dm_->AbrirConsulta(QStringLiteral("SELECT CO_AMBIENTE, DESCRICAO FROM AMBIENTE ORDER BY CO_AMBIENTE"));
        while (q->next())
            cbxAmbiente_->addItem(QStringLiteral("%1 - %2").arg(q->value(0).toInt()).arg(q->value(1).toString()),
                                  q->value(0).toInt());
        const std::optional<Realizado> r = LerRealizado(*dm_, aplicacao_, projeto_);
        // A recorded environment wins; the project's default is asked for only when there is no
        // record.
        const std::optional<int> ambiente = r ? std::optional<int>(r->ambiente)
                                              : AmbientePadraoRealizado(*dm_, aplicacao_, projeto_);
        // findData gives -1 for a code that is not listed, and max turns that into 0, the blank
        // entry. A code found at position 3 selects 3.
        cbxAmbiente_->setCurrentIndex(ambiente ? std::max(0, cbxAmbiente_->findData(*ambiente)) : 0);
        if (r) {
            edtHoras_->setText(FormatarNumero(r->horas, 2));
            edtMeses_->setText(FormatarNumero(r->meses, 2));
            cbxDias_->setCurrentText(FormatarGeral(r->diasMes));
            // A team of zero is shown as a blank field, and the next line does the same for an
            // invalid date.
            edtEquipe_->setText(r->equipe > 0 ? QString::number(r->equipe) : QString());
            edtFim_->setText(r->fim.isValid() ? r->fim.toString(QStringLiteral("dd/MM/yyyy")) : QString());
            // Both branches set the label anew, so the planned figures appended below do not pile
            // up when Ler runs again.
            lblSituacao_->setText(QStringLiteral("Realizado registrado."));
        } else {
            cbxDias_->setCurrentText(QStringLiteral("19"));
            lblSituacao_->setText(QStringLiteral("Nenhum realizado registrado para o projeto."));
        }
        // What the last saved estimate planned, beside what was really taken.
        if (const std::optional<ResumoEstimativaSalva> e = UltimaEstimativaSalva(*dm_, aplicacao_, projeto_))
            lblSituacao_->setText(lblSituacao_->text() +
                                  QStringLiteral("\nPrevisto na estimativa gravada nº %1 (%2): %3 horas, %4 meses, custo %5.")
                                      .arg(e->numero)
                                      .arg(e->quando.toString(QStringLiteral("dd/MM/yyyy")))
                                      .arg(FormatarNumero(e->horas, 2), FormatarNumero(e->prazoMeses, 2),
                                           FormatarNumero(e->custoTotal, 2)));
    } catch (const ErroBanco& e) {
        MensagemErro(e.mensagem(), this);
    }
}

bool TfRealizadoRegistrar::Salvar()
{
    TextosRealizado t;
    const QVariant ambiente = cbxAmbiente_->currentData();
    // The blank entry's invalid value becomes an empty text, while an environment with code 0
    // would become "0".
    t.ambiente = ambiente.isValid() ? QString::number(ambiente.toInt()) : QString();
    t.horas = edtHoras_->text();
    t.meses = edtMeses_->text();
    t.diasMes = cbxDias_->currentText();
    t.equipe = edtEquipe_->text();
    t.fim = edtFim_->text();
    Realizado r;
    QString problema = LerTextosRealizado(t, r);
    // The form's fields do not hold the project keys, so they are added before the check and the
    // save use the record.
    r.aplicativo = aplicacao_;
    r.projeto = projeto_;
    try {
        // The database is asked only about a record that parsed; a problem already found is kept
        // and shown.
        if (problema.isEmpty() && dm_)
            problema = ProblemaRealizado(*dm_, r);
        if (!problema.isEmpty()) {
            MensagemAviso(problema, this);
            return false;
        }
        GravarRealizado(*dm_, r);
    } catch (const ErroBanco& e) {
        MensagemErro(e.mensagem(), this);
        return false;
    }
    lblSituacao_->setText(QStringLiteral("Realizado registrado."));
    return true;
}
