// The access windows and the main window's rules over real sign-ons, on both stores; two workstations on one
// database; no typed password left in clear anywhere.

#include "Acesso.h"
#include "ApoioJanelas.h"
#include "BackupBase.h"
#include "BaseDeTeste.h"
#include "Dialogos.h"
#include "ObservadorMensagens.h"
#include "DireitosReadme.h"
#include "EstruturaBase.h"
#include "Global.h"
#include "Ini.h"
#include "ModuloDados.h"
#include "MostrarAcesso.h"
#include "RegistroJanelas.h"
#include "Senha.h"
#include "ServidorPostgres.h"
#include "SessaoAcesso.h"
#include "TabelasAcesso.h"
#include "TfAcesso.h"
#include "TfCriarNivelSeguranca.h"
#include "SelecaoProjeto.h"
#include "TfGrupoRegistrar.h"
#include "TfMain.h"
#include "TfUsuarioRegistrar.h"
#include "TfUsuariosAtividade.h"
#include "Usuario.h"
#include "UsuariosServidor.h"

#include <QSqlQuery>
#include <QSqlRecord>

#include "Utilitarios.h"

#include <QAction>
#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QCoreApplication>
#include <QPlainTextEdit>
#include <QTimer>
#include <QComboBox>
#include <QDirIterator>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProcess>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {
using C = Comando;

// Every password typed anywhere in these tests: none may be left in clear in a file or a table.
const QStringList SenhasDigitadas{"Tec#2024", "Ger#2024", "Lid#2024", "Ana#2024", "Nov#2024", "Mud#2024",
                                  "Err#0001", "Usr#2024", "Alt#2024"};

// One sign-on typed into the real dialog: code, password, and whether Entrar is pressed at the end.
struct Digitacao {
    // Both are kept as text because they go straight into the dialog's line edits; a test that
    // needs the code as a number for a query converts it itself, as "6" becomes 6 in the cancelled
    // sign-on test.
    QString codigo, senha;
};

// Fixture that puts a small set of users, one project and its groups in the store, then lets a
// test queue what is typed before the sign-on dialog appears. A test fills digitacoes_ and
// entrar_, calls something that asks for a sign-on, and the function installed in SetUp plays the
// queue into a real TfAcesso. What the program says is gathered in mensagens_.
class JanelasAcesso : public TesteBase {
protected:
    // The order matters: the store is opened first, the access tables exist before the marker and
    // the users go in, and the settings are written before CarregarConfiguracao loads them. The
    // globals are reset last, over whatever the load left.
    void SetUp() override
    {
        TesteBase::SetUp();
        // A skip raised in the base SetUp ends only that function, so it has to be looked at again
        // here; without this return the lines below would use a store that was not opened.
        if (IsSkipped())
            return;
        // Messages are kept in the order they come, so tests can compare the whole list or just
        // its last entry. The function holds this, which is why TearDown has to take it out again.
        DefinirObservadorMensagens([this](TipoMensagem, const QString& m) {
            mensagens_ << m;
            return true;
        });
        PrepararTabelasAcesso(dm());
        // The marker is a row of LOGON that turns the access control on. Tests that count that
        // table straight must add it: one station registered gives a count of 2, while the
        // sessions window lists 1.
        InserirMarcadorSeguranca(dm());
        // The four users cover the cases the tests need: 1 is Técnico, while 2, 3 and 4 are all
        // Gerência. Users 3 and 4 share a level so that a difference between them can come only
        // from their project role.
        usuario(1, "Tina Técnica", "Técnico", "Tec#2024");
        usuario(2, "Gino Gerente", "Gerência", "Ger#2024");
        usuario(3, "Lia Líder", "Gerência", "Lid#2024");
        usuario(4, "Ana Analista", "Gerência", "Ana#2024");
        dm().InserirLinha("APLICATI", {"APP", "Aplicação", "Maria", QVariant(), QVariant(), QDate(2026, 1, 2)});
        dm().InserirLinha("PROJETO", {"APP", "P1", "Projeto 1", "DESENVOLVIMENTO", QDate(2026, 1, 2), QVariant(), "A"});
        // Users 2 and 3 lead project P1 and user 4 is an analyst there. User 1 is left out on
        // purpose of this table: one test depends on a user without a group, and another adds the
        // row it needs.
        dm().InserirLinha("GRUPO", {"APP", "P1", 2, "Liderança"});
        dm().InserirLinha("GRUPO", {"APP", "P1", 3, "Liderança"});
        dm().InserirLinha("GRUPO", {"APP", "P1", 4, "Análise"});
        GravarIni(uGlobal.ArquivoIni, "CurrentProject", "Aplicativo", "APP");
        GravarIni(uGlobal.ArquivoIni, "CurrentProject", "Projeto", "P1");
        GravarIni(uGlobal.ArquivoIni, "CurrentProject", "Categoria", "DESENVOLVIMENTO");
        CarregarConfiguracao();
        // A start: every run begins as the supervisor code with no name until someone signs on.
        uGlobal.UsuarioAtual = "0";
        // uGlobal outlives a single test, so the name, level, security state and access signal
        // left by the previous test are cleared here; otherwise a test could pass on someone
        // else's sign-on.
        uGlobal.NomeUsuarioAtual.clear();
        uGlobal.NivelAcessoAtual.clear();
        uGlobal.EstadoSeguranca = Seguranca::Vazio;
        uGlobal.SinalAcesso = false;
        // The sign-on dialog is the real one, shown without its modal loop and typed into.
        DefinirMostrarAcesso([this](TfdmApf& dm, QWidget* pai) {
            TfAcesso d(dm, pai);
            d.show();
            // SairDaSenha is called by hand because setting the text does not move the focus out
            // of the password field. The loop stops as soon as the dialog has closed itself, so
            // nothing is typed into a window that is gone.
            for (const Digitacao& t : digitacoes_) {
                if (!d.isVisible())
                    break;
                d.CampoCodigo()->setText(t.codigo);
                d.CampoSenha()->setText(t.senha);
                d.SairDaSenha();
            }
            // The queue is emptied after one dialog. A test that expects another sign-on has to
            // fill it again, or that dialog gets no typing at all.
            digitacoes_.clear();
            // Entrar is pressed unless the test asked for a cancel. If the dialog is still open
            // after that, because the sign-on was not accepted, Cancelar closes it, so the
            // function does not return with the dialog left on screen.
            if (d.isVisible()) {
                if (entrar_)
                    d.findChild<QPushButton*>("btnEntrar")->click();
                if (d.isVisible())
                    d.findChild<QPushButton*>("btnCancelar")->click();
            }
            // A cancel holds for one dialog only; the next one presses Entrar again unless the
            // test sets the field to false once more, as the loop over two cancelled users does.
            entrar_ = true;
            // The count is taken here, between the closing of the dialog and the return to the
            // caller, because a failed start goes on to remove this computer's row. After the
            // return the test would find 0 and could not tell that the row had existed.
            linhasDesteComputador_ = contar("SELECT COUNT(*) FROM LOGON WHERE COMPUTER_NAME = ?", {NomeSessao()});
        });
    }
    // Both functions installed in SetUp hold a pointer to this fixture object, which is destroyed
    // after the test. They are replaced by empty ones so that a later message or sign-on does not
    // call into it.
    void TearDown() override
    {
        DefinirMostrarAcesso({});
        DefinirObservadorMensagens({});
    }

    // Inserts a user the way the store keeps one: GerarDigesto turns the password into a digest
    // and a salt, and only these two are written. The values go in by position, so their order
    // must follow the table's columns; the last one, the connection mark, starts empty. Pass "I"
    // as status for an inactive user.
    void usuario(int codigo, const char* nome, const char* acesso, const QString& senha, const char* status = "A")
    {
        const DigestoSenha d = GerarDigesto(senha);
        dm().InserirLinha("USUARIO", {codigo, QString::fromUtf8(nome), d.senha, d.chave, QString::fromUtf8(acesso),
                                      QString::fromLatin1(status), QVariant()});
    }
    // Reads one value and gives it as a number. Text that is not a number, empty text included,
    // comes back as 0, so an expected 0 is best paired with a check that shows the row existed
    // before.
    int contar(const QString& sql, const QVariantList& v = {})
    {
        QString n;
        dm().ConsultarValor(sql, n, v);
        return n.toInt();
    }
    /// A main window whose start signed the user on through the dialog; false when the start ended the program.
    bool iniciar(TfMain& w, const QString& codigo, const QString& senha)
    {
        // The windows are registered before the sign-on so that a later Executar on this main
        // window has something to open. The typing queue is replaced, not extended, which drops
        // anything an earlier step left in it.
        RegistrarJanelas(w);
        digitacoes_ = {{codigo, senha}};
        return SolicitarAcessoNaAbertura(w);
    }
    /// True when the command opened a child window.
    bool abre(TfMain& w, C c)
    {
        // Child windows left from an earlier command are closed and the events processed before
        // counting, because a window still waiting to be removed would spoil the comparison. With
        // 0 windows before and 1 after, the command opened something. The same cleaning at the end
        // lets calls follow each other in a loop.
        w.FecharJanelasFilhas();
        QCoreApplication::processEvents();
        const qsizetype antes = w.areaFilhas()->subWindowList().size();
        w.Executar(c);
        const bool abriu = w.areaFilhas()->subWindowList().size() > antes;
        w.FecharJanelasFilhas();
        QCoreApplication::processEvents();
        return abriu;
    }

