// Drives the life-cycle window over a throw-away SQLite base: one operation per opening, the confirmation, the
// progress log, and a finalization that fails leaving the project open.

#include "CicloVida.h"
#include "Global.h"
#include "ModuloDados.h"
#include "ProjetoDeTeste.h"
#include "Projetos.h"
#include "RegrasContagem.h"
#include "ServicoFuncoes.h"
#include "Ini.h"
#include "RegistroJanelas.h"
#include "TfMain.h"
#include "TfProjetoFinalizar.h"

#include <QApplication>
#include <QCoreApplication>
#include <QMdiArea>
#include <QMdiSubWindow>

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Suspends, reactivates and finishes projects through the life-cycle window, both on its own and
// opened from the main window, and compares its log with the state stored in the database and the
// one held in uGlobal. Confirmar() asks its question inside the call, so a test queues the answer
// in caixas_ first. The stored states are A for an open project, S for a suspended and F for a
// finished one. The fixture adds only a helper that splits the log into lines, so both the steps
// and their order can be compared.
class JanelaFinalizar : public ProjetoDeTeste {
protected:
    static QStringList linhas(TfProjetoFinalizar& j) { return j.Progresso()->toPlainText().split(QLatin1Char('\n')); }
};

// No has to be tried before Yes, because a completed operation disables the button and the window
// cannot be used again.
TEST_F(JanelaFinalizar, SoAOperacaoPedidaEAConfirmacao)
{
    projeto("D1", Codigos::Desenvolvimento);
    TfProjetoFinalizar j(OperacaoCiclo::Suspender, ContextoProjetoAtual());
    EXPECT_EQ(j.windowTitle(), QStringLiteral("Medirix"));
    EXPECT_EQ(j.findChild<QLabel*>(QStringLiteral("lblProjeto"))->text(), QStringLiteral("D1"));
    EXPECT_EQ(j.findChild<QLabel*>(QStringLiteral("lblCategoria"))->text(), Codigos::Desenvolvimento);
    // Only the button of the requested operation may be enabled and checked, so the user cannot
    // switch to another one inside the window.
    for (const char* nome : {"rbSuspender", "rbReativar", "rbFinalizar"}) {
        auto* b = j.findChild<QRadioButton*>(QLatin1String(nome));
        const bool pedida = QLatin1String(nome) == QLatin1String("rbSuspender");
        EXPECT_EQ(b->isEnabled(), pedida) << nome;
        EXPECT_EQ(b->isChecked(), pedida) << nome;
    }
    caixas_.proximas({QMessageBox::No});
    j.Confirmar();
    EXPECT_EQ(caixas_.textos, QStringList{"Confirma a operação?"});
    EXPECT_EQ(situacao("D1"), QStringLiteral("A")) << "No changes nothing";
    // After No the button stays enabled, which lets the same window take the Yes below.
    EXPECT_TRUE(j.BotaoConfirmar()->isEnabled());

    caixas_.proximas({QMessageBox::Yes});
    j.Confirmar();
    EXPECT_EQ(situacao("D1"), QStringLiteral("S"));
    // The state is held twice, in the database and in this global; a change to only one of them
    // would leave the program working with the old state.
    EXPECT_EQ(uGlobal.SituacaoAtual, QStringLiteral("S"));
    EXPECT_EQ(linhas(j), (QStringList{"Suspendendo Projeto...", "Projeto suspenso!"}));
    EXPECT_FALSE(j.BotaoConfirmar()->isEnabled()) << "the window serves one operation";
}

TEST_F(JanelaFinalizar, JanelasDoProjetoFechamSoQuandoAMudancaEFeita)
{
    // Leaving the life-cycle window with Esc leaves the project as it was and its windows open; confirming closes
    // them and then makes the change.
    projeto("D1", Codigos::Desenvolvimento);
    // The main window works on the project named by these keys, so they are written before it is
    // created.
    GravarIni(uGlobal.ArquivoIni, QStringLiteral("CurrentProject"), QStringLiteral("Aplicativo"), QStringLiteral("APP"));
    GravarIni(uGlobal.ArquivoIni, QStringLiteral("CurrentProject"), QStringLiteral("Projeto"), QStringLiteral("D1"));
    GravarIni(uGlobal.ArquivoIni, QStringLiteral("CurrentProject"), QStringLiteral("Categoria"), Codigos::Desenvolvimento);
    TfMain w;
    RegistrarJanelas(w);
    w.show();
    w.AtualizarJanelaPrincipal();
    // Runs pending deletions first and then counts only visible windows, so one that is closed but
    // not yet deleted does not count as open.
    const auto abertas = [&w] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        int n = 0;
        for (QMdiSubWindow* sub : w.areaFilhas()->subWindowList())
            n += sub->isVisible() ? 1 : 0;
        return n;
    };
    // Answers the life-cycle window once it is up: Esc, or "Confirmar" and Yes.
    const auto naJanela = [this](bool confirmar, bool& vista) {
        // Queued before the command, because Executar() blocks in the modal window and the timer
        // fires inside its event loop. vista tells the caller that the window really came up;
        // without it a command that opened nothing would pass the Esc checks.
        QTimer::singleShot(0, [this, confirmar, &vista] {
            auto* j = qobject_cast<TfProjetoFinalizar*>(QApplication::activeModalWidget());
            vista = j != nullptr;
            if (!j)
                return;
            if (confirmar) {
                caixas_.proximas({QMessageBox::Yes});
                j->Confirmar();
            }
            // Alone it stands for Esc; after a confirmation it closes the window, which stays open
            // when the operation is done, so that Executar() can return.
            j->reject();
        });
    };
    // The order is fixed, since each step starts from the state the one before left: A to S, S
    // back to A, A to F.
    const struct {
        Comando comando;
        const char* situacaoDepois;
    } passos[] = {{Comando::Suspender, "S"}, {Comando::Reativar, "A"}, {Comando::Finalizar, "F"}};
    for (const auto& p : passos) {
        SCOPED_TRACE(int(p.comando));
        const QString antes = situacao("D1");
        // Opened again in every round, because the confirmed change of the previous round closed
        // them. In the second round this also happens with the project suspended.
        w.Executar(Comando::FuncoesDados);
        w.Executar(Comando::FuncoesTransacao);
        ASSERT_EQ(abertas(), 2);
        bool vista = false;
        naJanela(false, vista);
        w.Executar(p.comando);
        EXPECT_TRUE(vista);
        EXPECT_EQ(situacao("D1"), antes) << "Esc changes nothing";
        EXPECT_EQ(abertas(), 2) << "and closes nothing";
        vista = false;
        naJanela(true, vista);
        w.Executar(p.comando);
        EXPECT_TRUE(vista);
        EXPECT_EQ(situacao("D1"), QString::fromLatin1(p.situacaoDepois));
        EXPECT_EQ(abertas(), 0) << "the change closes the project's windows";
    }
    // Clears the remaining child windows while the main window still exists.
    w.FecharJanelasFilhas();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The log must name every step in order, and the function of type AEC must be gone from the
