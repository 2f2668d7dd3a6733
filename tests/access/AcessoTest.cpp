// Users, sign-on check, roles and logon rows on both stores, without windows.

#include "Acesso.h"
#include "BaseDeTeste.h"
#include "Global.h"
#include "Ini.h"
#include "ModuloDados.h"
#include "Senha.h"
#include "TabelasAcesso.h"
#include "Usuario.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>

namespace {

using R = VerificacaoAcesso::Resultado;

// Readable and writable by its owner, closed to group and others.
bool SoDoDono(const QString& arquivo)
{
    // Mode 0600 passes, while 0640 fails on ReadGroup. A missing file has no permissions at all
    // and gives false. The owner's execute bit is not looked at.
    const QFileDevice::Permissions p = QFile::permissions(arquivo);
    const QFileDevice::Permissions outros = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
        | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    return (p & QFileDevice::ReadOwner) && (p & QFileDevice::WriteOwner) && !(p & outros);
}

// Starts each test from freshly prepared access tables with a technician (1) and a manager (2)
// beside the supervisor (0). The helpers go straight to the tables, so a test can compare what the
// access objects report with what is really stored.
class Acesso : public TesteBase {
protected:
    void SetUp() override
    {
        TesteBase::SetUp();
        // A skip in the base SetUp returns only from that function, so it has to be asked for here
        // before the store is used.
        if (IsSkipped())
            return;
        PrepararTabelasAcesso(dm());
        usuario(1, "Ana Técnica", "Técnico", "Ana12345");
        usuario(2, "Gil Gerente", "Gerência", "Gil#2");
    }

    // Inserts the row without TUsuario, so the tests of that class do not rest on it. The values
    // go in by position: code, name, digest, salt, level, status and an empty connection mark.
    void usuario(int codigo, const char* nome, const char* acesso, const QString& senha, const char* status = "A")
    {
        const DigestoSenha d = GerarDigesto(senha);
        dm().InserirLinha("USUARIO", {codigo, QString::fromUtf8(nome), d.senha, d.chave, QString::fromUtf8(acesso),
                                      QString::fromLatin1(status), QVariant()});
    }

    // A column name cannot be bound as a parameter, so it becomes part of the statement and must
    // be a literal of the test; the code is bound.
    QString coluna(const char* col, int codigo)
    {
        QString v;
        dm().ConsultarValor(QStringLiteral("SELECT %1 FROM USUARIO WHERE CO_USUARIO = ?").arg(QLatin1String(col)), v, {codigo});
        return v;
    }