    // Sign-ons waiting to be typed into the next dialog, in order; three entries stand for three
    // attempts in the same dialog.
    QList<Digitacao> digitacoes_;
    // False makes the next dialog end with Cancelar instead of Entrar; it goes back to true by
    // itself afterwards.
    bool entrar_ = true;
    int linhasDesteComputador_ = -1; ///< this computer's logon rows right after the last dialog closed
    // Texts given to the message observer since SetUp, or since the test last cleared the list.
    // Tests that compare the whole list clear it first when earlier steps may have added to it.
    QStringList mensagens_;
};

TEST_P(JanelasAcesso, TecnicoNaoAbreOQueONivelFecha)
{
    // The user gets a role in the project so that what stays closed below is closed by the level
    // Técnico and not by the lack of a project.
    dm().InserirLinha("GRUPO", {"APP", "P1", 1, "Análise"});
    TfMain w;
    ASSERT_TRUE(iniciar(w, "1", "Tec#2024")) << mensagens_.join("|").toStdString();
    EXPECT_EQ(uGlobal.NomeUsuarioAtual, "Tina Técnica");
    // Each command is tried in two ways. A disabled action stops the menu, but Executar can be
    // called without it, so the command itself must also open nothing.
    for (C c : {C::RegistrarAplicacao, C::RegistrarProjeto, C::RegistrarFase, C::RegistrarUsuario, C::RegistrarGrupo}) {
        EXPECT_FALSE(w.acao(c)->isEnabled()) << int(c);
        EXPECT_FALSE(abre(w, c)) << "a Técnico opened command " << int(c);
    }
    for (C c : {C::RegistrarRecurso, C::RegistrarEquipe, C::RegistrarParametros, C::EstimarCusto, C::DetalharFases,
                C::DetalharCustos, C::Suspender, C::Reativar, C::Finalizar, C::IndexarTabelas, C::VerificarBase,
                C::DesativarSeguranca, C::AtivarSeguranca})
        EXPECT_FALSE(w.acao(c)->isEnabled()) << int(c);
    EXPECT_FALSE(w.itemLateralHabilitado(0, 0));
    EXPECT_TRUE(w.acao(C::NovoAcesso)->isEnabled());
    EXPECT_TRUE(w.acao(C::RegistrarAmbiente)->isEnabled());
    // The deactivation refuses a non-supervisor even when reached directly.
    w.Executar(C::DesativarSeguranca);
    EXPECT_TRUE(NivelSegurancaAtivo(dm()));
}

// User 2 has the level Gerência and leads the project, so both the level and the role allow as
// much as they can short of the supervisor. What is still closed below belongs to the supervisor
// alone.
TEST_P(JanelasAcesso, GerenciaFazTudoMenosFasesUsuariosEGrupos)
{
    TfMain w;
    ASSERT_TRUE(iniciar(w, "2", "Ger#2024"));
    EXPECT_EQ(uGlobal.PapelAtual, "Liderança");
    EXPECT_TRUE(abre(w, C::RegistrarAplicacao));
    EXPECT_TRUE(abre(w, C::RegistrarProjeto));
    for (C c : {C::RegistrarRecurso, C::RegistrarEquipe, C::RegistrarParametros, C::EstimarCusto, C::DetalharFases,
                C::DetalharCustos, C::Suspender, C::Reativar, C::Finalizar})
        EXPECT_TRUE(w.acao(c)->isEnabled()) << int(c);
    for (C c : {C::RegistrarFase, C::RegistrarUsuario, C::RegistrarGrupo}) {
        EXPECT_FALSE(w.acao(c)->isEnabled()) << int(c);
        EXPECT_FALSE(abre(w, c)) << int(c);
    }
    EXPECT_FALSE(w.acao(C::IndexarTabelas)->isEnabled()) << "maintenance is the supervisor's";
}

// Signs on users 4 and 3, both Gerência, on the same project. The first has the role Análise and
// the second Liderança, so the different outcome for Finalizar comes from the role. The first
// window lives in its own block so that it is destroyed before the second sign-on.
TEST_P(JanelasAcesso, AnaliseNaoFinalizaELiderancaFinaliza)
{
    {
        TfMain w;
        ASSERT_TRUE(iniciar(w, "4", "Ana#2024"));
        EXPECT_EQ(uGlobal.PapelAtual, "Análise");
        EXPECT_FALSE(w.acao(C::Finalizar)->isEnabled());
        EXPECT_TRUE(w.acao(C::Suspender)->isEnabled());
        int ciclos = 0;
        // A counter stands in for the life cycle window. Finalizar is run directly, past its
        // disabled action, and the count must stay at 0.
        w.DefinirJanelaCicloVida([&](Comando) { ++ciclos; });
        w.Executar(C::Finalizar);
        EXPECT_EQ(ciclos, 0) << "Análise finalized";
    }
    // The first sign-on changed the globals, so the signal is lowered and the settings are loaded
    // again before the second start, which then begins like a fresh one.
    uGlobal.SinalAcesso = false;
    CarregarConfiguracao();
    TfMain w;
    ASSERT_TRUE(iniciar(w, "3", "Lid#2024"));
    EXPECT_EQ(uGlobal.PapelAtual, "Liderança");
    EXPECT_TRUE(w.acao(C::Finalizar)->isEnabled());
    // The same counter reaches 1 here, which also shows that the 0 seen for the analyst came from
    // a refusal and not from a counter that was never connected.
    int ciclos = 0;
    w.DefinirJanelaCicloVida([&](Comando) { ++ciclos; });
    w.Executar(C::Finalizar);
    EXPECT_EQ(ciclos, 1);
}

// The settings name application APP and project P1, but user 1 has no group row there, so the
// start has to drop that project. It is checked in memory, in the settings file and in the title,
// where the empty parts leave just the two slashes.
TEST_P(JanelasAcesso, SemGrupoComecaSemProjeto)
{
    TfMain w;
    ASSERT_TRUE(iniciar(w, "1", "Tec#2024"));
    EXPECT_TRUE(uGlobal.AplicacaoAtual.isEmpty());
    EXPECT_TRUE(uGlobal.ProjetoAtual.isEmpty());
    EXPECT_TRUE(LerIni(uGlobal.ArquivoIni, "CurrentProject", "Projeto").isEmpty()) << "the settings were saved";
    EXPECT_EQ(w.windowTitle(), "Medirix - [//]");
}

// Three wrong passwords in one dialog: the first two give the usual refusal and the third gives
// the limit message in its place. The start must then return false, with the current user still at
// code 0.
TEST_P(JanelasAcesso, SenhaErradaTresVezesEsgotaOLimite)
{
    TfMain w;
    RegistrarJanelas(w);
    digitacoes_ = {{"1", "Err#0001"}, {"1", "Err#0001"}, {"1", "Err#0001"}};
    EXPECT_FALSE(SolicitarAcessoNaAbertura(w));
    EXPECT_EQ(mensagens_, (QStringList{"Usuário não registrado!", "Usuário não registrado!", "Limite esgotado!"}));
    EXPECT_EQ(uGlobal.UsuarioAtual, "0");
    EXPECT_EQ(linhasDesteComputador_, 1) << "closing the dialog registers the computer";
    EXPECT_EQ(contar("SELECT COUNT(*) FROM LOGON WHERE COMPUTER_NAME = ?", {NomeSessao()}), 0)
        << "the program ends through the close path, which removes the row";

    // A valid code with a wrong password, then the dialog closed: nobody is signed on and the program ends.
    mensagens_.clear();
    // The failed start left its own security state behind. It goes back to Vazio so that the
    // second start works the state out again.
    uGlobal.EstadoSeguranca = Seguranca::Vazio;
    entrar_ = false;
    digitacoes_ = {{"2", "Err#0001"}};
    EXPECT_FALSE(SolicitarAcessoNaAbertura(w));
    ASSERT_FALSE(mensagens_.isEmpty());
    EXPECT_EQ(mensagens_.last(), "Acesso não autorizado!");
    EXPECT_EQ(uGlobal.UsuarioAtual, "0");
}

// Drives its own TfAcesso instead of the fixture's function, since that one has no step for
// btnTrocarSenha. The digest stored before the change is kept for comparison with the one stored
// afterwards.
TEST_P(JanelasAcesso, TrocaDeSenhaDoSupervisorDuraPeloProprioAcesso)
{
    const QString inicial = SenhaInicialSupervisor();
    TfdmApf& base = dm();
    QString digesto;
    base.ConsultarValor("SELECT SENHA FROM USUARIO WHERE CO_USUARIO = ?", digesto, {0});
    {
        TfAcesso d(base);
        d.show();
        d.CampoCodigo()->setText("0");
        d.CampoSenha()->setText(inicial);
        // This first check, with the old password, is what enables btnTrocarSenha. Pressing the
        // button empties the field, and the next SairDaSenha takes the text found there as the new
        // password instead of checking it.
        d.SairDaSenha();
        ASSERT_TRUE(d.findChild<QPushButton*>("btnTrocarSenha")->isEnabled());
        d.findChild<QPushButton*>("btnTrocarSenha")->click();
        EXPECT_TRUE(d.CampoSenha()->text().isEmpty());
        d.CampoSenha()->setText("Mud#2024");
        d.SairDaSenha();
        d.findChild<QPushButton*>("btnEntrar")->click();
    }
    EXPECT_EQ(mensagens_, (QStringList{"Forneça a nova senha!", "Senha alterada!"}));
    EXPECT_TRUE(uGlobal.SinalAcesso);
    QString depois;
    base.ConsultarValor("SELECT SENHA FROM USUARIO WHERE CO_USUARIO = ?", depois, {0});
    EXPECT_NE(depois, digesto);
    // The tables are prepared again, as a new start of the program would do. The preparation must
    // leave an existing supervisor row alone; if it wrote the initial password back, both checks
    // below would turn round.
    PrepararTabelasAcesso(base);
    auto q = base.AbrirConsulta("SELECT SENHA, CHAVE FROM USUARIO WHERE CO_USUARIO = ?", {0});
    ASSERT_TRUE(q->next());
    EXPECT_FALSE(SenhaConfere(inicial, q->value(0).toString(), q->value(1).toString()));
    EXPECT_TRUE(SenhaConfere("Mud#2024", q->value(0).toString(), q->value(1).toString())) << "kept at the next start";
}

