/*
 * Carries out one life-cycle operation on a project, to suspend, reactivate or finalize it, after
 * asking for confirmation. The operation is fixed when the window is built; the radio buttons show
 * it but don't decide it. Confirmar runs it once and passes registrar as the callback that writes
 * each step to the log. Failures end as messages in this window, which stays open with its log.
 */
#include "TfProjetoFinalizar.h"

#include "Dialogos.h"
#include "ErroContagem.h"
#include "ErrosBanco.h"
#include "Global.h"
#include "ModuloDados.h"
#include "PessoaDaSessao.h"
#include "QuadroProjeto.h"

#include <QApplication>
#include <QButtonGroup>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

TfProjetoFinalizar::TfProjetoFinalizar(OperacaoCiclo operacao, const ContextoProjeto& projeto, QWidget* pai)
    : QDialog(pai), operacao_(operacao), projeto_(projeto), dm_(dmApf)
{
    setObjectName(QStringLiteral("fProjetoFinalizar"));
    setWindowTitle(QStringLiteral("Medirix"));
    QGroupBox* quadro = QuadroProjeto(this, projeto.AplicacaoAtual, projeto.ProjetoAtual, TextoCategoria(projeto.CategoriaAtual));

    auto* opcao = new QGroupBox(QStringLiteral(" Opção "), this);
    auto* escolhas = new QVBoxLayout(opcao);
    // The group keeps the buttons exclusive, while enabling just the matching one leaves the user
    // nothing else to pick.
    auto* grupo = new QButtonGroup(this);
    const struct {
        OperacaoCiclo operacao;
        const char* legenda;
        const char* nome;
    } opcoes[] = {{OperacaoCiclo::Suspender, "Suspender", "rbSuspender"},
                  {OperacaoCiclo::Reativar, "Reativar", "rbReativar"},
                  {OperacaoCiclo::Finalizar, "Finalizar", "rbFinalizar"}};
    for (const auto& o : opcoes) {
        auto* b = new QRadioButton(QString::fromUtf8(o.legenda), opcao);
        b->setObjectName(QLatin1String(o.nome));
        // Exactly one choice: the one the main window opened the window for.
        b->setEnabled(o.operacao == operacao);
        b->setChecked(o.operacao == operacao);
        grupo->addButton(b);
        escolhas->addWidget(b);
    }

    mmoProgresso_ = new QPlainTextEdit(this);
    mmoProgresso_->setObjectName(QStringLiteral("mmoProgresso"));
    mmoProgresso_->setReadOnly(true);
    mmoProgresso_->setAccessibleName(QStringLiteral("Progresso"));
    btnConfirmar_ = new QPushButton(QStringLiteral("Confirmar"), this);
    btnConfirmar_->setObjectName(QStringLiteral("btnConfirmar"));
    connect(btnConfirmar_, &QPushButton::clicked, this, &TfProjetoFinalizar::Confirmar);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(quadro);
    layout->addWidget(opcao);
    layout->addWidget(mmoProgresso_, 1);
    layout->addWidget(btnConfirmar_, 0, Qt::AlignRight);
    resize(420, 380);
}

// Leaving user input out of the event loop keeps a click or key from re-entering the window in the
// middle of the operation, while repainting still goes on.
void TfProjetoFinalizar::registrar(const QString& linha)
{
    mmoProgresso_->appendPlainText(linha);
    // The log is drawn as each step begins, not when the whole operation is over.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TfProjetoFinalizar::Confirmar()
{
    // The enabled test covers calls that don't come from the button, since a disabled button sends
    // no clicks. The leading "::" reaches the global question function, which this method's name
    // would otherwise hide. Answering no leaves the button enabled for another try.
    if (!btnConfirmar_->isEnabled() || !::Confirmar(QStringLiteral("Confirma a operação?"), QStringLiteral("Yes"), this))
        return;
    // The window serves one operation, whatever its outcome.
    btnConfirmar_->setEnabled(false);
    // The optional hook runs only once the user has agreed, and before the data is touched.
    if (antes_)
        antes_();
    try {
        // A missing connection is thrown as a database error so that it takes the same route to
        // the user as a real one.
        if (!dm_)
            throw ErroBanco(ErroOutro, QString(), QStringLiteral("Não há conexão com a base de dados."), QString());
        // Uses the stored operation rather than reading the radio buttons.
        ExecutarOperacaoCiclo(*dm_, operacao_, projeto_.AplicacaoAtual, projeto_.ProjetoAtual,
                              TextoCategoria(projeto_.CategoriaAtual),
                              [this](const QString& linha) { registrar(linha); }, PessoaDaSessao());
    } catch (const ErroContagem& e) {
        // A counting error is shown as a warning and a database error as an error; neither travels
        // on to the caller.
        MensagemAviso(e.mensagem(), this);
    } catch (const ErroBanco& e) {
        MensagemErro(e.mensagem(), this);
    }
}