    // The count arrives as text; text that is no number becomes 0.
    int contar(const QString& sql, const QVariantList& valores = {})
    {
        QString n;
        dm().ConsultarValor(sql, n, valores);
        return n.toInt();
    }
};

TEST_P(Acesso, UsuarioLidoAlteradoENuncaOSupervisor)
{
    TUsuario u(dm());
    // The text "null" is the code of an object with no row loaded, both before the first Ler and
    // after one that failed.
    EXPECT_EQ(u.Codigo(), "null");
    EXPECT_FALSE(u.Atualizar()) << "nothing loaded";
    u.DefinirCodigo("1");
    ASSERT_TRUE(u.Ler());
    EXPECT_EQ(u.Nome(), "Ana Técnica");
    EXPECT_EQ(u.Acesso(), "Técnico");
    EXPECT_EQ(u.Status(), "A");
    EXPECT_TRUE(u.SenhaConfere("Ana12345"));
    EXPECT_FALSE(u.SenhaConfere("ana12345")) << "case matters";

    // Without a new password the digest and salt are written back unchanged.
    const QString senha = u.Senha(), chave = u.Chave();
    // Only the connection mark is set here, so any change of the digest or salt below would come
    // from Atualizar itself.
    u.DefinirConexao("01/02/2026 10:11:12");
    EXPECT_TRUE(u.Atualizar());
    EXPECT_EQ(coluna("SENHA", 1), senha);
    EXPECT_EQ(coluna("CHAVE", 1), chave);
    EXPECT_EQ(coluna("CONEXAO", 1), "01/02/2026 10:11:12");

    // A new password draws a new salt; the old one stops matching.
    u.DefinirSenha("Nova#1");
    EXPECT_TRUE(u.Atualizar());
    EXPECT_NE(coluna("CHAVE", 1), chave);
    // A second object reads the row afresh, so the match is checked against the stored digest and
    // not against what u still holds.
    TUsuario relido(dm());
    relido.DefinirCodigo("1");
    ASSERT_TRUE(relido.Ler());
    EXPECT_TRUE(relido.SenhaConfere("Nova#1"));
    EXPECT_FALSE(relido.SenhaConfere("Ana12345"));

    // Unknown and non-numeric codes read nothing and clear the object.
    for (const char* codigo : {"99", "abc", ""}) {
        // relido still holds user 1 from above. That "Nova#1" stops matching shows that a failed
        // read drops the digest as well as the code.
        relido.DefinirCodigo(codigo);
        EXPECT_FALSE(relido.Ler()) << codigo;
        EXPECT_EQ(relido.Codigo(), "null");
        EXPECT_FALSE(relido.SenhaConfere("Nova#1"));
    }

    // The supervisor row is never written by the object.
    TUsuario s(dm());
    s.DefinirCodigo("0");
    ASSERT_TRUE(s.Ler());
    const QString senhaSupervisor = s.Senha();
    s.DefinirSenha("Troca#0");
    // Row 0 already has a connection mark from the preparation. Emptying it here makes a write
    // that went through visible in CONEXAO as well as in SENHA.
    s.DefinirConexao(QString());
    EXPECT_FALSE(s.Atualizar());
    EXPECT_EQ(coluna("SENHA", 0), senhaSupervisor);
    EXPECT_FALSE(coluna("CONEXAO", 0).isEmpty());
}

TEST_P(Acesso, SenhaAntigaReversivelNuncaConfereESupervisorEReconstruido)
{
    // Rows of an earlier table: SENHA and CHAVE as long as the password, a per-character reversible form.
    dm().InserirLinha("USUARIO", {7, "Velho", "Kdqd", "3141", "Técnico", "A", QVariant()});
    TUsuario u(dm());
    u.DefinirCodigo("7");
    ASSERT_TRUE(u.Ler());
    // The attempts include the row's own SENHA and CHAVE texts and the empty string, so knowing
    // the stored columns is not enough to match.
    for (const char* tentativa : {"Kdqd", "3141", "Hana", ""})
        EXPECT_FALSE(u.SenhaConfere(tentativa)) << tentativa;

    // Puts the supervisor's row into the same old form. The preparation has to replace it with a
    // digest of the initial password, whereas a row that already has a valid digest keeps its
    // password.
    dm().ExecutarComando("UPDATE USUARIO SET SENHA = ?, CHAVE = ? WHERE CO_USUARIO = ?", {"Xyzw", "1234", 0});
    PrepararTabelasAcesso(dm());
    TUsuario s(dm());
    s.DefinirCodigo("0");
    ASSERT_TRUE(s.Ler());
    EXPECT_TRUE(s.SenhaConfere(SenhaInicialSupervisor())) << "the supervisor can always sign on";
}

TEST_P(Acesso, TresSaidasDaSenhaEsgotamOLimite)
{
    // uGlobal is shared by the whole test process, so the signed-on user is set to a known value
    // before checking that failures leave it alone.
    uGlobal.UsuarioAtual = "0";
    uGlobal.NomeUsuarioAtual.clear();
    VerificacaoAcesso v(dm());
    v.Iniciar();
    EXPECT_EQ(v.SairDaSenha(" ", "x"), R::FaltaCodigo);
    EXPECT_EQ(v.SairDaSenha("1", "  "), R::FaltaSenha);
    EXPECT_EQ(v.Tentativas(), 0) << "blank fields do not count";
    // The wrong password is exit 1 and the unknown code exit 2, both with the same result, so the
    // caller cannot tell which was wrong. Exit 3 returns the limit before the correct password can
    // sign anyone on.
    EXPECT_EQ(v.SairDaSenha("1", "errada"), R::NaoRegistrado);
    EXPECT_EQ(v.SairDaSenha("42", "Ana12345"), R::NaoRegistrado);
    EXPECT_EQ(uGlobal.UsuarioAtual, "0") << "a failed check signs nobody on";
    EXPECT_TRUE(uGlobal.NomeUsuarioAtual.isEmpty());
    EXPECT_EQ(v.SairDaSenha("1", "Ana12345"), R::LimiteEsgotado) << "the third exit ends, even with the right password";
    EXPECT_EQ(TextoSeguranca(uGlobal.EstadoSeguranca), "Limite esgotado");
    EXPECT_EQ(uGlobal.UsuarioAtual, "0");
    EXPECT_EQ(AvaliarDesfechoAcesso(SessaoAtual()).mensagem, "Limite esgotado!");
    EXPECT_TRUE(AvaliarDesfechoAcesso(SessaoAtual()).encerrar);

    // Showing the dialog again restarts the counter; successful exits count too.
    uGlobal.EstadoSeguranca = Seguranca::Vazio;
    // Sets the counter back to 0, so two checks succeed again and the third reaches the limit
    // although each password was right.
    v.Iniciar();
    EXPECT_EQ(v.SairDaSenha("1", "Ana12345"), R::Conferido);
    EXPECT_EQ(v.SairDaSenha("1", "Ana12345"), R::Conferido);
    EXPECT_EQ(v.SairDaSenha("1", "Ana12345"), R::LimiteEsgotado);
}

TEST_P(Acesso, AcessoConferidoPreencheOUsuarioEMarcaAConexao)
{
    VerificacaoAcesso v(dm());
    v.Iniciar();
    // Signing on takes two steps: SairDaSenha checks the password, fills the user's globals and
    // marks the connection; Entrar then sets SinalAcesso. Without the first step neither Entrar
    // nor a password change may begin.
    EXPECT_FALSE(v.Entrar()) << "Entrar acts only after a check";
    EXPECT_FALSE(v.IniciarTroca());
    EXPECT_FALSE(uGlobal.SinalAcesso);
    ASSERT_EQ(v.SairDaSenha("2", "Gil#2"), R::Conferido);
    EXPECT_EQ(uGlobal.UsuarioAtual, "2");
    EXPECT_EQ(uGlobal.NomeUsuarioAtual, "Gil Gerente");
    EXPECT_EQ(uGlobal.NivelAcessoAtual, "Gerência");
    EXPECT_EQ(uGlobal.StatusUsuarioAtual, "A");
    EXPECT_EQ(v.NomeConferido(), "Gil Gerente");
    // A check stores date and time: "01/02/2026 10:11:12" has 10 + 1 + 8 = 19 characters.
    EXPECT_EQ(coluna("CONEXAO", 2).size(), 19);
    EXPECT_TRUE(v.Entrar());
    EXPECT_TRUE(uGlobal.SinalAcesso);
    EXPECT_FALSE(AvaliarDesfechoAcesso(SessaoAtual()).encerrar);

    // Called without a code, it clears the mark of the user signed on in uGlobal, here 2.
    EncerrarAcessoUsuario(dm());
    EXPECT_TRUE(coluna("CONEXAO", 2).isEmpty()) << "sign-off empties the connection mark";
}

TEST_P(Acesso, TrocaDeSenhaNoAcessoDuraTambemParaOSupervisor)
{
    VerificacaoAcesso v(dm());
    v.Iniciar();
    ASSERT_EQ(v.SairDaSenha("1", "Ana12345"), R::Conferido);
    // Kept to show that the change draws a new salt instead of reusing this one.
    const QString chave = coluna("CHAVE", 1);
    ASSERT_TRUE(v.IniciarTroca());
    // An empty password in change mode calls the change off. The earlier check stays valid, so
    // IniciarTroca works again without another sign-on.
    EXPECT_EQ(v.SairDaSenha("1", ""), R::TrocaDesfeita);
    EXPECT_FALSE(v.ModoTroca());
    EXPECT_EQ(v.SenhaConferida(), "Ana12345");
    ASSERT_TRUE(v.IniciarTroca());
    EXPECT_EQ(v.SairDaSenha("1", "Outra#9"), R::SenhaAlterada);
    EXPECT_EQ(VerificacaoAcesso::Mensagem(R::SenhaAlterada), "Senha alterada!");
    EXPECT_TRUE(v.ModoTroca()) << "the change mode stays on";
    // Only the first check was counted; neither the change called off nor the completed one adds
    // to the 1.
    EXPECT_EQ(v.Tentativas(), 1) << "a change is not an attempt";
    EXPECT_NE(coluna("CHAVE", 1), chave) << "a new salt";
    EXPECT_EQ(coluna("CONEXAO", 1), MarcaConexaoHoje()) << "the change stores the date alone";
    TUsuario u(dm());
    u.DefinirCodigo("1");
    ASSERT_TRUE(u.Ler());
    EXPECT_TRUE(u.SenhaConfere("Outra#9"));

    // The supervisor's own change, signed on as 0, is the one way row 0 changes; the next start keeps it.
    const QString inicial = SenhaInicialSupervisor();
    // A second check object starts with its own counter and mode; v is still in change mode for
    // user 1.
    VerificacaoAcesso s(dm());
    s.Iniciar();
    ASSERT_EQ(s.SairDaSenha("0", inicial), R::Conferido);
    const QString chave0 = coluna("CHAVE", 0);
    ASSERT_TRUE(s.IniciarTroca());
    EXPECT_EQ(s.SairDaSenha("0", "Mudei#0"), R::SenhaAlterada);
    EXPECT_NE(coluna("CHAVE", 0), chave0) << "a new salt";
    EXPECT_EQ(s.SenhaConferida(), "Mudei#0");
    // Stands for the next program start. The row now holds a valid digest, so the preparation must
    // keep the new password and not return to the initial one.
    PrepararTabelasAcesso(dm());
    TUsuario s0(dm());
    s0.DefinirCodigo("0");
    ASSERT_TRUE(s0.Ler());
    EXPECT_TRUE(s0.SenhaConfere("Mudei#0"));
    EXPECT_FALSE(s0.SenhaConfere(inicial));
    EXPECT_EQ(s0.Acesso(), "Supervisão");
    EXPECT_EQ(s0.Status(), "A");
}

// A sign-on that is cancelled and a user who is inactive: the snapshot puts every signed-on value back.
TEST(UsuarioConectado, RestauraTudoComoEstava)
{
    EstadoGlobal& g = uGlobal;
    g.UsuarioAtual = "1";
    g.NomeUsuarioAtual = "Ana";
    g.NivelAcessoAtual = "Técnico";
    g.StatusUsuarioAtual = "A";
    g.PapelAtual = "Análise";
    g.SinalAcesso = true;
    const UsuarioConectado antes = UsuarioConectado::Atual();
    // All six values are changed, two of them to empty text, so a field forgotten by Atual or
    // Restaurar fails its own check below.
    g.UsuarioAtual = "9";
    g.NomeUsuarioAtual.clear();
    g.NivelAcessoAtual = "Supervisão";
    g.StatusUsuarioAtual = "I";
    g.PapelAtual.clear();
    g.SinalAcesso = false;
    antes.Restaurar();
    EXPECT_EQ(g.UsuarioAtual, "1");
    EXPECT_EQ(g.NomeUsuarioAtual, "Ana");
    EXPECT_EQ(g.NivelAcessoAtual, "Técnico");
    EXPECT_EQ(g.StatusUsuarioAtual, "A");
    EXPECT_EQ(g.PapelAtual, "Análise");
    EXPECT_TRUE(g.SinalAcesso);
}

// The result of one run of the command-line tool. The tests expect exit code 0 for a completed
// reset, 1 for a refused password and 2 for a surplus argument.
struct SaidaCli {
    int codigo = -1;
    QString saida, erros;
};

// medirix-cli on the program folder of the test, with `entrada` as its standard input (not a terminal).
SaidaCli Cli(const QString& pasta, const QStringList& argumentos, const QByteArray& entrada)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Set only in the environment passed to the child process; the test's own variables stay
    // unchanged.
    env.insert(QStringLiteral("PGUSER"), QStringLiteral("postgres"));
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(MEDIRIX_CLI), QStringList{QStringLiteral("--home"), pasta} + argumentos);
    p.waitForStarted(30000);
    p.write(entrada);
    // Closing the channel marks the end of the input; a program reading on would otherwise keep
    // waiting for more.
    p.closeWriteChannel();
    // Exit code and output are read after this wait. The limits are in milliseconds: 30 s to start
    // and 120 s to finish.
    p.waitForFinished(120000);
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}