// Another "Supervisão" user may register users but never changes row 0: not its password, level or status.
TEST_P(JanelasAcesso, OutroSupervisaoNaoTomaAContaDoSupervisor)
{
    // The initial password is kept to prove at the end that the supervisor can still sign on with
    // it after another user's attempts on the row.
    const QString inicial = SenhaInicialSupervisor();
    usuario(5, "Sara Supervisora", "Supervisão", "Usr#2024");
    TfMain w;
    ASSERT_TRUE(iniciar(w, "5", "Usr#2024"));
    ASSERT_TRUE(w.acao(C::RegistrarUsuario)->isEnabled());
    QString digesto;
    dm().ConsultarValor("SELECT SENHA FROM USUARIO WHERE CO_USUARIO = ?", digesto, {0});
    auto* j = new TfUsuarioRegistrar;
    Ativar(j);
    int linha0 = -1;
    // The row is looked up by user code, as the position of the supervisor in the list depends on
    // how the list is ordered.
    for (int i = 0; i < j->Conjunto()->rowCount(); ++i)
        if (j->Conjunto()->valor(i, "CO_USUARIO").toString() == "0")
            linha0 = i;
    ASSERT_GE(linha0, 0);
    j->DefinirLinhaAtual(linha0);
    // Clears what the sign-on may have said, so that the comparison below sees only the refusal.
    mensagens_.clear();
    Teclar(j, Qt::Key_F3);
    EXPECT_EQ(mensagens_, QStringList{TfUsuarioRegistrar::RecusaAlterarSupervisor});
    EXPECT_FALSE(j->EmEdicao());
    // The fields are filled by code although the window refused to enter edit mode, and F5
    // follows. The save must be held back too, not only the F3 that normally comes before it.
    j->findChild<QLineEdit*>("edtSenha")->setText("Alt#2024");
    j->findChild<QLineEdit*>("edtSituacao")->setText("I");
    Teclar(j, Qt::Key_F5);
    j->Fechar();
    w.close();

    // Reads the row only after the tables are prepared as at a new start, so the result also
    // covers what that step does. An equal digest shows that nothing was written, and the two
    // password checks show what it means for signing on.
    PrepararTabelasAcesso(dm());
    auto q = dm().AbrirConsulta("SELECT SENHA, CHAVE, ACESSO, STATUS FROM USUARIO WHERE CO_USUARIO = ?", {0});
    ASSERT_TRUE(q->next());
    EXPECT_EQ(q->value(0).toString(), digesto);
    EXPECT_TRUE(SenhaConfere(inicial, q->value(0).toString(), q->value(1).toString())) << "the supervisor still signs on";
    EXPECT_FALSE(SenhaConfere("Alt#2024", q->value(0).toString(), q->value(1).toString()));
    EXPECT_EQ(q->value(2).toString(), "Supervisão");
    EXPECT_EQ(q->value(3).toString(), "A");
}

// Novo Acesso -> Cancelar: the previous user, level and role stay exactly as they were, whoever was typed (an
// inactive "Supervisão" user included); the one typed is not left marked as connected.
TEST_P(JanelasAcesso, NovoAcessoCanceladoMantemOUsuarioAnterior)
{
    // An inactive user with the highest level: if the level were taken over before the status is
    // looked at, the cancelled dialog would leave a technician with the supervisor's commands.
    usuario(6, "Ivo Inativo", "Supervisão", "Usr#2024", "I");
    TfMain w;
    ASSERT_TRUE(iniciar(w, "1", "Tec#2024"));
    ASSERT_FALSE(w.acao(C::RegistrarUsuario)->isEnabled());
    // Two users are typed and cancelled in turn. A trace of user 6 would open RegistrarUsuario,
    // and a trace of user 2 would open RegistrarProjeto, so the two actions checked below catch
    // one case each.
    for (const Digitacao& d : {Digitacao{"6", "Usr#2024"}, Digitacao{"2", "Ger#2024"}}) {
        digitacoes_ = {d};
        entrar_ = false;
        w.Executar(C::NovoAcesso);
        EXPECT_EQ(uGlobal.UsuarioAtual, "1") << d.codigo.toStdString();
        EXPECT_EQ(uGlobal.NomeUsuarioAtual, "Tina Técnica");
        EXPECT_EQ(uGlobal.NivelAcessoAtual, "Técnico");
        EXPECT_EQ(uGlobal.StatusUsuarioAtual, "A");
        EXPECT_FALSE(w.acao(C::RegistrarUsuario)->isEnabled());
        EXPECT_FALSE(w.acao(C::RegistrarProjeto)->isEnabled());
        EXPECT_FALSE(abre(w, C::RegistrarUsuario));
        // Starts as "x" so that an empty text afterwards proves that the query delivered an empty
        // mark. Had it started empty, a query that found nothing would look like a success.
        QString conexao = "x";
        dm().ConsultarValor("SELECT CONEXAO FROM USUARIO WHERE CO_USUARIO = ?", conexao, {d.codigo.toInt()});
        EXPECT_TRUE(conexao.isEmpty()) << "the cancelled user is not left connected";
        dm().ConsultarValor("SELECT CONEXAO FROM USUARIO WHERE CO_USUARIO = ?", conexao, {1});
        EXPECT_FALSE(conexao.isEmpty()) << "the previous user stays signed on";
        EXPECT_EQ(contar("SELECT COUNT(*) FROM LOGON WHERE NO_USUARIO = ?", {"Tina Técnica"}), 1);
    }
    w.close();
}

// The change goes from Gerência to Técnico, so an action that was open must close without a new
// main window. The connection mark of user 2 is then read from the store, again starting from "x"
// to tell an empty mark from no answer.
TEST_P(JanelasAcesso, NovoAcessoTrocaOUsuarioESaiDoAnterior)
{
    TfMain w;
    ASSERT_TRUE(iniciar(w, "2", "Ger#2024"));
    EXPECT_TRUE(w.acao(C::RegistrarProjeto)->isEnabled());
    digitacoes_ = {{"1", "Tec#2024"}};
    w.Executar(C::NovoAcesso);
    EXPECT_EQ(uGlobal.UsuarioAtual, "1");
    EXPECT_FALSE(w.acao(C::RegistrarProjeto)->isEnabled());
    QString conexao = "x";
    dm().ConsultarValor("SELECT CONEXAO FROM USUARIO WHERE CO_USUARIO = ?", conexao, {2});
    EXPECT_TRUE(conexao.isEmpty()) << "the previous user was signed off";
    EXPECT_EQ(contar("SELECT COUNT(*) FROM LOGON WHERE COMPUTER_NAME = ? AND NO_USUARIO = ?",
                     {NomeSessao(), "Tina Técnica"}),
              1)
        << "one row per computer, with the latest user";
}