// development table afterwards, as its points count as conversion.
TEST_F(JanelaFinalizar, FinalizarDesenvolvimentoRegistraCadaPasso)
{
    projeto("D1", Codigos::Desenvolvimento);
    funcao(Codigos::Desenvolvimento, "D1", Codigos::ALI, "Clientes");
    funcao(Codigos::Desenvolvimento, "D1", Codigos::AEC, "Carga inicial");
    TfProjetoFinalizar j(OperacaoCiclo::Finalizar, ContextoProjetoAtual());
    caixas_.proximas({QMessageBox::Yes});
    j.Confirmar();
    EXPECT_EQ(linhas(j), (QStringList{"Atualizando Pontos de Desenvolvimento...", "Eliminando Pontos de Conversão...",
                                      "Finalizando projeto...", "Projeto finalizado!"}));
    EXPECT_EQ(situacao("D1"), QStringLiteral("F"));
    QString conversoes;
    dm().ConsultarValor(QStringLiteral("SELECT COUNT(*) FROM FUN_TD_D WHERE FUNCAO = ?"), conversoes, {Codigos::AEC});
    EXPECT_EQ(conversoes, QStringLiteral("0"));
}

// The first attempt fails halfway and must leave M1 open in the database, in the global and in the
// log; once the cause is removed, a second window finishes the same project.
TEST_F(JanelaFinalizar, MelhoriaQueFalhaFicaAbertaEPodeSerFinalizadaDepois)
{
    projeto("D1", Codigos::Desenvolvimento);
    funcao(Codigos::Desenvolvimento, "D1", Codigos::ALI, "Clientes");
    ExecutarOperacaoCiclo(dm(), OperacaoCiclo::Finalizar, QStringLiteral("APP"), QStringLiteral("D1"), Codigos::Desenvolvimento);
    projeto("M1", Codigos::Melhoria);
    const Funcao incluida = funcao(Codigos::Melhoria, "M1", Codigos::ALI, "Pedidos");
    // A baseline row that takes the identifier the inclusion will need: its step fails.
    dm().InserirLinha(QStringLiteral("FUN_TD_D"), {incluida.id, "APP", "D1", "AIE", "Intrusa", 1, 1, "Baixa", 5.0});

    {
        TfProjetoFinalizar j(OperacaoCiclo::Finalizar, ContextoProjetoAtual());
        caixas_.proximas({QMessageBox::Yes});
        j.Confirmar();
        // The first box is the confirmation and the second the error, hence index 1 below; the
        // assertion also keeps that access in range.
        ASSERT_EQ(caixas_.textos.size(), 2);
        EXPECT_TRUE(caixas_.textos.at(1).startsWith(QStringLiteral("A melhoria não pôde ser aplicada")))
            << caixas_.textos.at(1).toStdString();
        EXPECT_FALSE(linhas(j).contains(QStringLiteral("Projeto finalizado!")));
        EXPECT_EQ(situacao("M1"), QStringLiteral("A")) << "the project stays open";
        EXPECT_EQ(uGlobal.SituacaoAtual, QStringLiteral("A"));
    }
    // Frees the identifier that the inclusion needs, so the second attempt meets no conflict.
    dm().ExecutarComando(QStringLiteral("DELETE FROM FUN_TD_D WHERE DESCRICAO = ?"), {QStringLiteral("Intrusa")});
    // The first window went with its block; the new one starts with an empty log.
    TfProjetoFinalizar outra(OperacaoCiclo::Finalizar, ContextoProjetoAtual());
    caixas_.proximas({QMessageBox::Yes});
    outra.Confirmar();
    EXPECT_EQ(linhas(outra).last(), QStringLiteral("Projeto finalizado!"));
    EXPECT_EQ(situacao("M1"), QStringLiteral("F"));
    QString descricao;
    // The inclusion keeps its identifier in the development table, so the place held by "Intrusa"
    // before now gives "Pedidos".
    dm().ConsultarValor(QStringLiteral("SELECT DESCRICAO FROM FUN_TD_D WHERE ID_FTD = ?"), descricao, {incluida.id});
    EXPECT_EQ(descricao, QStringLiteral("Pedidos")) << "the baseline gets the inclusion";
}

} // namespace