// An administrator who lost the supervisor's password (or found it taken over) gives it a new one with the rights
// of the store; nothing changes on a refused password.
// Passwords are no longer held to the legacy column's 10 characters: 64 sign on, and so do the 10-character passwords
// stored before; the supervisor's own reset takes a long one too.
TEST_P(Acesso, SenhasAteSessentaEQuatroCaracteres)
{
    // 60 letters and 4 more characters make 64. In UTF-8 the "é" takes two bytes, so the tool
    // receives 65 bytes and must count characters to accept the password.
    const QString longa = QString(60, QLatin1Char('s')) + QStringLiteral("#9Zé");
    ASSERT_EQ(longa.size(), 64);
    ASSERT_EQ(TUsuario::TamanhoMaximoSenha, 64);
    usuario(3, "Lia Longa", "Técnico", longa);
    usuario(4, "Dez Antigo", "Técnico", QStringLiteral("Dez#567890"));
    VerificacaoAcesso v(dm());
    v.Iniciar();
    EXPECT_EQ(v.SairDaSenha("3", longa), R::Conferido);
    // The first ten characters would match if the password were still cut to the old length.
    EXPECT_EQ(v.SairDaSenha("3", longa.left(10)), R::NaoRegistrado) << "the whole password counts";
    // Two exits are already used up; without a restart the next one would end in LimiteEsgotado
    // although its password is right.
    v.Iniciar();
    EXPECT_EQ(v.SairDaSenha("4", QStringLiteral("Dez#567890")), R::Conferido);

    // The tool opens the same store through the test's program folder and reads the password as
    // one line of its input.
    const SaidaCli r = Cli(base_.pasta(), {"reset-supervisor"}, longa.toUtf8() + "\n");
    ASSERT_EQ(r.codigo, 0) << r.erros.toStdString();
    v.Iniciar();
    EXPECT_EQ(v.SairDaSenha("0", longa), R::Conferido);
}