TEST_P(JanelasAcesso, UsuarioEliminadoLevaSeusGrupos)
{
    // The supervisor is set directly in the globals; this test is about the register window and
    // does without a sign-on.
    uGlobal.UsuarioAtual = "0";
    auto* j = new TfUsuarioRegistrar;
    Ativar(j);
    // Answers the confirmation boxes with the buttons queued in proximas, in order. It has to
    // exist before a key that raises a question is pressed, or the test would wait for a person.
    RespostaCaixas caixas;
    // Finds the row of a user code in the current list, or -1. It is called again before each use,
    // because including, deleting or saving can move rows and an old index would then point to
    // another user.
    const auto linhaDe = [j](const QString& codigo) {
        for (int i = 0; i < j->Conjunto()->rowCount(); ++i)
            if (j->Conjunto()->valor(i, "CO_USUARIO").toString() == codigo)
                return i;
        return -1;
    };
    // The columns must exist before asking whether they are hidden, since the question means
    // nothing for an index of -1. The messages are printed because a list that failed to load
    // shows up here first.
    ASSERT_GE(j->Conjunto()->indiceColuna("SENHA"), 0) << j->Conjunto()->rowCount() << " " << mensagens_.join("|").toStdString();
    ASSERT_GE(j->Conjunto()->indiceColuna("CHAVE"), 0);
    EXPECT_TRUE(j->Grade()->isColumnHidden(j->Conjunto()->indiceColuna("SENHA")));
    EXPECT_TRUE(j->Grade()->isColumnHidden(j->Conjunto()->indiceColuna("CHAVE")));

    j->DefinirLinhaAtual(linhaDe("0"));
    Teclar(j, Qt::Key_F4);
    EXPECT_EQ(mensagens_, QStringList{"Usuário \"Supervisor\" não pode ser excluído!"});
    EXPECT_EQ(contar("SELECT COUNT(*) FROM USUARIO WHERE CO_USUARIO = 0"), 1);

    // User 4 goes away together with his group row, so the three groups of SetUp become 2. No
    // group is deleted by hand; the window has to do both.
    j->DefinirLinhaAtual(linhaDe("4"));
    caixas.proximas({QMessageBox::Yes});
    Teclar(j, Qt::Key_F4);
    EXPECT_EQ(contar("SELECT COUNT(*) FROM USUARIO WHERE CO_USUARIO = 4"), 0);
    EXPECT_EQ(contar("SELECT COUNT(*) FROM GRUPO WHERE CO_USUARIO = 4"), 0);
    EXPECT_EQ(contar("SELECT COUNT(*) FROM GRUPO"), 2) << "the other users' groups stay";

    // Including: status typed in lower case is stored upper case; a status other than A/I is refused.
    mensagens_.clear();
    // The status "x" is refused and the window stays in edit mode with the other fields as typed,
    // so the test corrects only the status and presses F5 again. Entry 2 of cbxAcesso is Técnico,
    // as the stored row confirms.
    Teclar(j, Qt::Key_F2);
    j->findChild<QLineEdit*>("edtCodigo")->setText("9");
    j->findChild<QLineEdit*>("edtNome")->setText("Novo Usuário");
    j->findChild<QComboBox*>("cbxAcesso")->setCurrentIndex(2);
    j->findChild<QLineEdit*>("edtSenha")->setText("Usr#2024");
    j->findChild<QLineEdit*>("edtSituacao")->setText("x");
    Teclar(j, Qt::Key_F5);
    EXPECT_EQ(mensagens_, QStringList{"Valor inválido para o campo!"});
    EXPECT_TRUE(j->EmEdicao());
    j->findChild<QLineEdit*>("edtSituacao")->setText("a");
    Teclar(j, Qt::Key_F5);
    EXPECT_FALSE(j->EmEdicao());
    TUsuario u(dm());
    u.DefinirCodigo("9");
    ASSERT_TRUE(u.Ler());
    EXPECT_EQ(u.Status(), "A");
    EXPECT_EQ(u.Acesso(), "Técnico");
    EXPECT_TRUE(u.SenhaConfere("Usr#2024"));
    // Kept to compare with the salt after the password change: a new password must come with a new
    // salt, so the two have to differ.
    const QString chave = u.Chave();

    // Altering without a password keeps it; typing one replaces it with a new salt.
    j->DefinirLinhaAtual(linhaDe("9"));
    Teclar(j, Qt::Key_F3);
    j->findChild<QLineEdit*>("edtNome")->setText("Nome Novo");
    Teclar(j, Qt::Key_F5);
    ASSERT_TRUE(u.Ler());
    EXPECT_EQ(u.Nome(), "Nome Novo");
    EXPECT_TRUE(u.SenhaConfere("Usr#2024"));
    j->DefinirLinhaAtual(linhaDe("9"));
    Teclar(j, Qt::Key_F3);
    j->findChild<QLineEdit*>("edtSenha")->setText("Alt#2024");
    Teclar(j, Qt::Key_F5);
    ASSERT_TRUE(u.Ler());
    EXPECT_TRUE(u.SenhaConfere("Alt#2024"));
    EXPECT_NE(u.Chave(), chave);
    j->Fechar();
}

// Digest and salt never show in the list of "Registrar Usuário", whatever the person does with it.
TEST_P(JanelasAcesso, DigestoESalNuncaAparecemNaGrade)
{
    uGlobal.UsuarioAtual = "0";
    auto* j = new TfUsuarioRegistrar;
    Ativar(j);
    RespostaCaixas caixas;
    // Faults are gathered instead of ending the test, so one run names every action after which a
    // column came into view.
    QStringList faltas;
    // Checks both columns after the action named in depois. A column that is missing from the set
    // counts as a fault too, since isColumnHidden could say nothing useful about it.
    const auto conferir = [&](const char* depois) {
        for (const char* coluna : {"SENHA", "CHAVE"}) {
            const int i = j->Conjunto()->indiceColuna(QLatin1String(coluna));
            if (i < 0 || !j->Grade()->isColumnHidden(i))
                faltas << QStringLiteral("%1 shown after %2").arg(QLatin1String(coluna), QLatin1String(depois));
        }
    };
    conferir("opening");
    j->SelecionarColuna(1, true);
    j->CaixaPesquisa()->setText("Ana");
    j->PesquisarTexto();
    conferir("a search");
    j->AtualizarDados();
    conferir("refreshing");
    j->Ordenar(true);
    conferir("ordering");
    // Showing every column is the most direct way to bring the two back. Another column is hidden
    // first, so that the command has something real to restore while it leaves these two out of
    // sight.
    j->SelecionarColuna(1, true);
    j->OcultarColunaPesquisa();
    j->ExibirTodasColunas();
    conferir("showing every column");
    // F2 followed by F6 enters and leaves edit mode without saving. The same pair is tried with F3
    // below, because leaving edit mode can set the grid up again.
    Teclar(j, Qt::Key_F2);
    Teclar(j, Qt::Key_F6);
    conferir("an inclusion cancelled");
    for (int i = 0; i < j->Conjunto()->rowCount(); ++i)
        if (j->Conjunto()->valor(i, "CO_USUARIO").toString() == "1")
            j->DefinirLinhaAtual(i);
    Teclar(j, Qt::Key_F3);
    j->findChild<QLineEdit*>("edtNome")->setText("Tina Revista");
    Teclar(j, Qt::Key_F5);
    conferir("a save");
    Teclar(j, Qt::Key_F3);
    Teclar(j, Qt::Key_F6);
    conferir("an edit cancelled");
    EXPECT_TRUE(faltas.isEmpty()) << faltas.join("\n").toStdString();
    j->Fechar();
}

TEST_P(JanelasAcesso, GrupoEscolheOProjetoPelaPesquisaPostaNoLugar)
{
    // The group window knows the project look-up only as the service the program puts in place.
    bool escolher = false;
    // Records which widget the look-up was given as parent, so the test can see that the group
    // window passes itself.
    QWidget* paiVisto = nullptr;
    // The function stands in for the project search and first reports that nothing was chosen. It
    // refers to local variables of this test, which is why it is taken out again in the last line,
    // before they go out of scope.
    DefinirSelecaoProjeto([&](QWidget* pai, QString& aplicativo, QString& projeto) {
        paiVisto = pai;
        if (!escolher)
            return false;
        aplicativo = QStringLiteral("APP");
        projeto = QStringLiteral("P1");
        return true;
    });
    auto* j = new TfGrupoRegistrar;
    Ativar(j);
    Teclar(j, Qt::Key_F2);
    auto* botao = j->findChild<QToolButton*>("btnPesquisarProjeto");
    ASSERT_NE(botao, nullptr);
    botao->click();
    EXPECT_EQ(paiVisto, j);
    EXPECT_EQ(j->findChild<QLineEdit*>("edtProjeto")->text(), "") << "nothing chosen, nothing set";
    escolher = true;
    botao->click();
    EXPECT_EQ(j->findChild<QLineEdit*>("edtProjeto")->text(), "P1");
    // The look-up filled in the application as well as the project; the check passes only if both
    // reached the window, since P1 is registered under APP.
    EXPECT_TRUE(j->ConferirProjeto());
    j->CancelarEdicao();
    j->Fechar();
    DefinirSelecaoProjeto({});
}

