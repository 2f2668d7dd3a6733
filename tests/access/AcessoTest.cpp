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

namespace {

using R = VerificacaoAcesso::Resultado;

// Readable and writable by its owner, closed to group and others.
bool SoDoDono(const QString& arquivo)
{
    const QFileDevice::Permissions p = QFile::permissions(arquivo);
    const QFileDevice::Permissions outros = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
        | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    return (p & QFileDevice::ReadOwner) && (p & QFileDevice::WriteOwner) && !(p & outros);
}

class Acesso : public TesteBase {
protected:
    void SetUp() override
    {
        TesteBase::SetUp();
        if (IsSkipped())
            return;
        PrepararTabelasAcesso(dm());
        usuario(1, "Ana Técnica", "Técnico", "Ana12345");
        usuario(2, "Gil Gerente", "Gerência", "Gil#2");
    }

    void usuario(int codigo, const char* nome, const char* acesso, const QString& senha, const char* status = "A")
    {
        const DigestoSenha d = GerarDigesto(senha);
        dm().InserirLinha("USUARIO", {codigo, QString::fromUtf8(nome), d.senha, d.chave, QString::fromUtf8(acesso),
                                      QString::fromLatin1(status), QVariant()});
    }

    QString coluna(const char* col, int codigo)
    {
        QString v;
        dm().ConsultarValor(QStringLiteral("SELECT %1 FROM USUARIO WHERE CO_USUARIO = ?").arg(QLatin1String(col)), v, {codigo});
        return v;
    }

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
    u.DefinirConexao("01/02/2026 10:11:12");
    EXPECT_TRUE(u.Atualizar());
    EXPECT_EQ(coluna("SENHA", 1), senha);
    EXPECT_EQ(coluna("CHAVE", 1), chave);
    EXPECT_EQ(coluna("CONEXAO", 1), "01/02/2026 10:11:12");

    // A new password draws a new salt; the old one stops matching.
    u.DefinirSenha("Nova#1");
    EXPECT_TRUE(u.Atualizar());
    EXPECT_NE(coluna("CHAVE", 1), chave);
    TUsuario relido(dm());
    relido.DefinirCodigo("1");
    ASSERT_TRUE(relido.Ler());
    EXPECT_TRUE(relido.SenhaConfere("Nova#1"));
    EXPECT_FALSE(relido.SenhaConfere("Ana12345"));