TEST_P(Acesso, ResetSupervisorDevolveOAcesso)
{
    // Builds the case to recover from: a password nobody knows, and below it a supervisor's row
    // that is also demoted and inactive.
    GravarSenhaSupervisor(dm(), "Perdida#1", MarcaConexaoHoje());
    dm().ExecutarComando("UPDATE USUARIO SET ACESSO = ?, STATUS = ? WHERE CO_USUARIO = ?", {"Técnico", "I", 0});
    const QString chave = coluna("CHAVE", 0);
    // Refused are no input at all, a line of blanks, and 65 characters, one above the maximum of
    // 64. The unchanged salt shows that no new digest was written.
    for (const QByteArray& recusada : {QByteArray(""), QByteArray("   \n"), QByteArray(65, 'x') + "\n"}) {
        const SaidaCli r = Cli(base_.pasta(), {"reset-supervisor"}, recusada);
        EXPECT_EQ(r.codigo, 1) << recusada.constData() << r.erros.toStdString();
        EXPECT_EQ(coluna("CHAVE", 0), chave) << "nothing changes";
    }
    // A surplus argument is a usage error with its own code 2, even though the password given
    // would be acceptable.
    EXPECT_EQ(Cli(base_.pasta(), {"reset-supervisor", "demais"}, "Nova#0\n").codigo, 2);

    const SaidaCli r = Cli(base_.pasta(), {"reset-supervisor"}, "Nova#0\n");
    ASSERT_EQ(r.codigo, 0) << r.erros.toStdString();
    VerificacaoAcesso v(dm());
    v.Iniciar();
    // Failing with the old password costs one attempt, which leaves room for the new one before
    // the limit of three.
    EXPECT_EQ(v.SairDaSenha("0", "Perdida#1"), R::NaoRegistrado);
    EXPECT_EQ(v.SairDaSenha("0", "Nova#0"), R::Conferido);
    EXPECT_EQ(uGlobal.NivelAcessoAtual, "Supervisão") << "level and status are the supervisor's again";
    EXPECT_EQ(uGlobal.StatusUsuarioAtual, "A");
    PrepararTabelasAcesso(dm());
    TUsuario s0(dm());
    s0.DefinirCodigo("0");
    ASSERT_TRUE(s0.Ler());
    EXPECT_TRUE(s0.SenhaConfere("Nova#0")) << "the next start keeps it";
}