// Walks through the refusals of the group window one after the other: an unknown project, an
// unknown user, a role that is not on the list and a repeated key. After each, the window stays
// usable and the right value is accepted.
TEST_P(JanelasAcesso, GrupoComPapelInvalidoEProjetoInexistente)
{
    dm().InserirLinha("GRUPO", {"APP", "P9", 2, "Análise"}); // a row whose project is gone is not listed
    auto* j = new TfGrupoRegistrar;
    Ativar(j);
    // SetUp gives three groups and the line above adds a fourth, for P9; the list must show 3,
    // without that one.
    EXPECT_EQ(j->Conjunto()->rowCount(), 3);
    Teclar(j, Qt::Key_F2);
    j->findChild<QLineEdit*>("edtProjeto")->setText("P9");
    EXPECT_FALSE(j->ConferirProjeto());
    ASSERT_FALSE(mensagens_.isEmpty());
    EXPECT_EQ(mensagens_.last(), "Projeto não registrado");
    j->findChild<QLineEdit*>("edtUsuario")->setText("77");
    EXPECT_FALSE(j->ConferirUsuario());
    ASSERT_FALSE(mensagens_.isEmpty());
    EXPECT_EQ(mensagens_.last(), "Usuário não registrado");
    // A project is identified together with its application, so the application code is set before
    // P1 is checked.
    j->DefinirValorCampo("CO_APLICATIVO", "APP");
    j->findChild<QLineEdit*>("edtProjeto")->setText("P1");
    EXPECT_TRUE(j->ConferirProjeto());
    j->findChild<QLineEdit*>("edtUsuario")->setText("1");
    EXPECT_TRUE(j->ConferirUsuario());
    EXPECT_EQ(j->findChild<QLineEdit*>("edtNomeUsuario")->text(), "Tina Técnica");
    // cbxPapel accepts free text, so a role outside its list can be typed. The save refuses it and
    // the same edit goes on with a valid one, which brings the list from 3 rows to 4.
    j->findChild<QComboBox*>("cbxPapel")->setEditText("Chefia");
    Teclar(j, Qt::Key_F5);
    ASSERT_FALSE(mensagens_.isEmpty());
    EXPECT_EQ(mensagens_.last(), "Valor inválido para o campo!");
    j->findChild<QComboBox*>("cbxPapel")->setEditText("Análise");
    Teclar(j, Qt::Key_F5);
    EXPECT_FALSE(j->EmEdicao()) << mensagens_.join("|").toStdString();
    EXPECT_EQ(PapelUsuarioProjeto(dm(), "APP", "P1", "1"), "Análise");
    EXPECT_EQ(j->Conjunto()->rowCount(), 4);

    // A second role for the same user and project fails on the key and keeps the window in its mode.
    Teclar(j, Qt::Key_F2);
    // User 1 already has Análise in P1. The new row differs only in the role, which is not part of
    // the key, so the insertion is refused as a duplicate although the role itself is valid.
    j->DefinirValorCampo("CO_APLICATIVO", "APP");
    j->findChild<QLineEdit*>("edtProjeto")->setText("P1");
    j->findChild<QLineEdit*>("edtUsuario")->setText("1");
    j->findChild<QComboBox*>("cbxPapel")->setEditText("Liderança");
    Teclar(j, Qt::Key_F5);
    ASSERT_FALSE(mensagens_.isEmpty());
    EXPECT_EQ(mensagens_.last(), "Registro duplicado!");
    EXPECT_TRUE(j->EmEdicao());
    j->CancelarEdicao();
    EXPECT_FALSE(j->EmEdicao());
    RespostaCaixas caixas; // a close that still asks is answered, never left waiting
    j->Fechar();
}

// Uses a station that was registered but has no program behind it. LOGON then holds 2 rows, the
// marker and the station, and the window must show 1.
TEST_P(JanelasAcesso, SessoesSemMarcadorESoOSupervisorExclui)
{
    RegistrarLogon(dm(), "estacao-morta", "op");
    auto* j = new TfUsuariosAtividade;
    Ativar(j);
    ASSERT_EQ(j->Modelo()->rowCount(), 1) << "the marker is never listed";
    EXPECT_EQ(j->Modelo()->item(0, 0)->text(), "estacao-morta");
    EXPECT_EQ(j->Modelo()->headerData(3, Qt::Horizontal).toString(), "Usuário (Medirix)");

    // User 2 is set as the current one: the window must refuse before it asks anything, and both
    // rows must remain.
    uGlobal.UsuarioAtual = "2";
    j->Excluir();
    EXPECT_EQ(mensagens_, QStringList{"Somente o usuário Supervisor pode eliminar registros de logon!"});
    EXPECT_EQ(contar("SELECT COUNT(*) FROM LOGON"), 2);

    uGlobal.UsuarioAtual = "0";
    RespostaCaixas caixas;
    caixas.proximas({QMessageBox::Yes});
    j->Excluir();
    EXPECT_EQ(caixas.textos, QStringList{"Excluir estacao-morta?"});
    EXPECT_EQ(j->Modelo()->rowCount(), 0) << "empty until Atualizar";
    // One row is left in the table, the marker. The deletion must not touch it, because losing it
    // would switch the access control off for everyone.
    EXPECT_EQ(contar("SELECT COUNT(*) FROM LOGON"), 1);
    EXPECT_TRUE(NivelSegurancaAtivo(dm()));
    j->Atualizar();
    EXPECT_EQ(j->Modelo()->rowCount(), 0);
    j->Fechar();
}

// Off: no sign-on and every command open; activation shows the password once and asks for the sign-on at once;
// deactivation removes only the marker.
TEST_P(JanelasAcesso, AtivacaoPedeAcessoEDesativacaoSoTiraOMarcador)
{
    // SetUp turned the access control on; removing the marker gives the state of a database where
    // it was not activated yet.
    RemoverMarcadorSeguranca(dm());
    RegistrarLogon(dm(), "outra-estacao", "op");
    int dialogos = 0;
    // Replaces the fixture's function for this test, so that the dialogs can be counted: 0 at the
    // start, 1 after the first activation and 2 after the second. It does not empty the queue, and
    // it presses Entrar each time.
    const MostrarAcesso digitar = [&](TfdmApf& base, QWidget* pai) {
        ++dialogos;
        TfAcesso d(base, pai);
        d.show();
        for (const Digitacao& t : digitacoes_) {
            d.CampoCodigo()->setText(t.codigo);
            d.CampoSenha()->setText(t.senha);
            d.SairDaSenha();
        }
        d.findChild<QPushButton*>("btnEntrar")->click();
    };
    DefinirMostrarAcesso(digitar);
    TfMain w;
    RegistrarJanelas(w);
    ASSERT_TRUE(SolicitarAcessoNaAbertura(w));
    EXPECT_EQ(dialogos, 0) << "no sign-on without the marker";
    EXPECT_EQ(TextoSeguranca(uGlobal.EstadoSeguranca), "Liberar opções");
    // With security off too the running program has its row, which a restore elsewhere sees.
    EXPECT_EQ(contar("SELECT COUNT(*) FROM LOGON WHERE COMPUTER_NAME = ?", {NomeSessao()}), 1);
    EXPECT_TRUE(EstacoesConectadas(dm()).contains(NomeSessao()));
    // The two commands exclude each other: with the control off only the activation is offered.
    // Registering users stays closed in this state, while the phases, which a technician may not
    // open, are available.
    EXPECT_TRUE(w.acao(C::AtivarSeguranca)->isEnabled());
    EXPECT_FALSE(w.acao(C::DesativarSeguranca)->isEnabled());
    EXPECT_FALSE(w.acao(C::RegistrarUsuario)->isEnabled());
    EXPECT_TRUE(w.acao(C::RegistrarFase)->isEnabled());

    const QString inicial = SenhaInicialSupervisor();
    // Queued before the command runs, because the sign-on comes up inside Executar and there is no
    // moment in between to type.
    digitacoes_ = {{"0", inicial}};
    QString texto;
    // The activation window runs its own modal loop, so Executar does not return until it is
    // closed. The timer fires inside that loop and works the window from there.
    QTimer t;
    t.setInterval(20);
    QObject::connect(&t, &QTimer::timeout, [&] {
        // Until the activation window is the active modal one, the cast gives null and the next
        // tick, 20 ms later, tries again. The timer stops at the first match, before any click, so
        // the steps run once for each start.
        if (auto* j = qobject_cast<TfCriarNivelSeguranca*>(QApplication::activeModalWidget())) {
            t.stop();
            j->findChild<QPushButton*>("btnAtivar")->click();
            // The text is read after btnAtivar was pressed and before the window closes, the only
            // time at which it can be seen.
            texto = j->findChild<QPlainTextEdit*>()->toPlainText();
            EXPECT_FALSE(j->findChild<QPushButton*>("btnAtivar")->isEnabled());
            j->findChild<QPushButton*>("btnFechar")->click();
        }
    });
    t.start();
    w.Executar(C::AtivarSeguranca);
    EXPECT_EQ(texto, "Criado usuário padrão. Anote e use os seguintes dados na tela de acesso:\n\nCódigo: 0\nSenha: " + inicial);
    EXPECT_EQ(dialogos, 1) << "the sign-on comes up at once";
    EXPECT_TRUE(NivelSegurancaAtivo(dm()));
    EXPECT_EQ(uGlobal.NomeUsuarioAtual, "Supervisor");
    EXPECT_TRUE(uGlobal.AplicacaoAtual.isEmpty()) << "the activation empties the current project";
    EXPECT_TRUE(w.acao(C::RegistrarUsuario)->isEnabled());
    EXPECT_TRUE(w.acao(C::NovoAcesso)->isEnabled());
    EXPECT_TRUE(w.acao(C::DesativarSeguranca)->isEnabled());
    EXPECT_FALSE(w.acao(C::AtivarSeguranca)->isEnabled());
    EXPECT_TRUE(abre(w, C::RegistrarUsuario));

    RespostaCaixas caixas;
    caixas.proximas({QMessageBox::Yes});
    w.Executar(C::DesativarSeguranca);
    EXPECT_FALSE(NivelSegurancaAtivo(dm()));
    EXPECT_EQ(TextoSeguranca(uGlobal.EstadoSeguranca), "Liberar opções");
    // The row of the other station was put in at the start of the test; it is still there, so the
    // deactivation did not clear the whole table.
    EXPECT_EQ(contar("SELECT COUNT(*) FROM LOGON WHERE COMPUTER_NAME = ?", {"outra-estacao"}), 1);
    EXPECT_TRUE(w.acao(C::AtivarSeguranca)->isEnabled());

    // Once the supervisor changed his password, a new activation says so instead of showing one that fails.
    GravarSenhaSupervisor(dm(), "Mudei#0", MarcaConexaoHoje());
    digitacoes_ = {{"0", "Mudei#0"}};
    texto.clear();
    // The timer stopped itself during the first activation, so it is started again with the same
    // steps for the second.
    t.start();
    w.Executar(C::AtivarSeguranca);
    EXPECT_TRUE(texto.startsWith("A senha do Supervisor já foi alterada.")) << texto.toStdString();
    // The old password no longer works, so it must not appear anywhere in the text, not even next
    // to the notice that it was changed.
    EXPECT_FALSE(texto.contains(inicial)) << texto.toStdString();
    EXPECT_EQ(dialogos, 2);
    EXPECT_EQ(uGlobal.NomeUsuarioAtual, "Supervisor");
}

