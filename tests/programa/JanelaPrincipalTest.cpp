/*
 * Exercises a main window in three ways: rule functions called with hand-filled contexts, a real
 * TfMain driven by commands against a SQLite base opened for each window test, and helpers that
 * measure the texts, accessible names and sizes on screen. A command passes the rules and the
 * project guard, then a factory registered under a window key builds the child, which gets a frame
 * in the child area and a tab. The current project travels through table rows, the ini file and
 * uGlobal, so tests fill these before they build TfMain or refresh it afterwards. Messages collect
 * in the fixture's list, which the tests compare whole. Closed children are deleted through posted
 * events, so tests flush these before they count windows again.
 */
#include "ApoioJanelas.h"
#include "BaseDeTeste.h"
#include "Dialogos.h"
#include "ObservadorMensagens.h"
#include "Global.h"
#include "Icones.h"
#include "Traducoes.h"
#include "Ini.h"
#include "ModuloDados.h"
#include "PerfisJanela.h"
#include "RegrasComandos.h"
#include "RegistroJanelas.h"
#include "TfAplicativoRegistrar.h"
#include "TfPadraoCadastro.h"
#include "TfMain.h"
#include "TabelasAcesso.h"
#include "TfFormPadrao.h"
#include "ServicoFuncoes.h"
#include "RegrasContagem.h"

#include <QAbstractItemView>
#include <QAction>
#include <memory>
#include <QDir>
#include <QTabWidget>
#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QMenu>
#include <QFileDialog>
#include <QDialogButtonBox>
#include <QComboBox>
#include <QAccessible>
#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QImage>
#include <QApplication>
#include <QPointer>
#include <QSet>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMenuBar>
#include <QMdiSubWindow>
#include <QTabBar>
#include <QToolBar>
#include <QToolButton>
#include <QHeaderView>
#include <QMessageBox>
#include <QTimer>
#include <algorithm>
#include <QTest>
#include <QTableView>
#include <QGroupBox>