TEST(DesfechoAcesso, OrdemDasSaidas)
{
    // The cases fix the order of the questions: first the security state, then an empty name, then
    // the status. An exhausted limit keeps its own message for an inactive user, and an empty name
    // with status "I" gives "Acesso não autorizado!" rather than the message about the status.
    // "Sair" ends without a message, and only the last case lets the program go on.
    struct Caso {
        const char* estado;
        const char* nome;
        const char* status;
        bool encerrar;
        const char* mensagem;
    } casos[] = {
        {"Sair", "Ana", "A", true, ""},
        {"Limite esgotado", "Ana", "I", true, "Limite esgotado!"},
        {"Acesso cancelado", "", "A", true, "Acesso não autorizado!"},
        {"", "", "I", true, "Acesso não autorizado!"},
        {"", "Ana", "I", true, "Usuário não está ativo!"},
        {"", "Ana", "A", false, ""},
    };
    for (const Caso& c : casos) {
        SessaoUsuario s;
        s.EstadoSeguranca = SegurancaDeTexto(QString::fromUtf8(c.estado)).value();
        s.NomeUsuarioAtual = QString::fromUtf8(c.nome);
        s.StatusUsuarioAtual = QString::fromUtf8(c.status);
        const DesfechoAcesso d = AvaliarDesfechoAcesso(s);
        EXPECT_EQ(d.encerrar, c.encerrar) << c.estado << "/" << c.nome << "/" << c.status;
        EXPECT_EQ(d.mensagem, QString::fromUtf8(c.mensagem)) << c.estado << "/" << c.nome << "/" << c.status;
    }
}