// Every enabled control a person can operate, below `raiz`, without an accessible name.
QStringList controlesSemNome(QWidget* raiz)
{
    // Gathers one line for each control found, with its class and object name, so a failure says
    // where to look. An empty list means that every control examined has a name.
    QStringList sem;
    for (QWidget* w : raiz->findChildren<QWidget*>()) {
        const bool interativo = qobject_cast<QAbstractButton*>(w) || qobject_cast<QLineEdit*>(w)
            || qobject_cast<QComboBox*>(w) || qobject_cast<QAbstractItemView*>(w);
        // Disabled and hidden controls are passed over. Visibility is judged relative to raiz, so
        // a control hidden within the window is left out even though the window itself is showing;
        // a caller must bring the window into the state it wants checked.
        if (!interativo || !w->isEnabled() || !w->isVisibleTo(raiz))
            continue;
        // The line edit inside a combo box and the parts of a table are operated through their
        // parent, which is examined on its own; reporting them too would give the same control
        // twice.
        if (qobject_cast<QComboBox*>(w->parentWidget()) || qobject_cast<QAbstractItemView*>(w->parentWidget()))
            continue;
        QAccessibleInterface* i = QAccessible::queryAccessibleInterface(w);
        // A control without an accessibility interface counts as nameless, and so does one whose
        // name is only blanks.
        if (!i || i->text(QAccessible::Name).trimmed().isEmpty())
            sem << QStringLiteral("%1 \"%2\"").arg(w->metaObject()->className(), w->objectName());
    }
    return sem;
}

// The list of "Registrar Usuário" keeps digest, salt and connection mark out of sight, for the accessibility tree too.
TEST_P(JanelasAcesso, ColunasSecretasForaDaArvoreDeAcessibilidade)
{
    // A user of its own, whose digest and salt are read from the table just below, gives exact
    // texts to look for in the accessibility tree.
    usuario(7, "Rita", "Técnico", "Rita#77");
    QString digesto, chave;
    dm().ConsultarValor("SELECT SENHA FROM USUARIO WHERE CO_USUARIO = ?", digesto, {7});
    dm().ConsultarValor("SELECT CHAVE FROM USUARIO WHERE CO_USUARIO = ?", chave, {7});
    // Each text contains the empty string, so with an empty digest the checks at the end would
    // fail without saying anything about the list.
    ASSERT_FALSE(digesto.isEmpty());
    auto* j = new TfUsuarioRegistrar;
    Ativar(j);
    QAccessibleInterface* tabela = QAccessible::queryAccessibleInterface(j->Grade());
    ASSERT_NE(tabela, nullptr);
    QStringList vistos;
    // Needs a std::function because the lambda calls itself. The walk starts at level 0 and turns
    // back beyond 6, so it ends even if the tree is deeper than expected; each element gives its
    // name, value and description.
    std::function<void(QAccessibleInterface*, int)> percorrer = [&](QAccessibleInterface* i, int nivel) {
        if (!i || nivel > 6)
            return;
        vistos << i->text(QAccessible::Name) << i->text(QAccessible::Value) << i->text(QAccessible::Description);
        for (int k = 0; k < i->childCount(); ++k)
            percorrer(i->child(k), nivel + 1);
    };
    percorrer(tabela, 0);
    // Proves that the walk reached the cells. Without it, a tree that delivered nothing would
    // satisfy the checks below.
    EXPECT_TRUE(vistos.contains("Rita")) << "the visible cells are there";
    for (const QString& v : vistos) {
        EXPECT_FALSE(v.contains(digesto)) << v.toStdString();
        EXPECT_FALSE(v.contains(chave)) << v.toStdString();
    }
    j->close();
}

TEST_P(JanelasAcesso, TodoControleTemNomeAcessivel)
{
    {
        TfAcesso d(dm());
        d.show();
        EXPECT_TRUE(controlesSemNome(&d).isEmpty()) << controlesSemNome(&d).join("\n").toStdString();
        d.findChild<QPushButton*>("btnCancelar")->click();
    }
    // Both windows share the base TfPadraoCadastro, so the same steps serve for the two.
    QList<TfPadraoCadastro*> cadastros{new TfUsuarioRegistrar, new TfGrupoRegistrar};
    for (TfPadraoCadastro* j : cadastros) {
        Ativar(j);
        // controlesSemNome leaves disabled controls out, so the window goes into edit mode first
        // to bring its input fields into the check.
        Teclar(j, Qt::Key_F2);
        EXPECT_TRUE(controlesSemNome(j).isEmpty()) << j->windowTitle().toStdString() << ":\n"
                                                   << controlesSemNome(j).join("\n").toStdString();
        j->CancelarEdicao();
        j->Fechar();
    }
    auto* sessoes = new TfUsuariosAtividade;
    Ativar(sessoes);
    EXPECT_TRUE(controlesSemNome(sessoes).isEmpty()) << controlesSemNome(sessoes).join("\n").toStdString();
    sessoes->Fechar();
}

// Two workstations: two processes sign on against the same database.
TEST_P(JanelasAcesso, DuasEstacoesNaMesmaBase)
{
    // Starts the station program and waits for its line PRONTO, which it prints after its logon
    // row is written; from then on the table can be read without a delay. Errors go straight to
    // the test's own output, so they do not mix with that line.
    const auto estacao = [this](QProcess& p, const QString& nome, const QString& codigo, const QString& senha) {
        p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p.start(QStringLiteral(MEDIRIX_ESTACAO), {base_.pasta(), nome, codigo, senha});
        return p.waitForStarted(10000) && p.waitForReadyRead(60000) && p.readLine().trimmed() == "PRONTO";
    };
    QProcess a, b;
    ASSERT_TRUE(estacao(a, "estacao-a", "1", "Tec#2024"));
    ASSERT_TRUE(estacao(b, "estacao-b", "2", "Ger#2024"));
    // Reads the sessions from the store each time it is called, as computer and user, so that it
    // follows what the other processes do.
    const auto computadores = [this] {
        QStringList r;
        for (const SessaoLogon& s : ListarLogons(dm()))
            r << s.computador + "/" + s.usuario;
        return r;
    };
    EXPECT_EQ(computadores(), (QStringList{"estacao-a/Tina Técnica", "estacao-b/Gino Gerente"}));

    // The word "sair" makes the station sign off, remove its row and end with 0. Waiting for the
    // end guarantees that the row was handled before the list is read again.
    a.write("sair\n");
    ASSERT_TRUE(a.waitForFinished(30000));
    EXPECT_EQ(a.exitCode(), 0);
    EXPECT_EQ(computadores(), QStringList{"estacao-b/Gino Gerente"}) << "closing one removes only its row";

    // A killed process gets no chance to run its closing steps, so the row of station b remains
    // for the supervisor to delete in the sessions window.
    b.kill();
    b.waitForFinished(10000);
    EXPECT_EQ(computadores(), QStringList{"estacao-b/Gino Gerente"}) << "a killed workstation leaves its row";

    uGlobal.UsuarioAtual = "0";
    auto* j = new TfUsuariosAtividade;
    Ativar(j);
    RespostaCaixas caixas;
    caixas.proximas({QMessageBox::Yes});
    // One row is listed by now, that of station b, so no selection is needed. The marker stays and
    // the access control remains on.
    j->Excluir();
    EXPECT_TRUE(computadores().isEmpty());
    EXPECT_TRUE(NivelSegurancaAtivo(dm()));
    j->Fechar();
}