namespace {
using C = Comando;

// ---- Rules, without a window ---------------------------------------------------

TEST(RegrasComandos, SemNivelDeSegurancaTudoLiberado)
{
    // The flag marcador keeps its default here; the access-level test further down sets it to
    // true. The two tests together cover the rules with and without security.
    ContextoComandos x;
    x.projeto.CategoriaAtual = Categoria::Desenvolvimento;
    x.sessao.EstadoSeguranca = Seguranca::LiberarOpcoes;
    const EstadoComandos e = AvaliarComandos(x);
    // A sample from different menus: registration, table maintenance, life cycle, security,
    // counting and tools. Switching security on is among the free commands because it is still
    // off.
    for (C c : {C::RegistrarAplicacao, C::RegistrarFase, C::IndexarTabelas, C::Finalizar, C::AtivarSeguranca,
                C::ContagemIndicativa, C::ContagemEstimada, C::ConfigurarFerramentas})
        EXPECT_TRUE(e.habilitado(c)) << int(c);
    // Commands about users, groups and access have no use until security is on, so they stay
    // disabled even though the rest is free. DesativarSeguranca is thus the opposite of
    // AtivarSeguranca above.
    for (C c : {C::RegistrarUsuario, C::RegistrarGrupo, C::DesativarSeguranca, C::NovoAcesso})
        EXPECT_FALSE(e.habilitado(c)) << int(c);
    EXPECT_EQ(e.estadoSeguranca, Seguranca::LiberarOpcoes);

    // The same context is evaluated again with one field changed, so a difference in the result
    // can come from the category alone. The indicative and estimated counts go off, while the
    // detailed count stays on.
    x.projeto.CategoriaAtual = Categoria::Melhoria;
    EXPECT_FALSE(AvaliarComandos(x).habilitado(C::ContagemIndicativa));
    EXPECT_FALSE(AvaliarComandos(x).habilitado(C::ContagemEstimada));
    EXPECT_TRUE(AvaliarComandos(x).habilitado(C::ContagemDetalhada));
}

TEST(RegrasComandos, ImportarFuncoesPedeProjetoAbertoNemSuspensoNemFinalizado)
{
    // The last column is the expected answer. Project P1 gives true with situation "A" and false
    // with "S" or "F"; with an empty project name the command is off whatever the situation.
    const struct {
        const char* projeto;
        const char* situacao;
        bool habilitado;
    } casos[] = {{"", "", false}, {"P1", "A", true}, {"P1", "S", false}, {"P1", "F", false}};
    for (const auto& c : casos) {
        ContextoComandos x;
        x.projeto.ProjetoAtual = c.projeto;
        // The situation goes through SituacaoDeTexto, as text from the table would, so this also
        // pins the letters "S" and "F" to the situations that block the import.
        x.projeto.SituacaoAtual = SituacaoDeTexto(c.situacao);
        EXPECT_EQ(AvaliarComandos(x).habilitado(C::ImportarFuncoes), c.habilitado) << c.projeto << c.situacao;
    }
    // The enabled state and the guard are separate answers for the same command: one greys the
    // entry, the other decides what Executar does when it is called without a project.
    EXPECT_EQ(ExigeProjeto(C::ImportarFuncoes), ExigenciaProjeto::Obrigatoria);
    EXPECT_EQ(ExigeProjeto(C::HistoricoProjeto), ExigenciaProjeto::Obrigatoria);
}

TEST(RegrasComandos, NiveisDeAcessoComMarcador)
{
    // Each case lists both what a level may and may not do, so a rule that turned out too generous
    // fails as surely as one too strict. Commands left out of both lists are not checked for that
    // case.
    struct Caso {
        const char* nivel;
        const char* usuario;
        const char* papel;
        QList<C> habilitados;
        // The same level can differ by role: with "Gerência", the role "Liderança" may use
        // Finalizar, and the role "Análise" may not. For "Técnico", even the role "Liderança"
        // leaves Suspender, Reativar and Finalizar off.
        QList<C> desabilitados;
    } casos[] = {
        {"Supervisão", "0", "", {C::RegistrarFase, C::RegistrarUsuario, C::RegistrarGrupo, C::DesativarSeguranca, C::NovoAcesso, C::IndexarTabelas, C::Finalizar,
          C::ConfigurarFerramentas},
         {C::AtivarSeguranca}},
        {"Gerência", "5", "Liderança", {C::RegistrarAplicacao, C::RegistrarProjeto, C::EstimarCusto, C::Suspender, C::Finalizar, C::NovoAcesso, C::RegistrarAmbiente},
         {C::RegistrarFase, C::RegistrarUsuario, C::RegistrarGrupo, C::IndexarTabelas, C::VerificarBase, C::DesativarSeguranca, C::AtivarSeguranca,
          C::ConfigurarFerramentas}},
        {"Gerência", "5", "Análise", {C::Suspender, C::Reativar}, {C::Finalizar, C::ConfigurarFerramentas}},
        {"Técnico", "7", "Liderança", {C::RegistrarAmbiente, C::FuncoesDados, C::ContagemDetalhada, C::NovoAcesso},
         {C::RegistrarAplicacao, C::RegistrarProjeto, C::RegistrarRecurso, C::RegistrarEquipe, C::RegistrarParametros,
          C::RegistrarFase, C::EstimarCusto, C::DetalharFases, C::DetalharCustos, C::Suspender, C::Reativar, C::Finalizar,
          C::ConfigurarFerramentas}},
    };
    for (const auto& c : casos) {
        ContextoComandos x;
        // Turns the security rules on. Without it the level, user and role below would not be what
        // decides the commands, as the first test shows.
        x.marcador = true;
        x.sessao.NivelAcessoAtual = c.nivel;
        x.sessao.UsuarioAtual = c.usuario;
        x.sessao.PapelAtual = c.papel;
        x.projeto.CategoriaAtual = Categoria::Desenvolvimento;
        // The context goes in with SemAcesso and must come out as Vazio. The different starting
        // value shows that AvaliarComandos works out the state and does not hand back what it was
        // given.
        x.sessao.EstadoSeguranca = Seguranca::SemAcesso;
        const EstadoComandos e = AvaliarComandos(x);
        EXPECT_EQ(e.estadoSeguranca, Seguranca::Vazio);
        for (C h : c.habilitados)
            EXPECT_TRUE(e.habilitado(h)) << c.nivel << " " << c.papel << " command " << int(h);
        for (C d : c.desabilitados)
            EXPECT_FALSE(e.habilitado(d)) << c.nivel << " " << c.papel << " command " << int(d);
    }
}

// Covers the texts and decisions TfMain relies on before it opens a window. An empty string from a
// Recusa function means that the command may go on; a filled one is the message to show.
TEST(RegrasComandos, GuardasEMensagens)
{
    // The two texts differ in the final exclamation mark, which depends on the command. The
    // comparison is exact, so the two cannot be merged without changing this test.
    EXPECT_EQ(MensagemSemProjeto(C::FuncoesTransacao), "Você deve selecionar um projeto");
    EXPECT_EQ(MensagemSemProjeto(C::RegistrarFase), "Você deve selecionar um projeto!");
    EXPECT_EQ(ExigeProjeto(C::RegistrarFase), ExigenciaProjeto::Obrigatoria);
    // SegueSemProjeto is the middle case between Obrigatoria and Nenhuma: a project is asked for,
    // but the command goes on even if none is chosen. GuardaDoProjetoComSelecaoCancelada shows it
    // in a window.
    EXPECT_EQ(ExigeProjeto(C::DetalharFases), ExigenciaProjeto::SegueSemProjeto);
    EXPECT_EQ(ExigeProjeto(C::RegistrarAplicacao), ExigenciaProjeto::Nenhuma);
    EXPECT_EQ(RecusaSomenteDesenvolvimento(C::ContagemIndicativa, Categoria::Melhoria), "O projeto corrente não é de DESENVOLVIMENTO!");
    // The refusal depends on command and category together: ContagemIndicativa passes in a
    // development project, and ContagemDetalhada passes even in an enhancement one.
    EXPECT_TRUE(RecusaSomenteDesenvolvimento(C::ContagemIndicativa, Categoria::Desenvolvimento).isEmpty());
    EXPECT_TRUE(RecusaSomenteDesenvolvimento(C::ContagemDetalhada, Categoria::Melhoria).isEmpty());
    // An empty third field means no refusal. Note that Finalizar accepts a suspended project
    // ("S"), while a finished one ("F") is refused for Suspender as well as for Finalizar.
    struct Caso {
        C comando;
        const char* situacao;
        const char* recusa;
    } casos[] = {
        {C::Suspender, "S", "O projeto está suspenso!"}, {C::Suspender, "A", ""},
        {C::Reativar, "A", "O projeto está ativo!"},     {C::Reativar, "S", ""},
        {C::Finalizar, "F", "O projeto já foi finalizado!"}, {C::Suspender, "F", "O projeto já foi finalizado!"},
        {C::Finalizar, "S", ""},
    };
    for (const auto& c : casos)
        EXPECT_EQ(RecusaCicloVida(c.comando, SituacaoDeTexto(c.situacao)), QString(c.recusa)) << int(c.comando) << c.situacao;
    // The letter becomes part of the window key, as in ChaveJanela(C::FuncoesTransacao, 'M').
    // Category text is case-sensitive: "MELHORIA" gives 'M', but "melhoria" is not recognised and
    // gives the null character.
    EXPECT_EQ(VarianteCategoria(CategoriaDeTexto("MELHORIA")), 'M');
    EXPECT_EQ(VarianteCategoria(CategoriaDeTexto("melhoria")), '\0');
    EXPECT_TRUE(RecusaSomenteDesenvolvimento(C::ExportarProjeto, CategoriaDeTexto("DESENVOLVIMENTO")).isEmpty());
    // No category at all is refused too, so a command limited to development projects cannot slip
    // through when the category is unknown.
    EXPECT_FALSE(RecusaSomenteDesenvolvimento(C::ExportarProjeto, Categoria::Nenhuma).isEmpty());
}

// ---- The window ------------------------------------------------------------

class JanelaPrincipal : public ::testing::Test {
protected:
    // A base that does not open ends the setup with a fatal failure, and googletest then skips the
    // test body, so no test runs its commands on a closed base. TearDown still runs.
    void SetUp() override
    {
        QString motivo;
        ASSERT_TRUE(base_.abrir(TipoBase::SQLite, motivo)) << motivo.toStdString();
        LerVersaoPrograma();
        // The callback holds a pointer to this fixture and adds each text to mensagens_ in order.
        // The kind of message is ignored, so tests tell messages apart by text alone.
        DefinirObservadorMensagens([this](TipoMensagem, const QString& m) {
            mensagens_ << m;
            return true;
        });
    }
    // An empty function takes the callback out. It has to go before the fixture is destroyed, or a
    // later message would write to a list that no longer exists.
    void TearDown() override { DefinirObservadorMensagens({}); }
    // Makes a project exist and makes it current: a row in PROJETO plus the three ini values that
    // a new TfMain reads. Call it before building the window, or call AtualizarJanelaPrincipal
    // afterwards. It inserts a row each time, so a second call in one test needs another project
    // code.
    void projetoAtual(const char* app, const char* proj, const char* cat, const char* sit)
    {
        dm().InserirLinha("PROJETO", {app, proj, "Título", cat, QDate::currentDate(), QVariant(), sit});
        // The ini section gets application, project and category but not the situation. The
        // situation stands only in the table row, and the window has to look it up there.
        GravarIni(uGlobal.ArquivoIni, "CurrentProject", "Aplicativo", app);
        GravarIni(uGlobal.ArquivoIni, "CurrentProject", "Projeto", proj);
        GravarIni(uGlobal.ArquivoIni, "CurrentProject", "Categoria", cat);
    }
    TfdmApf& dm() { return base_.dm(); }
    BaseDeTeste base_;
    // Texts in the order they were shown. Tests often compare the whole list, which also proves
    // that nothing else was said, so they call clear() before a second step.
    QStringList mensagens_;
};

TEST_F(JanelaPrincipal, GuardaDoProjetoComSelecaoCancelada)
{
    TfMain w;
    int selecoes = 0;
    // An empty optional stands for a selection the person cancelled. The counter shows whether the
    // selector was asked at all, which the closed window alone would not tell.
    w.DefinirSeletorProjeto([&] { ++selecoes; return std::optional<ProjetoEscolhido>(); });
    int fases = 0, detalhes = 0;
    w.DefinirFabrica(TfMain::ChaveJanela(C::RegistrarFase), [&] { ++fases; return new QWidget; });
    w.DefinirFabrica(TfMain::ChaveJanela(C::DetalharFases), [&] { ++detalhes; auto* j = new QWidget; j->setWindowTitle("Fases"); return j; });

    // No project is current, and RegistrarFase needs one: the message appears, the selector is
    // asked once, and the cancelled answer stops the command before its factory runs.
    w.Executar(C::RegistrarFase);
    EXPECT_EQ(mensagens_, QStringList{"Você deve selecionar um projeto!"});
    EXPECT_EQ(selecoes, 1);
    EXPECT_EQ(fases, 0) << "a cancelled selection leaves the window closed";
    EXPECT_TRUE(w.areaFilhas()->subWindowList().isEmpty());

    // DetalharFases asks too, which takes the selector count from 1 to 2, but then goes on and
    // builds its window.
    w.Executar(C::DetalharFases);
    EXPECT_EQ(selecoes, 2);
    EXPECT_EQ(detalhes, 1) << "phase details open even after a cancelled selection";
}

TEST_F(JanelaPrincipal, UmaAbaPorJanelaAbertaDuasVezes)
{
    projetoAtual("APP", "P1", "MELHORIA", "A");
    TfMain w;
    int criadas = 0;
    // The key carries 'M' because the current project is of category MELHORIA and this command has
    // a window for each category. A factory registered under another letter would not be found for
    // this project.
    w.DefinirFabrica(TfMain::ChaveJanela(C::FuncoesTransacao, 'M'), [&] {
        ++criadas;
        auto* j = new QWidget;
        j->setWindowTitle("Funções Tipo Transação - Melhoria");
        return j;
    });
    // The second call finds the key already open and must bring that window back, so the factory
    // count stays at 1 and no second tab appears.
    w.Executar(C::FuncoesTransacao);
    w.Executar(C::FuncoesTransacao);
    EXPECT_EQ(criadas, 1);
    EXPECT_EQ(w.areaFilhas()->subWindowList().size(), 1);
    ASSERT_EQ(w.abas()->count(), 1);
    EXPECT_EQ(w.abas()->tabText(0), "Funções Tipo Transação - Melhoria");
    // The tab follows later title changes and does not just copy the title once on opening, which
    // matters for windows that show their state in the title.
    w.areaFilhas()->subWindowList().first()->widget()->setWindowTitle("Novo título");
    EXPECT_EQ(w.abas()->tabText(0), "Novo título");
    w.FecharJanelasFilhas();
    // Closed frames are deleted through posted events, and no event loop runs between two lines of
    // a test. Sending the DeferredDelete events by hand makes the deletion happen before the tabs
    // are counted.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(w.abas()->count(), 0);
    EXPECT_TRUE(mensagens_.isEmpty()) << mensagens_.join("|").toStdString();
}

TEST_F(JanelaPrincipal, EntregaSeuContextoAJanela)
{
    projetoAtual("APP", "P1", "DESENVOLVIMENTO", "S");
    TfMain w;
    // Reads the project row again, which brings the situation "S" into the context checked below.
    w.AtualizarJanelaPrincipal();
    std::optional<ContextoProjeto> recebido;
    // A factory may take the project context as a parameter. The copy is kept in an optional, so a
    // factory that was never called shows up as an empty value and not as a context with blank
    // fields.
    w.DefinirFabrica(TfMain::ChaveJanela(C::ContagemIndicativa), [&](const ContextoProjeto& c) {
        recebido = c;
        return new QWidget;
    });
    w.Executar(C::ContagemIndicativa);
    ASSERT_TRUE(recebido.has_value()) << mensagens_.join("|").toStdString();
    EXPECT_EQ(recebido->AplicacaoAtual, "APP");
    EXPECT_EQ(recebido->ProjetoAtual, "P1");
    EXPECT_EQ(recebido->CategoriaAtual, Categoria::Desenvolvimento);
    EXPECT_EQ(recebido->SituacaoAtual, Situacao::Suspenso) << "the situation as the refresh located it";
    EXPECT_EQ(w.Sessao().UsuarioAtual, "0");

    // The context is the one of the moment the window is created, not of the registration.
    w.FecharJanelasFilhas();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // A second project becomes current after the factory was registered. If registration had
    // captured the context, the factory would receive P1 again.
    projetoAtual("APP", "P2", "DESENVOLVIMENTO", "A");
    w.AtualizarJanelaPrincipal();
    // Clears the first result, so that a factory that is not called a second time cannot pass with
    // the old context.
    recebido.reset();
    w.Executar(C::ContagemIndicativa);
    ASSERT_TRUE(recebido.has_value());
    EXPECT_EQ(recebido->ProjetoAtual, "P2");
    EXPECT_EQ(recebido->SituacaoAtual, Situacao::Ativo);
}

TEST_F(JanelaPrincipal, ProjetoDeMelhoriaNaoTemContagemIndicativa)
{
    projetoAtual("APP", "P1", "MELHORIA", "A");
    TfMain w;
    // The menu action and the side bar must agree about the rule: the action and side entry (1, 5)
    // are off, while entry (1, 7) stays available.
    EXPECT_FALSE(w.acao(C::ContagemIndicativa)->isEnabled());
    EXPECT_FALSE(w.itemLateralHabilitado(1, 5));
    EXPECT_TRUE(w.itemLateralHabilitado(1, 7));
    // Executar can be called although the action is greyed, so it needs a guard of its own. No
    // factory is registered here, and the single expected message shows that the category refusal
    // comes before the search for a window.
    w.Executar(C::ContagemIndicativa);
    EXPECT_EQ(mensagens_, QStringList{"O projeto corrente não é de DESENVOLVIMENTO!"});
    EXPECT_EQ(w.windowTitle(), "Medirix - [APP/P1/MELHORIA]");
}

// The inner block destroys the first window before the second is built, so the choice can only
// reach the second one through the ini file.
TEST_F(JanelaPrincipal, BarraLateralDesmarcadaFicaOcultaNoProximoInicio)
{
    {
        TfMain w;
        w.show();
        auto* lateral = w.findChild<QWidget*>("dkLateral");
        ASSERT_TRUE(lateral->isVisible());
        w.acao(C::VerBarraLateral)->trigger();
        EXPECT_FALSE(lateral->isVisible());
        // The value is read while the first window is still alive: the choice is written when the
        // action is triggered, not when the window closes.
        EXPECT_EQ(LerIni(uGlobal.ArquivoIni, "Preferences", "GroupBar"), "0");
    }
    TfMain outra;
    outra.show();
    // Visibility and check mark are tested apart, because a hidden bar with a checked action would
    // need two clicks to come back. The main bar shows that the setting of one bar does not spill
    // over to another.
    EXPECT_FALSE(outra.findChild<QWidget*>("dkLateral")->isVisible());
    EXPECT_FALSE(outra.acao(C::VerBarraLateral)->isChecked());
    EXPECT_TRUE(outra.acao(C::VerBarraPrincipal)->isChecked());
}

// Hiding and showing a tool bar can change its place in the layout. The auxiliary bar holds the
// tab strip and must return on its own row below the main bar.
TEST_F(JanelaPrincipal, BarraAuxiliarAlternadaDeixaABarraPrincipalNoAlto)
{
    TfMain w;
    w.resize(1000, 700);
    w.show();
    auto* principal = w.findChild<QToolBar*>("tbPrincipal");
    auto* auxiliar = w.findChild<QToolBar*>("tbAuxiliar");
    w.acao(C::VerBarraAuxiliar)->trigger();
    EXPECT_FALSE(auxiliar->isVisible());
    w.acao(C::VerBarraAuxiliar)->trigger();
    // Showing a bar only posts the layout work. The geometry read next is valid once those events
    // have been handled.
    QCoreApplication::processEvents();
    ASSERT_TRUE(auxiliar->isVisible());
    // Strictly less: the last pixel row of the main bar lies above the first row of the auxiliary
    // one, so the bars neither overlap nor share a row.
    EXPECT_LT(principal->geometry().bottom(), auxiliar->geometry().top());
    EXPECT_LE(w.abas()->width(), auxiliar->width());
}

TEST_F(JanelaPrincipal, CabeNaTelaEEncolheComAbasAbertas)
{
    TfMain w;
    w.resize(1366, 768);
    w.show();
    // Eight different keys, k0 to k7, give eight tabs with long titles. A strip that asked for the
    // full width of its tabs would impose a minimum width on the whole window.
    for (int i = 0; i < 8; ++i)
        w.AbrirJanelaFilha(QStringLiteral("k%1").arg(i), [i] {
            auto* j = new QWidget;
            j->setWindowTitle(QStringLiteral("Uma janela com um título bem comprido %1").arg(i));
            return j;
        });
    QCoreApplication::processEvents();
    // The widths fall step by step within the same window, as when a person drags its edge. If the
    // contents need more than the width asked for, Qt keeps the window wider and the first check
    // fails.
    for (int largura : {1366, 1266, 1166, 1066, 900}) {
        w.resize(largura, 768);
        QCoreApplication::processEvents();
        EXPECT_EQ(w.width(), largura) << "the window could not shrink to " << largura;
        EXPECT_LE(w.minimumSizeHint().width(), largura);
        auto* usuario = w.findChild<QLabel*>("pnlUsuario");
        // The label sits inside other widgets, so its corner is mapped to the window before it is
        // compared with the window's width. Its own geometry() is relative to its parent.
        const QRect r(usuario->mapTo(&w, QPoint(0, 0)), usuario->size());
        EXPECT_TRUE(usuario->isVisible());
        EXPECT_LE(r.right(), w.width()) << "the user pane is off the window at " << largura;
        EXPECT_LE(w.abas()->width(), w.findChild<QToolBar*>("tbAuxiliar")->width());
        EXPECT_TRUE(w.abas()->isVisible());
        // A lower bound, so that the strip cannot meet the upper bound above by shrinking to
        // nothing. At a width of 900 the strip must be at least 450 wide.
        EXPECT_GE(w.abas()->width(), largura / 2) << "the tab strip fills its bar";
    }
}

TEST_F(JanelaPrincipal, FecharOProgramaSalvaALinhaDigitadaEOsPerfis)
{
    // Answers the message boxes that close() brings up. The answers must be queued before the
    // call, because a modal box holds the program until it gets one.
    RespostaCaixas caixas;
    TfMain w;
    RegistrarJanelas(w);
    w.show();
    w.Executar(C::RegistrarAplicacao);
    auto* j = qobject_cast<TfAplicativoRegistrar*>(w.areaFilhas()->subWindowList().value(0)->widget());
    ASSERT_NE(j, nullptr);
    // F2 puts the window into editing a row; the texts below are that row, typed but not yet saved
    // when the program closes.
    Teclar(j, Qt::Key_F2);
    j->findChild<QLineEdit*>("edtCodigo")->setText("NOVA");
    j->findChild<QLineEdit*>("edtNome")->setText("Nova aplicação");
    j->findChild<QLineEdit*>("edtUsuario")->setText("Ana");
    caixas.proximas({QMessageBox::Yes});
    EXPECT_TRUE(w.close());
    // The exact list shows that one question was asked, and which: the Yes queued before it
    // answers the pending row.
    EXPECT_EQ(caixas.textos, QStringList{"Confirmar atualizações pendentes?"});
    QString n;
    // The value comes back as text through n, hence the comparison with "1". The base is asked
    // directly, so the test does not rely on what the window shows.
    dm().ConsultarValor("SELECT COUNT(*) FROM APLICATI WHERE CO_APLICATIVO = ?", n, {"NOVA"});
    EXPECT_EQ(n, "1") << "the typed row is saved, not dropped";
    EXPECT_TRUE(QFile::exists(ArquivoPerfilGrade(uGlobal.PastaPerfis, "fAplicativoRegistrar", "grdDados")))
        << "the grid widths of the open window are saved";
    EXPECT_EQ(LerIni(ArquivoPosicoes(), "fAplicativoRegistrarFormState", "Saved"), "1")
        << "the position of the open window is saved";
}

TEST_F(JanelaPrincipal, JanelaQueNaoSalvaMantemOProgramaAberto)
{
    // The row to collide with. Typing the same code later makes the save fail, which is how this
    // test gets a window that refuses to close.
    dm().InserirLinha("APLICATI", {"DUP", "Existente", "Ana", QVariant(), QVariant(), QVariant()});
    RespostaCaixas caixas;
    TfMain w;
    RegistrarJanelas(w);
    w.show();
    w.Executar(C::RegistrarAplicacao);
    // A QPointer turns null when its object is deleted. The check after the refused close can
    // therefore tell a window that survived from one that was destroyed.
    QPointer<TfAplicativoRegistrar> j = qobject_cast<TfAplicativoRegistrar*>(w.areaFilhas()->subWindowList().value(0)->widget());
    ASSERT_TRUE(j);
    Teclar(j, Qt::Key_F2);
    j->findChild<QLineEdit*>("edtCodigo")->setText("DUP");
    j->findChild<QLineEdit*>("edtNome")->setText("Duplicada");
    j->findChild<QLineEdit*>("edtUsuario")->setText("Ana");
    caixas.proximas({QMessageBox::Yes});
    // The whole path of a failed save: the Yes leads to the insert, the base rejects the
    // duplicate, the child stays open, and so the main window refuses to close as well.
    EXPECT_FALSE(w.close());
    EXPECT_TRUE(w.isVisible());
    ASSERT_TRUE(j);
    EXPECT_TRUE(j->EmEdicao()) << "the typed row is still there to be mended";
    EXPECT_EQ(mensagens_, QStringList{"Registro duplicado!"});
    // With a free code the same pending row can be saved, so the refusal leaves no lasting block.
    // The question comes up again and needs a second queued answer.
    j->findChild<QLineEdit*>("edtCodigo")->setText("DUP2");
    caixas.proximas({QMessageBox::Yes});
    EXPECT_TRUE(w.close());
    QString n;
    dm().ConsultarValor("SELECT COUNT(*) FROM APLICATI WHERE CO_APLICATIVO = ?", n, {"DUP2"});
    EXPECT_EQ(n, "1");
}

TEST_F(JanelaPrincipal, SelecaoGuardaOPapelEErroDaBaseARecusa)
{
    projetoAtual("APP", "P1", "DESENVOLVIMENTO", "A");
    dm().InserirLinha("PROJETO", {"APP2", "P9", "Título", "MELHORIA", QDate::currentDate(), QVariant(), "A"});
    // The role is found by application, project and user: user 7 has "Liderança" in APP2/P9. The
    // current user is set to the same number before the window is built.
    dm().InserirLinha("GRUPO", {"APP2", "P9", 7, "Liderança"});
    uGlobal.UsuarioAtual = "7";
    TfMain w;
    // The fields are application, project, category and situation, in that order. A filled
    // optional means that a project was chosen.
    w.DefinirSeletorProjeto([] { return std::optional<ProjetoEscolhido>({"APP2", "P9", "MELHORIA", "A"}); });
    w.Executar(C::Selecionar);
    EXPECT_EQ(uGlobal.ProjetoAtual, "P9");
    EXPECT_EQ(uGlobal.PapelAtual, "Liderança");

    // The role cannot be read: the selection is refused and nothing changes.
    dm().ExecutarComando("DROP TABLE GRUPO");
    // The table is made again with a single column, so the query for the role fails with an error
    // of the base. This differs from a query that works and merely finds no role.
    dm().ExecutarComando("CREATE TABLE GRUPO (CO_APLICATIVO VARCHAR(10))");
    w.DefinirSeletorProjeto([] { return std::optional<ProjetoEscolhido>({"APP", "P1", "DESENVOLVIMENTO", "A"}); });
    mensagens_.clear();
    w.Executar(C::Selecionar);
    ASSERT_EQ(mensagens_.size(), 1);
    EXPECT_TRUE(mensagens_.first().startsWith("Ocorreu o erro")) << mensagens_.first().toStdString();
    // A refused selection is all or nothing: project and role in uGlobal and the project in the
    // ini still name the earlier choice. A half-applied one would pair P1 with the role held in
    // P9.
    EXPECT_EQ(uGlobal.ProjetoAtual, "P9");
    EXPECT_EQ(uGlobal.PapelAtual, "Liderança");
    EXPECT_EQ(LerIni(uGlobal.ArquivoIni, "CurrentProject", "Projeto"), "P9");
    // uGlobal is shared by the whole test program, so the user is put back for the tests that
    // follow.
    uGlobal.UsuarioAtual = "0";
}

TEST_F(JanelaPrincipal, BotoesComFigurasDistintasDoTemaEIconeEmCadaJanela)
{
    // The theme has to be in place before TfMain builds its actions and asks for icons by name.
    PrepararIcones();
    TfMain w;
    RegistrarJanelas(w);
    w.show();
    // Two sets find two kinds of duplicate: equal icon names, and different names that end up
    // drawn with the same picture. If two buttons share one, the set is smaller than the list of
    // buttons.
    QSet<QString> nomes;
    QSet<QByteArray> figuras;
    for (const BotaoFerramenta& b : BotoesFerramentas()) {
        const QIcon icone = w.acao(b.comando)->icon();
        const QImage figura = icone.pixmap(24, 24).toImage();
        EXPECT_FALSE(figura.isNull()) << b.dica.toStdString() << " has no picture in the theme";
        nomes.insert(icone.name());
        // QByteArray copies the pixel bytes, so they outlive the image and the set can compare
        // them by content. The icons are all asked for at 24 by 24.
        figuras.insert(QByteArray(reinterpret_cast<const char*>(figura.constBits()), int(figura.sizeInBytes())));
    }
    EXPECT_EQ(nomes.size(), BotoesFerramentas().size());
    EXPECT_EQ(figuras.size(), BotoesFerramentas().size()) << "two buttons share a picture";
    EXPECT_FALSE(w.windowIcon().isNull());
    EXPECT_EQ(w.windowIcon().name(), IconePrograma);
    w.Executar(C::RegistrarAplicacao);
    QMdiSubWindow* sub = w.areaFilhas()->subWindowList().value(0);
    ASSERT_NE(sub, nullptr);
    EXPECT_EQ(sub->windowIcon().name(), IconePrograma);
}

TEST_F(JanelaPrincipal, SelecaoGravaProjetoCorrente)
{
    dm().InserirLinha("PROJETO", {"APP2", "P9", "Título", "DESENVOLVIMENTO", QDate::currentDate(), QVariant(), "A"});
    TfMain w;
    w.DefinirSeletorProjeto([] { return std::optional<ProjetoEscolhido>({"APP2", "P9", "DESENVOLVIMENTO", "A"}); });
    w.Executar(C::Selecionar);
    // A selection writes the three values to the ini, so that the next start opens with the same
    // project.
    EXPECT_EQ(LerIni(uGlobal.ArquivoIni, "CurrentProject", "Aplicativo"), "APP2");
    EXPECT_EQ(LerIni(uGlobal.ArquivoIni, "CurrentProject", "Projeto"), "P9");
    EXPECT_EQ(LerIni(uGlobal.ArquivoIni, "CurrentProject", "Categoria"), "DESENVOLVIMENTO");
    EXPECT_EQ(w.windowTitle(), "Medirix - [APP2/P9/DESENVOLVIMENTO]");
    EXPECT_EQ(TextoSeguranca(uGlobal.EstadoSeguranca), "Liberar opções");
    // A second window built from the stored state, with no selector of its own, must show the same
    // title as the first.
    TfMain reiniciada;
    EXPECT_EQ(reiniciada.windowTitle(), "Medirix - [APP2/P9/DESENVOLVIMENTO]");
}

TEST_F(JanelaPrincipal, ComandosDoCicloDeVida)
{
    projetoAtual("APP", "P1", "DESENVOLVIMENTO", "S");
    TfMain w;
    QList<C> abertas;
    // Takes the place of the life-cycle window and records the command. The guard is tested on its
    // own, without a dialog to answer.
    w.DefinirJanelaCicloVida([&](C c) { abertas << c; });
    w.Executar(C::Suspender);
    EXPECT_EQ(mensagens_, QStringList{"O projeto está suspenso!"});
    w.Executar(C::Reativar);
    // Just one entry: the refused Suspender never reached the hook, and the allowed Reativar did,
    // without adding a message.
    EXPECT_EQ(abertas, QList<C>{C::Reativar});
    // The row is changed behind the window's back. The refresh makes the window read the situation
    // again; the list of messages is then cleared so that only the new refusal is compared.
    dm().ExecutarComando("UPDATE PROJETO SET SITUACAO = ? WHERE CO_PROJETO = ?", {"A", "P1"});
    w.AtualizarJanelaPrincipal();
    mensagens_.clear();
    w.Executar(C::Reativar);
    EXPECT_EQ(mensagens_, QStringList{"O projeto está ativo!"});
}

TEST_F(JanelaPrincipal, ComSegurancaSoOSupervisorConfiguraFerramentas)
{
    // The marker in the base is what turns security on. It is inserted before the windows are
    // built, and each case then builds its own TfMain for its user and level.
    InserirMarcadorSeguranca(dm());
    struct Caso {
        const char* usuario;
        const char* nivel;
        bool habilitado;
    } casos[] = {{"7", "Técnico", false}, {"5", "Gerência", false}, {"0", "Supervisão", true}};
    for (const auto& c : casos) {
        uGlobal.UsuarioAtual = c.usuario;
        uGlobal.NivelAcessoAtual = c.nivel;
        TfMain w;
        w.AtualizarJanelaPrincipal();
        QAction* configurar = w.acao(C::ConfigurarFerramentas);
        EXPECT_EQ(configurar->isEnabled(), c.habilitado) << c.nivel;
        // A disabled action that belonged to no widget would pass the check above without anyone
        // seeing it. This one makes sure it is actually placed in the interface.
        EXPECT_FALSE(configurar->associatedObjects().isEmpty()) << "the greyed entry is the menu's";
        if (!c.habilitado) {
            w.Executar(C::ConfigurarFerramentas); // an open window would be reported by the watch over modal windows
            EXPECT_TRUE(mensagens_.isEmpty()) << mensagens_.join(' ').toStdString();
        }
    }
    // With the marker gone, the same user 7 at the same level gets the command back. The
    // difference comes from security being on, not from the level itself.
    RemoverMarcadorSeguranca(dm());
    uGlobal.UsuarioAtual = "7";
    uGlobal.NivelAcessoAtual = "Técnico";
    TfMain w;
    EXPECT_TRUE(w.acao(C::ConfigurarFerramentas)->isEnabled()) << "without security every level configures";
    uGlobal.UsuarioAtual = "0";
    uGlobal.NivelAcessoAtual.clear();
}

TEST_F(JanelaPrincipal, BarraLateralAnunciaEntradasDesabilitadas)
{
    InserirMarcadorSeguranca(dm());
    uGlobal.UsuarioAtual = "7";
    uGlobal.NivelAcessoAtual = "Técnico";
    TfMain w;
    w.show();
    w.AtualizarJanelaPrincipal();
    auto* lista = w.findChild<QListWidget*>();
    ASSERT_TRUE(lista);
    // The interface that assistive technology gets for the list. Qt creates it, and the test only
    // reads it.
    QAccessibleInterface* ai = QAccessible::queryAccessibleInterface(lista);
    ASSERT_TRUE(ai);
    // The loop uses one index for both sides, so the rows and the accessible children must match
    // in number.
    ASSERT_EQ(ai->childCount(), lista->count());
    int desabilitados = 0;
    for (int i = 0; i < lista->count(); ++i) {
        QAccessibleInterface* item = ai->child(i);
        ASSERT_TRUE(item);
        EXPECT_EQ(item->text(QAccessible::Name), lista->item(i)->text());
        // The item flags are the reference, because they decide how the row looks and behaves. The
        // announced name, state and offered actions must all agree with them.
        const bool habilitado = lista->item(i)->flags() & Qt::ItemIsEnabled;
        EXPECT_EQ(bool(item->state().disabled), !habilitado) << lista->item(i)->text().toStdString();
        EXPECT_EQ(item->role(), QAccessible::ListItem);
        ASSERT_TRUE(item->actionInterface());
        EXPECT_EQ(item->actionInterface()->actionNames().isEmpty(), !habilitado) << "a greyed entry offers no press";
        // The bool counts as 0 or 1. The total must end above zero, or the loop would have
        // compared enabled rows alone and proved nothing about greyed ones.
        desabilitados += !habilitado;
    }
    EXPECT_GT(desabilitados, 0) << "a Técnico has greyed entries";
    ASSERT_TRUE(lista->item(0)->text() == "Registrar Aplicação");
    EXPECT_TRUE(ai->child(0)->state().disabled);

    // The announced state follows the rules when they change.
    uGlobal.UsuarioAtual = "0";
    uGlobal.NivelAcessoAtual = "Supervisão";
    w.AtualizarJanelaPrincipal();
    // The same interface is read again after the refresh, without asking for a new one: the state
    // must be taken from the list at the moment of reading.
    EXPECT_FALSE(ai->child(0)->state().disabled);
    uGlobal.UsuarioAtual = "0";
    uGlobal.NivelAcessoAtual.clear();
}

TEST_F(JanelaPrincipal, ProjetoApagadoSomeDoTitulo)
{
    // The ini names a project that has no row in PROJETO. The application stays in the title,
    // while project and category are blank, which gives "[APP//]".
    GravarIni(uGlobal.ArquivoIni, "CurrentProject", "Aplicativo", "APP");
    GravarIni(uGlobal.ArquivoIni, "CurrentProject", "Projeto", "SUMIU");
    TfMain w;
    EXPECT_EQ(w.windowTitle(), "Medirix - [APP//]");
}

TEST_F(JanelaPrincipal, ComandoSemJanelaAvisa)
{
    TfMain w;
    // No windows are registered in this test, so the command finds no factory. The message must
    // name the command, and the program must go on.
    w.Executar(C::RegistrarAmbiente);
    ASSERT_EQ(mensagens_.size(), 1);
    EXPECT_TRUE(mensagens_.first().contains("Registrar Ambiente"));
    mensagens_.clear();
    // A blank address must lead to a message that points to the preferences, not to an attempt to
    // open an empty address.
    GravarIni(uGlobal.ArquivoIni, "Sites", "Home", "");
    w.Executar(C::SiteAutor);
    EXPECT_EQ(mensagens_, QStringList{"Endereço não encontrado! Verifique a opção Ferramentas | Preferências"});
    mensagens_.clear();
    w.Executar(C::ManualRtf);
    EXPECT_EQ(mensagens_, QStringList{"Arquivo não encontrado!"});
}

TEST_F(JanelaPrincipal, RegistroDeAplicacaoAbreUmaVezComAba)
{
    TfMain w;
    RegistrarJanelas(w);
    w.show();
    w.Executar(C::RegistrarAplicacao);
    w.Executar(C::RegistrarAplicacao);
    ASSERT_EQ(w.areaFilhas()->subWindowList().size(), 1);
    auto* janela = qobject_cast<TfAplicativoRegistrar*>(w.areaFilhas()->subWindowList().first()->widget());
    ASSERT_NE(janela, nullptr);
    ASSERT_EQ(w.abas()->count(), 1);
    EXPECT_EQ(w.abas()->tabText(0), janela->windowTitle());
    EXPECT_NE(uGlobal.ContextoAjuda, 10) << "the registration window brings its own help topic";
    QStringList menus;
    for (QAction* a : w.menuBar()->actions())
        menus << a->text();
    // The child's menu is shown in the main menu bar just before "&Janelas", which stays last. The
    // child's own menu bar is hidden, since it would show the same menu twice.
    EXPECT_EQ(menus.mid(menus.size() - 2), (QStringList{"&Cadastro", "&Janelas"})) << menus.join("|").toStdString();
    EXPECT_FALSE(janela->BarraMenu()->isVisible());
    // Closes through the child area and not through FecharJanelasFilhas. The menu must leave the
    // main bar on this path too, since a person can also close a child by its own frame.
    w.areaFilhas()->closeAllSubWindows();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    menus.clear();
    for (QAction* a : w.menuBar()->actions())
        menus << a->text();
    EXPECT_FALSE(menus.contains("&Cadastro"));
    EXPECT_TRUE(mensagens_.isEmpty()) << mensagens_.join("|").toStdString();
}

// ---- Portuguese texts and accessible names ------------------------------------

// The toolkit's texts a person meets, with the accelerator marks and shortcuts removed.
QStringList textosVisiveis(QWidget* raiz)
{
    QStringList textos;
    for (auto* l : raiz->findChildren<QLabel*>())
        textos << l->text();
    for (auto* b : raiz->findChildren<QAbstractButton*>())
        textos << b->text();
    // For example "&Copiar\tCtrl+C" loses its mark, is cut at the tab and becomes "Copiar".
    // Without this the comparison with plain words would miss texts that are still in English.
    for (QString& t : textos)
        t = t.remove(QLatin1Char('&')).section(QLatin1Char('\t'), 0, 0).trimmed();
    return textos;
}

TEST(Traducoes, DialogosDoToolkitEmPortugues)
{
    // Comes before the dialogs are built, because widgets take their texts when they are created.
    ASSERT_TRUE(InstalarTraducoes()) << "the toolkit's Portuguese translations are not installed";
    const QStringList ingles{"Look in:", "File name:", "Files of type:", "Cancel", "Open", "Copy", "Paste",
                             "Select All", "Undo", "Redo", "Cut", "Delete", "Yes", "No"};
    QFileDialog arquivos(nullptr, "Documentos", QDir::tempPath(), "PDF (*.pdf)");
    // A native dialog is drawn by the platform and has no child widgets to search. The toolkit's
    // own dialog exposes its labels and buttons.
    arquivos.setOption(QFileDialog::DontUseNativeDialog);
    QDialogButtonBox botoes(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Yes | QDialogButtonBox::No);
    QLineEdit caixa;
    caixa.setText("texto");
    // createStandardContextMenu hands the menu over to the caller, so the unique_ptr deletes it.
    std::unique_ptr<QMenu> menu(caixa.createStandardContextMenu());
    QStringList textos = textosVisiveis(&arquivos) + textosVisiveis(&botoes);
    for (QAction* a : menu->actions())
        if (!a->isSeparator())
            textos << a->text().remove(QLatin1Char('&')).section(QLatin1Char('\t'), 0, 0).trimmed();
    for (const QString& t : textos)
        EXPECT_FALSE(ingles.contains(t)) << t.toStdString() << " is still in English";
    // Proves that texts were really collected. With an empty list the loop above would find no
    // English word and pass.
    EXPECT_TRUE(textos.contains("Cancelar")) << textos.join("|").toStdString();
    EXPECT_TRUE(textos.contains("Copiar")) << textos.join("|").toStdString();
}

// Every enabled control a person can operate, below `raiz`, whose accessible name is empty.
QStringList controlesSemNome(QWidget* raiz)
{
    // Each entry gives the class, object name and parent of one control, so a failed test says
    // where the name is missing. An empty list means success.
    QStringList sem;
    for (QWidget* w : raiz->findChildren<QWidget*>()) {
        const bool interativo = qobject_cast<QAbstractButton*>(w) || qobject_cast<QLineEdit*>(w)
            || qobject_cast<QComboBox*>(w) || qobject_cast<QAbstractItemView*>(w) || qobject_cast<QAbstractSpinBox*>(w)
            || qobject_cast<QTabBar*>(w);
        // isVisibleTo asks whether the control would show if `raiz` were shown. Controls on a
        // hidden page are left out, so callers must switch pages to reach them.
        if (!interativo || !w->isEnabled() || !w->isVisibleTo(raiz))
            continue;
        // A tab strip without tabs offers nothing to operate (with tabs, it is read by its current tab).
        if (auto* abas = qobject_cast<QTabBar*>(w); abas && abas->count() == 0)
            continue;
        // The views inside other controls are named through their owner; a combo's own text field is read on its
        // own and needs its name.
        if (qobject_cast<QAbstractItemView*>(w->parentWidget()) || qobject_cast<QAbstractSpinBox*>(w->parentWidget()))
            continue;
        // The text field of an editable combo passes this filter and is checked by itself; the
        // combo's other inner controls are skipped.
        if (qobject_cast<QComboBox*>(w->parentWidget()) && !qobject_cast<QLineEdit*>(w))
            continue;
        QAccessibleInterface* i = QAccessible::queryAccessibleInterface(w);
        // A combo read by the value it shows has no name of its own.
        if (auto* combo = qobject_cast<QComboBox*>(w); combo && i && combo->accessibleName().isEmpty()) {
            // This case is reported separately, with the current value, because the interface may
            // return that value as the name and the general check below would then accept it.
            sem << QStringLiteral("%1 \"%2\" em %3 (lido pelo valor \"%4\")")
                       .arg(w->metaObject()->className(), w->objectName(),
                            w->parentWidget() ? w->parentWidget()->objectName() : QString(), combo->currentText());
            continue;
        }
        // A control without an accessible interface counts as nameless, and so does a name made of
        // blanks.
        if (!i || i->text(QAccessible::Name).trimmed().isEmpty())
            sem << QStringLiteral("%1 \"%2\" em %3").arg(w->metaObject()->className(), w->objectName(),
                                                        w->parentWidget() ? w->parentWidget()->objectName() : QString());
    }
    return sem;
}

TEST_F(JanelaPrincipal, TodoControleTemNomeAcessivel)
{
    TfMain w;
    RegistrarJanelas(w);
    w.show();
    EXPECT_TRUE(controlesSemNome(&w).isEmpty()) << controlesSemNome(&w).join("\n").toStdString();
    for (C c : {C::RegistrarAplicacao, C::RegistrarProjeto}) {
        w.Executar(c);
        QWidget* janela = w.areaFilhas()->activeSubWindow()->widget();
        // Both pages of the registration window are checked in turn. The events are processed
        // after the switch so that the new page is shown before it is searched.
        for (int pagina : {0, 1}) {
            janela->findChild<QTabWidget*>()->setCurrentIndex(pagina);
            QCoreApplication::processEvents();
            EXPECT_TRUE(controlesSemNome(janela).isEmpty())
                << janela->windowTitle().toStdString() << ":\n" << controlesSemNome(janela).join("\n").toStdString();
        }
        if (auto* cadastro = qobject_cast<TfPadraoCadastro*>(janela)) {
            // Editing enables controls that were disabled, and disabled ones are skipped by the
            // check. The same window is therefore read a second time in this state.
            Teclar(cadastro, Qt::Key_F2);
            EXPECT_TRUE(controlesSemNome(janela).isEmpty())
                << "editing " << janela->windowTitle().toStdString() << ":\n" << controlesSemNome(janela).join("\n").toStdString();
            Teclar(cadastro, Qt::Key_F6);
        }
    }
    w.FecharJanelasFilhas();
}

// What a window shows assistive technology: every enabled control named on each of its pages, and a window of its
// own announced as a dialog, a child as a window of the main one.
// The same read the way a screen reader reads it: down the accessibility tree from the window, every control a
// person operates that has no name.
void ArvoreSemNome(QAccessibleInterface* i, const QString& caminho, QStringList& sem, int profundidade = 0)
{
    // An invisible node ends its whole branch. The depth limit of 40 ends the recursion even if
    // the tree should lead back to itself.
    if (!i || profundidade > 40 || i->state().invisible)
        return;
    static const QSet<QAccessible::Role> operaveis{
        QAccessible::PushButton, QAccessible::CheckBox, QAccessible::RadioButton, QAccessible::ComboBox,
        QAccessible::EditableText, QAccessible::SpinBox, QAccessible::List, QAccessible::Table, QAccessible::Tree,
        QAccessible::PageTab, QAccessible::Slider, QAccessible::ButtonMenu, QAccessible::ButtonDropDown};
    // Blanks are trimmed, so a name of spaces counts as missing here, in the same way as in
    // controlesSemNome.
    const QString nome = i->text(QAccessible::Name).trimmed();
    if (operaveis.contains(i->role()) && !i->state().disabled && nome.isEmpty()) {
        QObject* o = i->object();
        // The accessible object may have no QObject behind it, so class and object name are left
        // empty in that case. The path still tells where the node is.
        sem << QStringLiteral("%1 (papel %2, %3 \"%4\")")
                   .arg(caminho)
                   .arg(int(i->role()))
                   .arg(o ? QString::fromLatin1(o->metaObject()->className()) : QString(),
                        o ? o->objectName() : QString());
    }
    // The cells of tables and lists are data, read by their own text.
    if (i->role() == QAccessible::Table || i->role() == QAccessible::List || i->role() == QAccessible::Tree)
        return;
    // The path grows by this node's name, or by the child's index if it has none. Under path "A",
    // a node named "B" gives its children "A/B", while a nameless one gives its third child "A/2".
    for (int n = 0; n < i->childCount(); ++n)
        ArvoreSemNome(i->child(n), caminho + QLatin1Char('/') + (nome.isEmpty() ? QString::number(n) : nome), sem,
                      profundidade + 1);
}

QStringList faltasAcessiveis(QWidget* janela)
{
    // Gathers the results of both readings, by tree and by widget. The first finds nodes that are
    // no widgets; the second also finds combos that are read by their value.
    QStringList faltas;
    ArvoreSemNome(QAccessible::queryAccessibleInterface(janela), janela->windowTitle(), faltas);
    // A child window is announced through its frame in the child area, so the role is read from
    // its parent. A window of its own is read directly.
    QAccessibleInterface* moldura = QAccessible::queryAccessibleInterface(janela->isWindow() ? janela : janela->parentWidget());
    const QAccessible::Role papel = janela->isWindow() ? QAccessible::Dialog : QAccessible::Window;
    if (!moldura || moldura->role() != papel)
        faltas << QStringLiteral("papel %1").arg(moldura ? int(moldura->role()) : -1);
    faltas << controlesSemNome(janela);
    for (QTabWidget* paginas : janela->findChildren<QTabWidget*>()) {
        // The current page is remembered and set again after the loop, so the reading leaves the
        // window as it found it.
        const int atual = paginas->currentIndex();
        for (int i = 0; i < paginas->count(); ++i) {
            paginas->setCurrentIndex(i);
            QCoreApplication::processEvents();
            // Controls outside the pages show up again on each page. An entry already in the list
            // is not added twice.
            for (const QString& f : controlesSemNome(janela))
                if (!faltas.contains(f))
                    faltas << f;
        }
        paginas->setCurrentIndex(atual);
    }
    return faltas;
}

TEST_F(JanelaPrincipal, TodaJanelaDosComandosNomeiaSeusControles)
{
    projetoAtual("APP", "P1", "DESENVOLVIMENTO", "A");
    // A function of each kind and the report templates, so that the reports open their preview.
    for (const char* tipo : {"ALI", "EE"}) {
        // NaturezaDoTipo replaces this starting value through its reference parameter, so "EE" is
        // not saved with the nature it begins with here.
        NaturezaFuncao natureza = NaturezaFuncao::Dados;
        NaturezaDoTipo(QString::fromLatin1(tipo), natureza);
        Funcao f = NovaFuncao(natureza, "DESENVOLVIMENTO", "APP", "P1", QString::fromLatin1(tipo));
        f.descricao = QStringLiteral("Função");
        f.contagem = 1;
        f.itensDados = 3;
        SalvarFuncao(dm(), "DESENVOLVIMENTO", f, true);
    }
    // The report templates come from a path set when the test is built. It is given before any
    // command runs, so the reports find them.
    uGlobal.PastaRelatorios = QStringLiteral(MEDIRIX_MODELOS "/");
    TfMain w;
    RegistrarJanelas(w);
    w.resize(1366, 768);
    w.show();
    // Commands that open no window of the program: bars, file dialogs of the toolkit, the desktop's programs.
    const QSet<C> semJanela{C::Sair, C::VerBarraPrincipal, C::VerBarraAuxiliar, C::VerBarraLateral, C::VerBarraMensagens,
                            C::FiltroPdf, C::FiltroHtml, C::FiltroXls, C::FiltroDoc, C::FiltroTxt, C::FiltroTodos,
                            C::DesativarSeguranca, C::ManualHlp, C::ManualRtf, C::ManualHtml, C::SiteAutor,
                            C::ConfiguracoesRegionais, C::DataHora, C::PropriedadesVideo, C::ArranjoCascata,
                            C::ArranjoHorizontal, C::ArranjoVertical};
    QStringList faltas;
    // Titles already read. It stops a window that several commands open from being read again, and
    // at the end it shows which windows really came up.
    QSet<QString> vistas;
    // Windows of their own are read as they come up (a modal one runs its own loop) and then closed.
    auto lerJanelasProprias = [&] {
        for (QWidget* topo : QApplication::topLevelWidgets()) {
            // The main window is skipped because this loop closes what it reads. Message boxes,
            // menus, popups and tooltips are passed over, as they are not windows of the program
            // in the sense of this test.
            if (topo == &w || !topo->isVisible() || qobject_cast<QMessageBox*>(topo) || qobject_cast<QMenu*>(topo)
                || topo->windowFlags().testFlag(Qt::Popup) || topo->windowType() == Qt::ToolTip)
                continue;
            const QString titulo = topo->windowTitle();
            if (!vistas.contains(titulo)) {
                // The title goes in before the reading starts. faltasAcessiveis processes events,
                // so the timer can call this function again in the middle, and the title must
                // already count as seen.
                vistas.insert(titulo);
                for (const QString& f : faltasAcessiveis(topo))
                    faltas << titulo + QStringLiteral(": ") + f;
            }
            // Closing ends the loop of a modal window, which lets the Executar that opened it
            // return.
            topo->close();
        }
    };
    QTimer leitor;
    QObject::connect(&leitor, &QTimer::timeout, lerJanelasProprias);
    // A modal window keeps Executar from returning, but its own loop still serves timers. Every 50
    // ms this one looks for such a window; without it the test would hang at the first dialog.
    leitor.start(50);
    int lidas = 0;
    for (const DefinicaoComando& d : ComandosMenu()) {
        if (semJanela.contains(d.comando) || !w.acao(d.comando)->isEnabled())
            continue;
        w.Executar(d.comando);
        QCoreApplication::processEvents();
        // A direct call for windows that are not modal: they are already up when Executar returns,
        // and need not wait for the next tick of the timer.
        lerJanelasProprias();
        // A command may open no child at all, and activeSubWindow may then be null. The visibility
        // check leaves out a frame that has been closed but not yet deleted.
        if (QMdiSubWindow* sub = w.areaFilhas()->activeSubWindow(); sub && sub->isVisible()) {
            QWidget* janela = sub->widget();
            if (!vistas.contains(janela->windowTitle())) {
                vistas.insert(janela->windowTitle());
                for (const QString& f : faltasAcessiveis(janela))
                    faltas << janela->windowTitle() + QStringLiteral(": ") + f;
            }
        }
        // Each command starts with an empty child area, so the active child, if there is one,
        // belongs to the command just run.
        w.FecharJanelasFilhas();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ++lidas;
    }
    leitor.stop();
    // Names windows that must have been read. An empty list of faults would also result from
    // windows that did not open, and this check tells the two apart.
    for (const char* titulo : {"Selecionar Projeto", "Indexar Tabelas", "Sobre o Medirix", "Atualizar Versão",
                               "Registrar Itens de Influência", "Estimar Custo de Projetos", "Detalhar Custos",
                               "Reparar Tabelas", "Visualizar",
                               "Importar Funções"})
        EXPECT_TRUE(std::any_of(vistas.cbegin(), vistas.cend(), [titulo](const QString& v) { return v.contains(QString::fromUtf8(titulo)); }))
            << titulo << " was not read; read: " << QStringList(vistas.values()).join("|").toStdString();
    // Counts commands that were run, not windows. It fails if most of the menu was skipped because
    // its actions were disabled.
    EXPECT_GT(lidas, 40);
    EXPECT_TRUE(faltas.isEmpty()) << faltas.join("\n").toStdString();
}

TEST_F(JanelaPrincipal, CicloDeVidaFechaSoAsJanelasDoProjeto)
{
    projetoAtual("APP", "P1", "DESENVOLVIMENTO", "A");
    TfMain w;
    w.show();
    QList<C> executados;
    // Stands for a life-cycle window whose change is confirmed: it closes the project's windows as the real one does.
    w.DefinirJanelaCicloVida([&](C c) {
        executados << c;
        w.FecharJanelasDoProjeto(uGlobal.AplicacaoAtual, uGlobal.ProjetoAtual);
    });
    // Returns a factory for a bare widget with the given title. Titles are how the test later
    // tells which windows are still open.
    auto janela = [](const char* titulo) {
        return [titulo] {
            auto* j = new QWidget;
            j->setWindowTitle(QString::fromUtf8(titulo));
            return j;
        };
    };
    // Windows that depend on the project's category are registered with 'D', the letter for
    // development, and the others under the plain key. The key of RegistrarProjeto has no letter,
    // yet its window is expected to close with the project's.
    w.DefinirFabrica(TfMain::ChaveJanela(C::FuncoesDados, 'D'), janela("Funções"));
    w.DefinirFabrica(TfMain::ChaveJanela(C::EstimarCusto, 'D'), janela("Estimar"));
    w.DefinirFabrica(TfMain::ChaveJanela(C::RegistrarProjeto), janela("Projetos"));
    w.DefinirFabrica(TfMain::ChaveJanela(C::RegistrarAplicacao), janela("Aplicações"));
    w.DefinirFabrica(TfMain::ChaveJanela(C::RegistrarRecurso), janela("Recursos"));
    for (C c : {C::Suspender, C::Reativar, C::Finalizar}) {
        for (C abrir : {C::FuncoesDados, C::EstimarCusto, C::RegistrarProjeto, C::RegistrarAplicacao, C::RegistrarRecurso})
            w.Executar(abrir);
        // Sets a situation that the command accepts: Reativar is refused for an active project and
        // Suspender for a suspended one. A refusal would leave the hook uncalled and the windows
        // open.
        uGlobal.SituacaoAtual = c == C::Reativar ? QStringLiteral("S") : QStringLiteral("A");
        w.Executar(c);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QStringList abertas;
        for (QMdiSubWindow* sub : w.areaFilhas()->subWindowList())
            if (sub->isVisible())
                abertas << sub->widget()->windowTitle();
        // Sorted because the order of the windows in the area is not under test. The windows for
        // applications and resources do not belong to one project and must remain.
        abertas.sort();
        EXPECT_EQ(abertas, (QStringList{"Aplicações", "Recursos"})) << int(c);
    }
    // Confirms that the three commands reached the hook, in order.
    EXPECT_EQ(executados, (QList<C>{C::Suspender, C::Reativar, C::Finalizar}));
    w.FecharJanelasFilhas();
}

TEST_F(JanelaPrincipal, ComandosDeAnaliseAbremSuasJanelas)
{
    projetoAtual("APP", "P1", "DESENVOLVIMENTO", "A");
    TfMain w;
    RegistrarJanelas(w);
    w.show();
    // Pairs each command with the object name of its window. For a development project several
    // names carry a D, so the test also checks that the right variant was chosen.
    const struct {
        C comando;
        const char* janela;
    } casos[] = {
        {C::FuncoesDados, "fFuncaoTipoDadosDRegistrar"}, {C::FuncoesTransacao, "fFuncaoTipoTransacaoDRegistrar"},
        {C::ItensInfluencia, "fItensInfluenciaRegistrar"},  {C::ContagemDetalhada, "fContagemDetalhadaD"},
        {C::ContagemIndicativa, "fContagemIndicativa"},     {C::ContagemEstimada, "fContagemEstimada"},
        {C::ExportarProjeto, "fExportarProjeto"},            {C::EstimarCusto, "fCustoProjetoDEstimar"},
        {C::DetalharFases, "fDetalharFases"},               {C::DetalharCustos, "fDetalharCustos"},
        {C::ItensNaoMensuraveis, "fItensNaoMensuraveisRegistrar"},
        {C::ImportarFuncoes, "fImportarFuncoes"},            {C::HistoricoProjeto, "fHistorico"},
        {C::RegistrarRealizado, "fRealizadoRegistrar"},     {C::CalibrarAmbiente, "fAmbienteCalibrar"},
    };
    // The windows stay open as the loop goes on, so each command must bring its own window to the
    // front. One that failed to open would leave the previous one active, with the wrong object
    // name.
    for (const auto& c : casos) {
        w.Executar(c.comando);
        QMdiSubWindow* sub = w.areaFilhas()->activeSubWindow();
        ASSERT_NE(sub, nullptr) << c.janela;
        EXPECT_EQ(sub->widget()->objectName(), QString::fromLatin1(c.janela));
    }
    // One tab for each of the 15 cases: no command reused another's window, and none opened two.
    EXPECT_EQ(w.abas()->count(), int(std::size(casos)));
    EXPECT_TRUE(mensagens_.isEmpty()) << mensagens_.join("|").toStdString();
    w.FecharJanelasFilhas();
}

// ---- Sizes on a 1366x768 screen -----------------------------------------------

// The columns of `grade` that do not lie whole inside its viewport.
QStringList colunasCortadas(const QTableView* grade)
{
    QStringList cortadas;
    const QHeaderView* cabecalho = grade->horizontalHeader();
    for (int i = 0; i < cabecalho->count(); ++i) {
        // A hidden column has no width to fit and is not meant to be seen.
        if (cabecalho->isSectionHidden(i))
            continue;
        // The position is relative to the viewport and turns negative when the grid is scrolled.
        // In a viewport 600 wide, a column at 520 with width 80 ends at 600 and fits; with width
        // 81 it is cut.
        const int fim = cabecalho->sectionViewportPosition(i) + cabecalho->sectionSize(i);
        if (cabecalho->sectionViewportPosition(i) < 0 || fim > grade->viewport()->width())
            cortadas << grade->model()->headerData(i, Qt::Horizontal).toString();
    }
    return cortadas;
}

// The fields below `raiz` laid out lower than they need, and the labels that cover one another.
QStringList camposEspremidos(QWidget* raiz)
{
    // Each failed check adds a line with the measured numbers, so that one run shows all the
    // faults of a window. Hidden widgets are left out.
    QStringList falhas;
    for (QLineEdit* e : raiz->findChildren<QLineEdit*>())
        if (e->isVisibleTo(raiz) && !qobject_cast<QComboBox*>(e->parentWidget())
            && e->height() < e->minimumSizeHint().height())
            falhas << QStringLiteral("%1: %2 < %3").arg(e->accessibleName()).arg(e->height()).arg(e->minimumSizeHint().height());
    const QList<QLabel*> rotulos = raiz->findChildren<QLabel*>();
    // Starting k at i + 1 compares each pair of labels once and keeps a label from being compared
    // with itself.
    for (int i = 0; i < rotulos.size(); ++i)
        for (int k = i + 1; k < rotulos.size(); ++k) {
            QLabel* a = rotulos.at(i);
            QLabel* b = rotulos.at(k);
            if (!a->isVisibleTo(raiz) || !b->isVisibleTo(raiz) || a->text().isEmpty() || b->text().isEmpty())
                continue;
            // Labels can have different parents, so both rectangles are mapped to `raiz` before
            // they are compared. Labels that merely touch do not intersect: one at y 0 with height
            // 20 ends at 19, and the next may start at 20.
            const QRect ra(a->mapTo(raiz, QPoint(0, 0)), a->size());
            const QRect rb(b->mapTo(raiz, QPoint(0, 0)), b->size());
            if (ra.intersects(rb))
                falhas << a->text() + QStringLiteral(" sobre ") + b->text();
        }
    // Every label and field lies inside the window, and the window inside its frame.
    for (QWidget* w : raiz->findChildren<QWidget*>())
        if ((qobject_cast<QLabel*>(w) || qobject_cast<QLineEdit*>(w)) && w->isVisibleTo(raiz)
            && !QRect(w->mapTo(raiz, QPoint(0, 0)), w->size()).intersects(raiz->rect()) == false
            && !raiz->rect().contains(QRect(w->mapTo(raiz, QPoint(0, 0)), w->size())))
            falhas << QStringLiteral("%1 \"%2\" fora da janela").arg(w->metaObject()->className(), w->accessibleName());
    // Applies to children in a frame. The window's geometry is in the frame's coordinates, as is
    // contentsRect, so the two bottoms can be compared directly.
    if (QWidget* moldura = raiz->parentWidget(); moldura && !raiz->isWindow()
        && raiz->geometry().bottom() > moldura->contentsRect().bottom())
        falhas << QStringLiteral("janela mais alta que a moldura: %1 > %2").arg(raiz->geometry().bottom()).arg(moldura->contentsRect().bottom());
    // Buttons that show a caption (the characteristics' page buttons among them) show it whole.
    for (QAbstractButton* b : raiz->findChildren<QAbstractButton*>()) {
        // The accelerator mark is not drawn, so it must not count in the width of the caption.
        const QString texto = b->text().remove(QLatin1Char('&'));
        if (auto* t = qobject_cast<QToolButton*>(b); t && t->toolButtonStyle() == Qt::ToolButtonIconOnly && !t->icon().isNull())
            continue; // a tool bar's button shows its icon; its text is its hint
        if (b->isVisibleTo(raiz) && !texto.isEmpty() && b->width() < b->fontMetrics().horizontalAdvance(texto))
            falhas << QStringLiteral("%1 cortado: %2 < %3").arg(texto).arg(b->width()).arg(b->fontMetrics().horizontalAdvance(texto));
    }
    return falhas;
}

// Adds a current development project with data to the base fixture, since grids without rows would
// tell little about widths. Its helper opens a window and waits until the size has settled, and
// the tests measure only after that.
class TamanhoJanelas : public JanelaPrincipal {
protected:
    void SetUp() override
    {
        // The base fixture must come first: it opens the base that the inserts below write to.
        JanelaPrincipal::SetUp();
        projetoAtual("FIN", "DES01", "DESENVOLVIMENTO", "A");
        // One description is long and one short, which gives the description column something real
        // to fit.
        for (const char* d : {"Contas a pagar a fornecedores do exterior", "Tabela de bancos"}) {
            Funcao f = NovaFuncao(NaturezaFuncao::Dados, "DESENVOLVIMENTO", "FIN", "DES01", "ALI");
            f.descricao = QString::fromUtf8(d);
            f.contagem = 2;
            f.itensDados = 25;
            SalvarFuncao(dm(), "DESENVOLVIMENTO", f, true);
        }
    }
    // The window the command opens in a main window of the screen's size, once it holds its opening size.
    TfFormPadrao* abrir(TfMain& w, C comando)
    {
        w.Executar(comando);
        // The cast gives null if the window is of another class. The callers assert on the result
        // before they use it.
        auto* janela = qobject_cast<TfFormPadrao*>(w.areaFilhas()->activeSubWindow()->widget());
        if (janela) {
            // The opening size is applied some time after the window is shown. qWaitFor keeps
            // events running until then, for at most 10 seconds; measuring sooner would read a
            // passing size.
            EXPECT_TRUE(QTest::qWaitFor([janela] { return janela->TamanhoInicialAplicado(); }, 10000));
        }
        QCoreApplication::processEvents();
        return janela;
    }
};

TEST_F(TamanhoJanelas, JanelasAbremMostrandoCamposEColunasEm1366x768)
{
    TfMain w;
    RegistrarJanelas(w);
    w.resize(1366, 768);
    w.show();
    for (C c : {C::FuncoesDados, C::FuncoesTransacao, C::EstimarCusto, C::DetalharFases, C::DetalharCustos,
                C::RegistrarProjeto, C::ContagemDetalhada, C::ItensInfluencia}) {
        TfFormPadrao* janela = abrir(w, c);
        ASSERT_NE(janela, nullptr) << int(c);
        const QString nome = janela->windowTitle();
        // Each window opens as the first one, when the strip of open windows appears and takes its height.
        EXPECT_TRUE(w.areaFilhas()->viewport()->rect().contains(janela->JanelaFilha()->geometry()))
            << nome.toStdString() << " opens outside the child area";
        // Grids that are hidden, have no model or have no columns are skipped, as there is nothing
        // in them to cut.
        for (QTableView* grade : janela->findChildren<QTableView*>())
            if (grade->isVisible() && grade->model() && grade->model()->columnCount() > 0) {
                EXPECT_TRUE(colunasCortadas(grade).isEmpty())
                    << nome.toStdString() << ": " << colunasCortadas(grade).join("|").toStdString();
            }
        EXPECT_TRUE(camposEspremidos(janela).isEmpty())
            << nome.toStdString() << ":\n" << camposEspremidos(janela).join("\n").toStdString();
        // The window is closed and deleted before the next one opens, so each finds the child area
        // as the first did.
        w.FecharJanelasFilhas();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// A window is sized to fit the child area as it opens; the strip of open windows must not then take height from it.
TEST_F(TamanhoJanelas, AreaDasJanelasNaoEncolheQuandoAPrimeiraAbre)
{
    TfMain w;
    RegistrarJanelas(w);
    w.resize(1366, 768);
    w.show();
    QCoreApplication::processEvents();
    // The height is taken before any child exists, when the strip has no tabs. The check after
    // opening expects the very same number.
    const int altura = w.areaFilhas()->viewport()->height();
    ASSERT_NE(abrir(w, C::ItensInfluencia), nullptr);
    QCoreApplication::processEvents();
    EXPECT_EQ(w.areaFilhas()->viewport()->height(), altura);
    w.FecharJanelasFilhas();
}

TEST_F(TamanhoJanelas, DetalhesAbremComALista)
{
    TfMain w;
    RegistrarJanelas(w);
    w.resize(1366, 768);
    w.show();
    for (C c : {C::DetalharFases, C::DetalharCustos}) {
        TfFormPadrao* janela = abrir(w, c);
        ASSERT_NE(janela, nullptr);
        auto* lista = janela->findChild<QTableView*>("grdLista");
        ASSERT_NE(lista, nullptr);
        EXPECT_TRUE(lista->isVisible()) << janela->windowTitle().toStdString();
        // The controls for editing a row stay hidden while the window shows its list; a window
        // that opened in editing would show them.
        for (const char* oculto : {"lblOperacao", "btnConfirmar", "btnRetornar"})
            EXPECT_FALSE(janela->findChild<QWidget*>(oculto)->isVisible()) << janela->windowTitle().toStdString() << " " << oculto;
        for (QLineEdit* e : janela->findChildren<QLineEdit*>())
            if (e->isVisible()) {
                // A field's geometry is relative to its parent, so it is moved by the parent's
                // position in the window. The list is mapped the same way, and the two can then be
                // compared.
                EXPECT_FALSE(e->geometry().translated(e->parentWidget()->mapTo(janela, QPoint(0, 0)))
                                 .intersects(QRect(lista->mapTo(janela, QPoint(0, 0)), lista->size())))
                    << janela->windowTitle().toStdString() << ": " << e->accessibleName().toStdString() << " over the list";
            }
    }
    w.FecharJanelasFilhas();
}

TEST_F(TamanhoJanelas, PerfilSalvoPrevalece)
{
    PosicaoJanela p;
    p.salva = true;
    p.retangulo = QRect(10, 20, 640, 420);
    // The position is stored under the window's object name before the window is opened, as an
    // earlier session would have left it.
    ASSERT_TRUE(GravarPosicaoJanela(ArquivoPosicoes(), "fFuncaoTipoDadosDRegistrar", p));
    TfMain w;
    RegistrarJanelas(w);
    w.resize(1366, 768);
    w.show();
    TfFormPadrao* janela = abrir(w, C::FuncoesDados);
    ASSERT_NE(janela, nullptr);
    // The exact rectangle of 640 by 420 at (10, 20) must come back. The sizing for a first opening
    // must not run over a saved position.
    EXPECT_EQ(janela->JanelaFilha()->geometry(), p.retangulo);
    w.FecharJanelasFilhas();
}

TEST_F(JanelaPrincipal, JanelaFechadaReabreNovaAntesDeSerLiberada)
{
    TfMain w;
    w.show();
    // The key "x" is used in all three calls; what changes is whether its window is open, closed
    // and awaiting deletion, or gone. QPointer shows when the first one is really deleted.
    QPointer<QWidget> primeira = w.AbrirJanelaFilha(QStringLiteral("x"), [] { return new QWidget; });
    w.FecharJanelasFilhas(); // the frame's delete is still pending
    // Opened while the first frame still exists, closed but not deleted. A search by key that
    // ignored this would show the dying window again, and it would vanish at the next turn of the
    // event loop.
    QPointer<QWidget> segunda = w.AbrirJanelaFilha(QStringLiteral("x"), [] { return new QWidget; });
    ASSERT_NE(segunda, nullptr);
    EXPECT_NE(segunda, primeira) << "a closed window is not shown again";
    // Deletes the first frame now. The second window must survive this and stay visible.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(primeira.isNull());
    ASSERT_FALSE(segunda.isNull());
    EXPECT_TRUE(segunda->isVisible());
    // Had the deletion removed the entry for "x", the factory would run and return another widget.
    // Getting the second window back shows that the entry now belongs to it.
    EXPECT_EQ(w.AbrirJanelaFilha(QStringLiteral("x"), [] { return new QWidget; }), segunda)
        << "the old frame's deletion leaves the new one registered";
    w.FecharJanelasFilhas();
}

} // namespace