TEST_P(Acesso, PapelDoProjetoESemGrupoSemProjeto)
{
    // The same user has a different role in each project, so a lookup that ignored the project
    // would fail one of the checks below.
    dm().InserirLinha("GRUPO", {"APP", "P1", 1, "Análise"});
    dm().InserirLinha("GRUPO", {"APP", "P2", 1, "Liderança"});
    EXPECT_EQ(PapelUsuarioProjeto(dm(), "APP", "P1", "1"), "Análise");
    EXPECT_EQ(PapelUsuarioProjeto(dm(), "APP", "P2", "1"), "Liderança");
    EXPECT_EQ(PapelUsuarioProjeto(dm(), "APP", "P1", "2"), "");

    EstadoGlobal& g = uGlobal;
    // Fills every value that AplicarPapelAposAcesso may clear. The role "x" is in no table, so a
    // role left untouched is told apart from one that was read or emptied.
    const auto contexto = [&g](const char* usuario, const char* projeto) {
        g.UsuarioAtual = QString::fromLatin1(usuario);
        g.AplicacaoAtual = "APP";
        g.ProjetoAtual = QString::fromLatin1(projeto);
        g.CategoriaAtual = "DESENVOLVIMENTO";
        g.SituacaoAtual = "A";
        g.PapelAtual = "x";
    };
    contexto("1", "P2");
    AplicarPapelAposAcesso(dm());
    EXPECT_EQ(g.PapelAtual, "Liderança");
    EXPECT_EQ(g.ProjetoAtual, "P2");
    // User 2 has no row in GRUPO for any project.
    contexto("2", "P2");
    AplicarPapelAposAcesso(dm());
    EXPECT_TRUE(g.PapelAtual.isEmpty());
    EXPECT_TRUE(g.AplicacaoAtual.isEmpty() && g.ProjetoAtual.isEmpty() && g.CategoriaAtual.isEmpty()
                && g.SituacaoAtual.isEmpty())
        << "a non-supervisor without a group row starts with no current project";
    // The supervisor has no row either, and no group row names P9, yet the project stays.
    contexto("0", "P9");
    AplicarPapelAposAcesso(dm());
    EXPECT_EQ(g.ProjetoAtual, "P9") << "the supervisor needs no role";

    // Removes the rows of both projects, so the count goes from 2 to 0.
    EliminarGruposUsuario(dm(), "1");
    EXPECT_EQ(contar("SELECT COUNT(*) FROM GRUPO WHERE CO_USUARIO = ?", {1}), 0);
}