// Two programs on one program folder and one computer: each has its own logon row, closing one keeps the other's,
// and a restore of the database refuses without --force while one is signed on.
TEST_P(JanelasAcesso, DuasInstanciasNoMesmoComputador)
{
    // The "-" in place of a computer name makes the station register under its own session,
    // computer and process, so two of them on one machine do not share a row.
    const auto instancia = [this](QProcess& p, const QString& codigo, const QString& senha) {
        p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p.start(QStringLiteral(MEDIRIX_ESTACAO), {base_.pasta(), "-", codigo, senha});
        return p.waitForStarted(10000) && p.waitForReadyRead(60000) && p.readLine().trimmed() == "PRONTO";
    };
    // Runs the command line program on the same folder and returns its exit code with everything
    // it printed. Both output channels are merged because the refusal of a restore is looked for
    // in the text.
    const auto cli = [this](const QStringList& argumentos) {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("PGUSER"), QStringLiteral("postgres"));
        p.setProcessEnvironment(env);
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(QStringLiteral(MEDIRIX_CLI), QStringList{"--home", base_.pasta()} + argumentos);
        p.waitForFinished(120000);
        return std::make_pair(p.exitCode(), QString::fromUtf8(p.readAll()));
    };
    // Rebuilds the name a running station registers under: the computer, "#" and the process
    // number, for example host#4321.
    const auto sessao = [](const QProcess& p) { return NomeComputador() + "#" + QString::number(p.processId()); };
    const auto usuarios = [this] {
        QStringList r;
        for (const SessaoLogon& s : ListarLogons(dm()))
            r << s.usuario;
        // The two session names differ only in the process number, whose order changes from run to
        // run, so the users are sorted before they are compared.
        r.sort();
        return r;
    };
    // The copy is made before any station signs on, so it holds neither of their rows. This is
    // what gives the check after the restore its meaning: a row found then was kept, not brought
    // back from the copy.
    const auto [codigoBackup, textoBackup] = cli({"backup-db", "--title", "antes"});
    ASSERT_EQ(codigoBackup, 0) << textoBackup.toStdString();
    // The path of the copy is the last line the command prints; anything written before it is
    // ignored.
    const QString arquivo = textoBackup.trimmed().split('\n').last();

    QProcess a, b;
    ASSERT_TRUE(instancia(a, "1", "Tec#2024"));
    ASSERT_TRUE(instancia(b, "2", "Ger#2024"));
    EXPECT_EQ(usuarios(), (QStringList{"Gino Gerente", "Tina Técnica"})) << "a row for each program";
    EXPECT_EQ(contar("SELECT COUNT(*) FROM LOGON WHERE COMPUTER_NAME = ?", {sessao(a)}), 1);

    a.write("sair\n");
    ASSERT_TRUE(a.waitForFinished(30000));
    EXPECT_EQ(a.exitCode(), 0);
    EXPECT_EQ(usuarios(), QStringList{"Gino Gerente"}) << "closing one keeps the other's row";

    // Station b is still running, so the restore must end with 1 and name that session in its
    // text, which tells the user which program to close.
    const auto [recusa, textoRecusa] = cli({"restore-db", arquivo});
    EXPECT_EQ(recusa, 1) << textoRecusa.toStdString();
    EXPECT_TRUE(textoRecusa.contains(sessao(b))) << textoRecusa.toStdString();

    const auto [forcado, textoForcado] = cli({"restore-db", arquivo, "--force"});
    EXPECT_EQ(forcado, 0) << textoForcado.toStdString();
    // The forced restore changed the database beneath the open connection, so the test connects
    // again before it reads.
    dm().Desconectar();
    dm().Conectar();
    EXPECT_EQ(usuarios(), QStringList{"Gino Gerente"}) << "the restore keeps the live session rows";
    b.write("sair\n");
    b.waitForFinished(30000);
}

// A program of this computer that stopped without closing leaves a row that the next sign-on here removes;
// rows of running programs and of other computers stay.
TEST_P(JanelasAcesso, SessaoDeProgramaEncerradoSaiNaProximaEntrada)
{
    // Started without arguments, the station returns 64 at once. This gives the number of a
    // process that really ran on this computer and has ended.
    QProcess morto;
    morto.start(QStringLiteral(MEDIRIX_ESTACAO), {});
    ASSERT_TRUE(morto.waitForStarted(30000));
    // Must be read while the program has not been reaped yet: QProcess gives 0 as the number once
    // the process has finished.
    const qint64 processo = morto.processId();
    ASSERT_TRUE(morto.waitForFinished(30000));
    const QString encerrada = NomeComputador() + "#" + QString::number(processo);
    dm().InserirLinha("LOGON", {encerrada, "x", "01/01/2026 09:00:00", "Antigo"});
    dm().InserirLinha("LOGON", {"outro-computador#1", "y", "01/01/2026 09:00:00", "Outro"});
    dm().InserirLinha("LOGON", {NomeComputador() + "#1", "z", "01/01/2026 09:00:00", "Init"}); // process 1 runs
    // The four cases of the rule: a process of this computer that does not run is ended; the
    // running one is not; another computer's process cannot be judged from here; and a name
    // without a process number is left alone.
    EXPECT_TRUE(SessaoDesteComputadorEncerrada(NomeComputador() + "#999999999"));
    EXPECT_FALSE(SessaoDesteComputadorEncerrada(NomeSessao()));
    EXPECT_FALSE(SessaoDesteComputadorEncerrada("outro-computador#999999999"));
    EXPECT_FALSE(SessaoDesteComputadorEncerrada(NomeComputador()));
    TfMain w;
    ASSERT_TRUE(iniciar(w, "1", "Tec#2024"));
    QStringList computadores;
    for (const SessaoLogon& s : ListarLogons(dm()))
        computadores << s.computador;
    computadores.sort();
    // Three rows must remain and the one in encerrada must be gone. The lists are sorted because
    // the names depend on the computer the test runs on.
    QStringList esperados{"outro-computador#1", NomeComputador() + "#1", NomeSessao()};
    esperados.sort();
    EXPECT_EQ(computadores, esperados);
    w.close();
}