    // Unknown and non-numeric codes read nothing and clear the object.
    for (const char* codigo : {"99", "abc", ""}) {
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
    for (const char* tentativa : {"Kdqd", "3141", "Hana", ""})
        EXPECT_FALSE(u.SenhaConfere(tentativa)) << tentativa;

    dm().ExecutarComando("UPDATE USUARIO SET SENHA = ?, CHAVE = ? WHERE CO_USUARIO = ?", {"Xyzw", "1234", 0});
    PrepararTabelasAcesso(dm());
    TUsuario s(dm());
    s.DefinirCodigo("0");
    ASSERT_TRUE(s.Ler());
    EXPECT_TRUE(s.SenhaConfere(SenhaInicialSupervisor())) << "the supervisor can always sign on";
}

TEST_P(Acesso, TresSaidasDaSenhaEsgotamOLimite)
{
    uGlobal.UsuarioAtual = "0";
    uGlobal.NomeUsuarioAtual.clear();
    VerificacaoAcesso v(dm());
    v.Iniciar();
    EXPECT_EQ(v.SairDaSenha(" ", "x"), R::FaltaCodigo);
    EXPECT_EQ(v.SairDaSenha("1", "  "), R::FaltaSenha);
    EXPECT_EQ(v.Tentativas(), 0) << "blank fields do not count";
    EXPECT_EQ(v.SairDaSenha("1", "errada"), R::NaoRegistrado);
    EXPECT_EQ(v.SairDaSenha("42", "Ana12345"), R::NaoRegistrado);
    EXPECT_EQ(uGlobal.UsuarioAtual, "0") << "a failed check signs nobody on";
    EXPECT_TRUE(uGlobal.NomeUsuarioAtual.isEmpty());
    EXPECT_EQ(v.SairDaSenha("1", "Ana12345"), R::LimiteEsgotado) << "the third exit ends, even with the right password";
    EXPECT_EQ(uGlobal.EstadoSeguranca, "Limite esgotado");
    EXPECT_EQ(uGlobal.UsuarioAtual, "0");
    EXPECT_EQ(AvaliarDesfechoAcesso().mensagem, "Limite esgotado!");
    EXPECT_TRUE(AvaliarDesfechoAcesso().encerrar);

    // Showing the dialog again restarts the counter; successful exits count too.
    uGlobal.EstadoSeguranca.clear();
    v.Iniciar();
    EXPECT_EQ(v.SairDaSenha("1", "Ana12345"), R::Conferido);
    EXPECT_EQ(v.SairDaSenha("1", "Ana12345"), R::Conferido);
    EXPECT_EQ(v.SairDaSenha("1", "Ana12345"), R::LimiteEsgotado);
}

TEST_P(Acesso, AcessoConferidoPreencheOUsuarioEMarcaAConexao)
{
    VerificacaoAcesso v(dm());
    v.Iniciar();
    EXPECT_FALSE(v.Entrar()) << "Entrar acts only after a check";
    EXPECT_FALSE(v.IniciarTroca());
    EXPECT_TRUE(uGlobal.SinalAcesso.isEmpty());
    ASSERT_EQ(v.SairDaSenha("2", "Gil#2"), R::Conferido);
    EXPECT_EQ(uGlobal.UsuarioAtual, "2");
    EXPECT_EQ(uGlobal.NomeUsuarioAtual, "Gil Gerente");
    EXPECT_EQ(uGlobal.NivelAcessoAtual, "Gerência");
    EXPECT_EQ(uGlobal.StatusUsuarioAtual, "A");
    EXPECT_EQ(v.NomeConferido(), "Gil Gerente");
    EXPECT_EQ(coluna("CONEXAO", 2).size(), 19);
    EXPECT_TRUE(v.Entrar());
    EXPECT_EQ(uGlobal.SinalAcesso, "OK");
    EXPECT_FALSE(AvaliarDesfechoAcesso().encerrar);

    EncerrarAcessoUsuario(dm());
    EXPECT_TRUE(coluna("CONEXAO", 2).isEmpty()) << "sign-off empties the connection mark";
}

TEST_P(Acesso, TrocaDeSenhaDuraSoParaQuemNaoESupervisor)
{
    VerificacaoAcesso v(dm());
    v.Iniciar();
    ASSERT_EQ(v.SairDaSenha("1", "Ana12345"), R::Conferido);
    const QString chave = coluna("CHAVE", 1);
    ASSERT_TRUE(v.IniciarTroca());
    EXPECT_EQ(v.SairDaSenha("1", ""), R::TrocaDesfeita);
    EXPECT_FALSE(v.ModoTroca());
    EXPECT_EQ(v.SenhaConferida(), "Ana12345");
    ASSERT_TRUE(v.IniciarTroca());
    EXPECT_EQ(v.SairDaSenha("1", "Outra#9"), R::SenhaAlterada);
    EXPECT_EQ(VerificacaoAcesso::Mensagem(R::SenhaAlterada), "Senha alterada!");
    EXPECT_TRUE(v.ModoTroca()) << "the change mode stays on";
    EXPECT_EQ(v.Tentativas(), 1) << "a change is not an attempt";
    EXPECT_NE(coluna("CHAVE", 1), chave) << "a new salt";
    EXPECT_EQ(coluna("CONEXAO", 1), MarcaConexaoHoje()) << "the change stores the date alone";
    TUsuario u(dm());
    u.DefinirCodigo("1");
    ASSERT_TRUE(u.Ler());
    EXPECT_TRUE(u.SenhaConfere("Outra#9"));

    // The supervisor hears "Senha alterada!" but the row is untouched and rebuilt at the next start.
    const QString inicial = SenhaInicialSupervisor();
    VerificacaoAcesso s(dm());
    s.Iniciar();
    ASSERT_EQ(s.SairDaSenha("0", inicial), R::Conferido);
    const QString senha0 = coluna("SENHA", 0);
    ASSERT_TRUE(s.IniciarTroca());
    EXPECT_EQ(s.SairDaSenha("0", "Mudei#0"), R::SenhaAlterada);
    EXPECT_EQ(coluna("SENHA", 0), senha0);
    PrepararTabelasAcesso(dm());
    TUsuario s0(dm());
    s0.DefinirCodigo("0");
    ASSERT_TRUE(s0.Ler());
    EXPECT_TRUE(s0.SenhaConfere(inicial));
    EXPECT_FALSE(s0.SenhaConfere("Mudei#0"));
}

TEST(DesfechoAcesso, OrdemDasSaidas)
{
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
        uGlobal.EstadoSeguranca = QString::fromUtf8(c.estado);
        uGlobal.NomeUsuarioAtual = QString::fromUtf8(c.nome);
        uGlobal.StatusUsuarioAtual = QString::fromUtf8(c.status);
        const DesfechoAcesso d = AvaliarDesfechoAcesso();
        EXPECT_EQ(d.encerrar, c.encerrar) << c.estado << "/" << c.nome << "/" << c.status;
        EXPECT_EQ(d.mensagem, QString::fromUtf8(c.mensagem)) << c.estado << "/" << c.nome << "/" << c.status;
    }
}

TEST_P(Acesso, PapelDoProjetoESemGrupoSemProjeto)
{
    dm().InserirLinha("GRUPO", {"APP", "P1", 1, "Análise"});
    dm().InserirLinha("GRUPO", {"APP", "P2", 1, "Liderança"});
    EXPECT_EQ(PapelUsuarioProjeto(dm(), "APP", "P1", "1"), "Análise");
    EXPECT_EQ(PapelUsuarioProjeto(dm(), "APP", "P2", "1"), "Liderança");
    EXPECT_EQ(PapelUsuarioProjeto(dm(), "APP", "P1", "2"), "");

    EstadoGlobal& g = uGlobal;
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
    contexto("2", "P2");
    AplicarPapelAposAcesso(dm());
    EXPECT_TRUE(g.PapelAtual.isEmpty());
    EXPECT_TRUE(g.AplicacaoAtual.isEmpty() && g.ProjetoAtual.isEmpty() && g.CategoriaAtual.isEmpty()
                && g.SituacaoAtual.isEmpty())
        << "a non-supervisor without a group row starts with no current project";
    contexto("0", "P9");
    AplicarPapelAposAcesso(dm());
    EXPECT_EQ(g.ProjetoAtual, "P9") << "the supervisor needs no role";

    EliminarGruposUsuario(dm(), "1");
    EXPECT_EQ(contar("SELECT COUNT(*) FROM GRUPO WHERE CO_USUARIO = ?", {1}), 0);
}

TEST_P(Acesso, TabelaDeUsuariosVaziaLiberaAsOpcoes)
{
    TabelaUsuarioExiste(dm());
    EXPECT_EQ(uGlobal.EstadoSeguranca, "Tabela existe");
    dm().ExecutarComando("DELETE FROM USUARIO");
    TabelaUsuarioExiste(dm());
    EXPECT_EQ(uGlobal.EstadoSeguranca, "Liberar opções");
    dm().ExecutarComando("DROP TABLE USUARIO");
    uGlobal.EstadoSeguranca.clear();
    TabelaUsuarioExiste(dm());
    EXPECT_EQ(uGlobal.EstadoSeguranca, "Liberar opções");
}

TEST_P(Acesso, LinhasDeLogonEMarcador)
{
    const auto linhas = [this] { return contar("SELECT COUNT(*) FROM LOGON"); };
    InserirMarcadorSeguranca(dm());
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
    EXPECT_TRUE(EhMarcadorSeguranca(" logon_name "));

    RemoverLogon(dm(), "estacao-a");
    EXPECT_EQ(linhas(), 2);
    EXPECT_TRUE(ExcluirLogon(dm(), "estacao-b"));
    EXPECT_FALSE(ExcluirLogon(dm(), "estacao-b"));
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
    EXPECT_EQ(LerIni(uGlobal.ArquivoIni, "CurrentVersion", "SupervisorPassword"), senha);

    // A file the installation wrote open to everyone is closed when the password is read from it.
    QFile::setPermissions(uGlobal.ArquivoIni, QFile::permissions(uGlobal.ArquivoIni) | QFileDevice::ReadOther
                                                  | QFileDevice::ReadGroup);
    SenhaInicialSupervisor();
    EXPECT_TRUE(SoDoDono(uGlobal.ArquivoIni));
}

INSTANCIAR_NAS_DUAS_BASES(Acesso);

} // namespace