TEST_P(Acesso, TabelaDeUsuariosVaziaLiberaAsOpcoes)
{
    // Three states are checked in turn: a table with rows, an empty table and no table. The last
    // two both release the options.
    TabelaUsuarioExiste(dm());
    EXPECT_EQ(TextoSeguranca(uGlobal.EstadoSeguranca), "Tabela existe");
    dm().ExecutarComando("DELETE FROM USUARIO");
    TabelaUsuarioExiste(dm());
    EXPECT_EQ(TextoSeguranca(uGlobal.EstadoSeguranca), "Liberar opções");
    dm().ExecutarComando("DROP TABLE USUARIO");
    // The state already reads "Liberar opções" from the step before; clearing it makes sure the
    // next call sets it again.
    uGlobal.EstadoSeguranca = Seguranca::Vazio;
    TabelaUsuarioExiste(dm());
    EXPECT_EQ(TextoSeguranca(uGlobal.EstadoSeguranca), "Liberar opções");
}

TEST_P(Acesso, LinhasDeLogonEMarcador)
{
    // Counts all rows of LOGON, where the security marker sits beside the sessions, so each
    // expected number below includes the marker while it exists.
    const auto linhas = [this] { return contar("SELECT COUNT(*) FROM LOGON"); };
    InserirMarcadorSeguranca(dm());
    // Inserting the marker a second time must leave a single row.
    InserirMarcadorSeguranca(dm());
    EXPECT_TRUE(NivelSegurancaAtivo(dm()));
    EXPECT_EQ(linhas(), 1);

    uGlobal.NomeUsuarioAtual = "Ana Técnica";
    RegistrarLogon(dm(), "estacao-a", "ana");
    uGlobal.NomeUsuarioAtual = "Gil Gerente";
    RegistrarLogon(dm(), "estacao-a", "gil");
    EXPECT_EQ(linhas(), 2) << "signing on twice leaves one row";
    auto q = dm().AbrirConsulta("SELECT USER_NAME, NO_USUARIO, CONNECTION FROM LOGON WHERE COMPUTER_NAME = ?", {"estacao-a"});
    ASSERT_TRUE(q->next());
    EXPECT_EQ(q->value(0).toString(), "gil");
    EXPECT_EQ(q->value(1).toString(), "Gil Gerente");
    EXPECT_EQ(q->value(2).toString().size(), 19);
    // Releases the open result before the writes and the DROP TABLE further down, since an
    // unfinished read can keep a table locked.
    q.reset();

    // A cancelled dialog still registers the computer, without a workstation user.
    uGlobal.NomeUsuarioAtual.clear();
    RegistrarLogon(dm(), "estacao-b", "bia");
    EXPECT_EQ(contar("SELECT COUNT(*) FROM LOGON WHERE COMPUTER_NAME = ? AND (NO_USUARIO IS NULL OR NO_USUARIO = '')",
                     {"estacao-b"}),
              1);

    // The marker is never overwritten or deleted as a session.
    RegistrarLogon(dm(), "logon_name", "intruso");
    RemoverLogon(dm(), "logon_name");
    EXPECT_FALSE(ExcluirLogon(dm(), "logon_name"));
    EXPECT_TRUE(NivelSegurancaAtivo(dm()));
    // Blanks around the name do not hide the marker from the comparison.
    EXPECT_TRUE(EhMarcadorSeguranca(" logon_name "));

    RemoverLogon(dm(), "estacao-a");
    // The marker, estacao-a and estacao-b made three rows; removing estacao-a leaves two.
    EXPECT_EQ(linhas(), 2);
    EXPECT_TRUE(ExcluirLogon(dm(), "estacao-b"));
    // The result tells whether a row was really deleted, so the second call for the same computer
    // gives false.
    EXPECT_FALSE(ExcluirLogon(dm(), "estacao-b"));
    // Adds a session beside the marker, so that the count of 1 after the deactivation shows this
    // row was spared.
    RegistrarLogon(dm(), "estacao-c", "caio");
    RemoverMarcadorSeguranca(dm());
    EXPECT_FALSE(NivelSegurancaAtivo(dm()));
    EXPECT_EQ(linhas(), 1) << "deactivation removes only the marker";

    // Without the logon table both do nothing.
    dm().ExecutarComando("DROP TABLE LOGON");
    RegistrarLogon(dm(), "estacao-d", "dora");
    RemoverLogon(dm(), "estacao-d");
    EXPECT_FALSE(NivelSegurancaAtivo(dm()));
}