// After every test that typed passwords: none of them is in any file of the program folder (database, settings,
// profiles, logs) nor in any text of the access tables.
TEST_P(JanelasAcesso, NenhumaSenhaDigitadaFicaEmClaro)
{
    {
        // Goes through the paths on which a password is typed: the sign-on at the start, a change
        // of user, and a password change with the old and the new one in the same dialog.
        TfMain w;
        ASSERT_TRUE(iniciar(w, "2", "Ger#2024"));
        digitacoes_ = {{"4", "Ana#2024"}};
        w.Executar(C::NovoAcesso);
        TfAcesso d(dm());
        d.show();
        d.CampoCodigo()->setText("1");
        d.CampoSenha()->setText("Tec#2024");
        d.SairDaSenha();
        d.findChild<QPushButton*>("btnTrocarSenha")->click();
        d.CampoSenha()->setText("Nov#2024");
        d.SairDaSenha();
        d.findChild<QPushButton*>("btnEntrar")->click();
        w.close();
    }
    TUsuario u(dm());
    u.DefinirCodigo("1");
    ASSERT_TRUE(u.Ler());
    // If the change had not been stored, a search for the new password would find nothing for the
    // wrong reason, so the test ends here in that case.
    ASSERT_TRUE(u.SenhaConfere("Nov#2024")) << "the change took place";
    dm().Desconectar(); // the database file holds everything written

    QStringList achados;
    // Hidden files and subfolders are included, since settings, logs and files the database keeps
    // next to its own may lie there. Each file is searched as raw bytes for the UTF-8 form of each
    // password.
    QDirIterator it(base_.pasta(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile f(it.next());
        if (!f.open(QIODevice::ReadOnly))
            continue;
        const QByteArray conteudo = f.readAll();
        for (const QString& s : SenhasDigitadas)
            if (conteudo.contains(s.toUtf8()))
                achados << it.filePath() + ": " + s;
    }
    EXPECT_TRUE(achados.isEmpty()) << achados.join("\n").toStdString();

    dm().Conectar();
    QStringList textos;
    // Reads the text columns of the three access tables through the connection, which covers
    // values that the store does not keep as plain bytes in a file of the folder.
    for (const char* sql : {"SELECT NO_USUARIO, SENHA, CHAVE, ACESSO, STATUS, CONEXAO FROM USUARIO",
                            "SELECT COMPUTER_NAME, USER_NAME, CONNECTION, NO_USUARIO FROM LOGON",
                            "SELECT CO_APLICATIVO, CO_PROJETO, PAPEL FROM GRUPO"}) {
        auto q = dm().AbrirConsulta(QString::fromLatin1(sql));
        while (q->next())
            for (int i = 0; i < q->record().count(); ++i)
                textos << q->value(i).toString();
    }
    for (const QString& s : SenhasDigitadas)
        EXPECT_FALSE(textos.join("|").contains(s)) << s.toStdString();
}

// Runs each TEST_P above once per store. The test that follows is a plain TEST, because it is
// about rights and functions that exist only on the server.
INSTANCIAR_NAS_DUAS_BASES(JanelasAcesso);

// "Registrar Usuário" and "Registrar Grupo" on the server store as a workstation role with the README's rights:
// the list holds no digest, and the supervisor signed on includes, changes and deletes users and gives project
// roles through the store's functions, a stale change being refused with the typed text kept.
TEST(JanelaUsuarioPorFuncoes, SupervisorRegistraAlteraEExcluiSemLerDigestos)
{
    // A plain TEST has no fixture, so the store, the tables, the marker and the message observer
    // set up by JanelasAcesso elsewhere are prepared here by hand.
    BaseDeTeste base;
    QString motivo;
    if (!base.abrir(TipoBase::PostgreSQL, motivo))
        SEM_BASE_DISPONIVEL(motivo);
    ServidorPostgres* pg = ServidorPostgres::instancia();
    TfdmApf& dm = base.dm();
    PrepararTabelasAcesso(dm);
    VerificarEstrutura(dm);
    InserirMarcadorSeguranca(dm);
    const QString nomeBase = dm.dbApf().databaseName();
    // The process number in the name keeps two runs on the same server apart. The drop that
    // follows clears a role left by an earlier run that had the same number.
    const QString papel = QStringLiteral("analista_j%1").arg(QCoreApplication::applicationPid());
    pg->executar(QStringLiteral("DROP ROLE IF EXISTS %1").arg(papel));
    QString senhaPapel;
    const QStringList comandos = ComandosDireitosDoReadme(papel, senhaPapel);
    // At least the CREATE ROLE and one statement of rights are needed. An empty list means that
    // the README or its marked block was not found, and the test would then prove nothing.
    ASSERT_GE(comandos.size(), 2);
    // A role belongs to the whole server, so it is created from the postgres database; the rights
    // concern tables and functions of one database and must run in that of the test.
    for (const QString& c : comandos)
        ASSERT_TRUE(pg->executar(c, c.startsWith(QLatin1String("CREATE ROLE")) ? QStringLiteral("postgres") : nomeBase));
    const QString supervisor = LerIni(uGlobal.ArquivoIni, "CurrentVersion", "SupervisorPassword");
    // The PostgreSQL client library reads these variables when it connects. They are set first and
    // the connection is then closed and opened, which moves the program from the superuser to the
    // workstation role.
    qputenv("PGUSER", papel.toUtf8());
    qputenv("PGPASSWORD", senhaPapel.toUtf8());
    dm.Desconectar();
    dm.Conectar();
    // Undoes the change of role in its destructor, so it also runs when an ASSERT leaves the test
    // early. The variables go back first; then DROP OWNED takes away the role's rights, because
    // PostgreSQL refuses to drop a role that still has some.
    struct Limpeza {
        ServidorPostgres* pg;
        QString papel, base;
        ~Limpeza()
        {
            DefinirProvaAcesso(QString(), QString());
            DefinirObservadorMensagens({});
            qunsetenv("PGPASSWORD");
            qputenv("PGUSER", "postgres");
            QSqlDatabase::removeDatabase(QStringLiteral("dono"));
            pg->executar(QStringLiteral("DROP OWNED BY %1").arg(papel), base);
            pg->executar(QStringLiteral("DROP ROLE IF EXISTS %1").arg(papel));
        }
    } limpeza{pg, papel, nomeBase};
    // Confirms that the role really works through the store's functions. With direct rights on the
    // tables the rest would pass without touching them.
    ASSERT_TRUE(AcessoPorFuncoes(dm));
    QStringList mensagens;
    DefinirObservadorMensagens([&](TipoMensagem, const QString& m) {
        mensagens << m;
        return true;
    });
    {
        VerificacaoAcesso v(dm);
        v.Iniciar();
        ASSERT_EQ(v.SairDaSenha("0", supervisor), VerificacaoAcesso::Resultado::Conferido);
    }
    // A second connection, apart from the one the windows use, reads and changes rows directly, so
    // results are checked in the store itself and another station can be imitated.
    QSqlDatabase dono = base.segundaConexao(QStringLiteral("dono"));
    // Gives the first value of the first row, or an empty text when the statement fails or finds
    // nothing. For this reason the deletion below compares a count with "0" instead of looking for
    // an empty value.
    const auto doDono = [&](const QString& sql) {
        QSqlQuery q(dono);
        return q.exec(sql) && q.next() ? q.value(0).toString() : QString();
    };

    auto* j = new TfUsuarioRegistrar;
    Ativar(j);
    RespostaCaixas caixas;
    ASSERT_GT(j->Conjunto()->rowCount(), 0) << mensagens.join("|").toStdString();
    // The columns are still in the set, but the role gets no content for them, so hiding them in
    // the grid is not what protects them here.
    for (int i = 0; i < j->Conjunto()->rowCount(); ++i) {
        EXPECT_TRUE(j->Conjunto()->valor(i, "SENHA").toString().isEmpty());
        EXPECT_TRUE(j->Conjunto()->valor(i, "CHAVE").toString().isEmpty());
    }
    const auto linhaDe = [j](const QString& codigo) {
        for (int i = 0; i < j->Conjunto()->rowCount(); ++i)
            if (j->Conjunto()->valor(i, "CO_USUARIO").toString() == codigo)
                return i;
        return -1;
    };

    Teclar(j, Qt::Key_F2);
    j->findChild<QLineEdit*>("edtCodigo")->setText("9");
    j->findChild<QLineEdit*>("edtNome")->setText("Novo Usuário");
    j->findChild<QComboBox*>("cbxAcesso")->setCurrentIndex(2);
    j->findChild<QLineEdit*>("edtSenha")->setText("Usr#2024");
    j->findChild<QLineEdit*>("edtSituacao")->setText("a");
    Teclar(j, Qt::Key_F5);
    EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join("|").toStdString();
    EXPECT_FALSE(j->EmEdicao());
    EXPECT_EQ(doDono("SELECT ACESSO FROM USUARIO WHERE CO_USUARIO = 9"), QStringLiteral("Técnico"));
    EXPECT_EQ(doDono("SELECT STATUS FROM USUARIO WHERE CO_USUARIO = 9"), QStringLiteral("A"));
    ASSERT_GE(linhaDe("9"), 0);
    {
        // The digest cannot be read under this role, so the password is checked through TUsuario,
        // as the program does it.
        TUsuario u(dm);
        u.DefinirCodigo("9");
        ASSERT_TRUE(u.Ler());
        EXPECT_TRUE(u.SenhaConfere("Usr#2024"));
    }

    // A change without a password keeps it.
    j->DefinirLinhaAtual(linhaDe("9"));
    Teclar(j, Qt::Key_F3);
    j->findChild<QLineEdit*>("edtNome")->setText("Nome Novo");
    Teclar(j, Qt::Key_F5);
    EXPECT_FALSE(j->EmEdicao()) << mensagens.join("|").toStdString();
    EXPECT_EQ(doDono("SELECT NO_USUARIO FROM USUARIO WHERE CO_USUARIO = 9"), QStringLiteral("Nome Novo"));

    // Another station changed the row: the save is refused and the typed name stays.
    ASSERT_TRUE(QSqlQuery(dono).exec("UPDATE USUARIO SET NO_USUARIO = 'Outra Estação' WHERE CO_USUARIO = 9"));
    mensagens.clear();
    // The list was not refreshed, so the window still holds "Nome Novo" while the store has "Outra
    // Estação". F3 starts from the old row, "Nome Meu" is typed over it, and F5 must notice that
    // the stored row is no longer the one that was read.
    j->DefinirLinhaAtual(linhaDe("9"));
    Teclar(j, Qt::Key_F3);
    j->findChild<QLineEdit*>("edtNome")->setText("Nome Meu");
    Teclar(j, Qt::Key_F5);
    EXPECT_TRUE(j->EmEdicao());
    EXPECT_EQ(j->findChild<QLineEdit*>("edtNome")->text(), QStringLiteral("Nome Meu"));
    EXPECT_TRUE(mensagens.join("|").contains(MensagemRegistroAlterado)) << mensagens.join("|").toStdString();
    EXPECT_EQ(doDono("SELECT NO_USUARIO FROM USUARIO WHERE CO_USUARIO = 9"), QStringLiteral("Outra Estação"));
    j->CancelarEdicao();
    EXPECT_FALSE(j->EmEdicao());
    // Loads the row as the other station left it. The deletion that follows then starts from
    // current values and is not refused as stale.
    j->AtualizarDados();
    mensagens.clear();

    j->DefinirLinhaAtual(linhaDe("9"));
    caixas.proximas({QMessageBox::Yes});
    Teclar(j, Qt::Key_F4);
    EXPECT_TRUE(doDono("SELECT COUNT(*) FROM USUARIO WHERE CO_USUARIO = 9") == QStringLiteral("0"))
        << mensagens.join("|").toStdString();
    EXPECT_EQ(linhaDe("9"), -1);
    j->Fechar();

    // "Registrar Grupo": the supervisor gives and changes a project role through the functions.
    ASSERT_TRUE(QSqlQuery(dono).exec("INSERT INTO APLICATI (CO_APLICATIVO, NO_APLICATIVO) VALUES ('APP', 'Aplicação')"));
    ASSERT_TRUE(QSqlQuery(dono).exec("INSERT INTO PROJETO (CO_APLICATIVO, CO_PROJETO, TITULO, CATEGORIA, SITUACAO) "
                                     "VALUES ('APP', 'P1', 'Projeto 1', 'DESENVOLVIMENTO', 'A')"));
    ASSERT_TRUE(QSqlQuery(dono).exec("INSERT INTO USUARIO (CO_USUARIO, NO_USUARIO, ACESSO, STATUS) "
                                     "VALUES (5, 'Rui', 'Técnico', 'A')"));
    mensagens.clear();
    auto* g = new TfGrupoRegistrar;
    Ativar(g);
    Teclar(g, Qt::Key_F2);
    g->DefinirValorCampo("CO_APLICATIVO", "APP");
    g->findChild<QLineEdit*>("edtProjeto")->setText("P1");
    g->findChild<QLineEdit*>("edtUsuario")->setText("5");
    EXPECT_TRUE(g->ConferirUsuario());
    g->findChild<QComboBox*>("cbxPapel")->setEditText("Análise");
    Teclar(g, Qt::Key_F5);
    EXPECT_FALSE(g->EmEdicao()) << mensagens.join("|").toStdString();
    EXPECT_EQ(PapelUsuarioProjeto(dm, "APP", "P1", "5"), QStringLiteral("Análise"));
    // The supervisor's insertion is the only group in this database, so row 0 is the one to alter.
    ASSERT_EQ(g->Conjunto()->rowCount(), 1);
    g->DefinirLinhaAtual(0);
    Teclar(g, Qt::Key_F3);
    g->findChild<QComboBox*>("cbxPapel")->setEditText("Liderança");
    Teclar(g, Qt::Key_F5);
    EXPECT_FALSE(g->EmEdicao()) << mensagens.join("|").toStdString();
    EXPECT_EQ(PapelUsuarioProjeto(dm, "APP", "P1", "5"), QStringLiteral("Liderança"));
    g->Fechar();
    // Lets go of the connection handle before the cleanup removes "dono"; Qt warns about a
    // connection that is removed while a handle to it is still in use.
    dono = QSqlDatabase();
}

} // namespace