TEST_P(Acesso, SenhaInicialSoNoArquivoDoDono)
{
    // SetUp has already worked with the settings file, so it is removed and written again with an
    // ordinary key. With the password key absent, the call below has to draw a new password and
    // close a file that already exists.
    QFile::remove(uGlobal.ArquivoIni);
    GravarIni(uGlobal.ArquivoIni, "Preferences", "DiasBackup", "7");
    ASSERT_TRUE(QFileInfo::exists(uGlobal.ArquivoIni));
    ApagarChaveIni(uGlobal.ArquivoIni, "CurrentVersion", "SupervisorPassword");
    const QString senha = SenhaInicialSupervisor();
    EXPECT_EQ(senha.size(), 10);
    EXPECT_TRUE(SoDoDono(uGlobal.ArquivoIni));
    EXPECT_EQ(SenhaInicialSupervisor(), senha) << "drawn once";
    // Later rewrites of the settings keep the file closed to others.
    GravarConfiguracao();
    GravarIni(uGlobal.ArquivoIni, "Preferences", "DiasBackup", "8");
    EXPECT_TRUE(SoDoDono(uGlobal.ArquivoIni));
    // Both rewrites above must carry the password over as well as the mode.
    EXPECT_EQ(LerIni(uGlobal.ArquivoIni, "CurrentVersion", "SupervisorPassword"), senha);

    // A file the installation wrote open to everyone is closed when the password is read from it.
    QFile::setPermissions(uGlobal.ArquivoIni, QFile::permissions(uGlobal.ArquivoIni) | QFileDevice::ReadOther
                                                  | QFileDevice::ReadGroup);
    // Called only for its effect on the file's mode; the password itself was compared above.
    SenhaInicialSupervisor();
    EXPECT_TRUE(SoDoDono(uGlobal.ArquivoIni));
}

// Medirix.ini copied from another workstation keeps that file's mode: at start the program closes it whenever it
// holds the supervisor's password, also when the database already has its digest and the password is not read.
TEST_P(Acesso, ArquivoComSenhaFechadoAOutrosNaAbertura)
{
    // Adds the two read bits to the present mode instead of replacing it, so the owner's own
    // rights stay as they are.
    const auto abrirAOutros = [] {
        QFile::setPermissions(uGlobal.ArquivoIni, QFile::permissions(uGlobal.ArquivoIni) | QFileDevice::ReadOther
                                                      | QFileDevice::ReadGroup);
    };
    ApagarChaveIni(uGlobal.ArquivoIni, "CurrentVersion", "SupervisorPassword");
    GravarIni(uGlobal.ArquivoIni, "Preferences", "DiasBackup", "7");
    abrirAOutros();
    // An empty return means there is nothing to report. It is expected for a file without the
    // password, for one that was closed and, at the end, for one that does not exist.
    EXPECT_TRUE(ProtegerArquivoSenhaSupervisor(uGlobal.ArquivoIni).isEmpty());
    EXPECT_FALSE(SoDoDono(uGlobal.ArquivoIni)) << "a file without the password is left as it is";

    GravarIni(uGlobal.ArquivoIni, "CurrentVersion", "SupervisorPassword", "Copiada#1");
    // Opened only after the password is written, because writing the settings may itself set the
    // file's mode.
    abrirAOutros();
    // Makes sure the file really is open to others first; otherwise the check after the call would
    // prove nothing.
    ASSERT_FALSE(SoDoDono(uGlobal.ArquivoIni));
    EXPECT_TRUE(ProtegerArquivoSenhaSupervisor(uGlobal.ArquivoIni).isEmpty());
    EXPECT_TRUE(SoDoDono(uGlobal.ArquivoIni));
    EXPECT_TRUE(ProtegerArquivoSenhaSupervisor(base_.pasta() + "/inexistente.ini").isEmpty());
}

// Gives the TEST_P cases their store; without an instantiation they would not run. The two plain
// TEST cases use no store and run once.
INSTANCIAR_NAS_DUAS_BASES(Acesso);

} // namespace
