// The access tables on the server store for a workstation role given the README's rights: the role reads no
// digest and writes no user row nor the security marker itself, while sign-on, password changes and user
// registration work through the store's access functions.

#include "Acesso.h"
#include "BaseDeTeste.h"
#include "DireitosReadme.h"
#include "EstruturaBase.h"
#include "Global.h"
#include "Ini.h"
#include "ModuloDados.h"
#include "Senha.h"
#include "ServidorPostgres.h"
#include "TabelasAcesso.h"
#include "Usuario.h"
#include "UsuariosServidor.h"

#include <QCoreApplication>
#include <QFile>
#include <QRegularExpression>
#include <QSqlQuery>

namespace {

using R = VerificacaoAcesso::Resultado;

class AcessoPorFuncoesServidor : public ::testing::Test {
protected:
    void SetUp() override
    {
        QString motivo;
        if (!dono_.abrir(TipoBase::PostgreSQL, motivo))
            SEM_BASE_DISPONIVEL(motivo);
        pg_ = ServidorPostgres::instancia();
        // The owner's start: the access tables, the supervisor and the functions.
        PrepararTabelasAcesso(dono_.dm());
        VerificarEstrutura(dono_.dm());
        InserirMarcadorSeguranca(dono_.dm());
        ASSERT_FALSE(AcessoPorFuncoes(dono_.dm())) << "the owner writes the access tables itself";
        {
            // A later start finds the functions in place and locks nothing that workstations write.
            QSqlDatabase outra = dono_.segundaConexao(QStringLiteral("trava"));
            QSqlQuery q(outra);
            ASSERT_TRUE(q.exec("BEGIN") && q.exec("LOCK TABLE logon IN ROW EXCLUSIVE MODE"));
            EXPECT_NO_THROW(ProtegerTabelasAcesso(dono_.dm()));
            q.exec("ROLLBACK");
        }
        QSqlDatabase::removeDatabase(QStringLiteral("trava"));
        // A restored database has them open to everyone again: the next start closes them.
        dono_.dm().ExecutarComando("GRANT EXECUTE ON FUNCTION public.medirix_remover_marcador(integer, text) TO PUBLIC");
        ProtegerTabelasAcesso(dono_.dm());
        QString aberta;
        dono_.dm().ConsultarValor("SELECT has_function_privilege('public', "
                                  "'public.medirix_remover_marcador(integer, text)', 'EXECUTE')",
                                  aberta);
        EXPECT_EQ(aberta, QStringLiteral("false"));
        const DigestoSenha d = GerarDigesto(QStringLiteral("Ana12345"));
        dono_.dm().InserirLinha("USUARIO", {1, QStringLiteral("Ana Técnica"), d.senha, d.chave, QStringLiteral("Técnico"),
                                            QStringLiteral("A"), QVariant()});
        base_ = dono_.dm().dbApf().databaseName();
        papel_ = QStringLiteral("analista_%1").arg(QCoreApplication::applicationPid());
        pg_->executar(QStringLiteral("DROP ROLE IF EXISTS %1").arg(papel_));
        QString senhaPapel;
        const QStringList comandos = ComandosDireitosDoReadme(papel_, senhaPapel);
        ASSERT_GE(comandos.size(), 2) << "bloco pg-grant do README";
        for (const QString& c : comandos)
            ASSERT_TRUE(pg_->executar(c, c.startsWith(QLatin1String("CREATE ROLE")) ? QStringLiteral("postgres") : base_))
                << c.toStdString();
        supervisor_ = LerIni(uGlobal.ArquivoIni, "CurrentVersion", "SupervisorPassword");
        ASSERT_FALSE(supervisor_.isEmpty());
        // The workstation, as that role.
        qputenv("PGUSER", papel_.toUtf8());
        qputenv("PGPASSWORD", senhaPapel.toUtf8());
        dono_.dm().Desconectar();
        dono_.dm().Conectar();
        donoDb_ = dono_.segundaConexao(QStringLiteral("dono"));
        ASSERT_TRUE(donoDb_.isOpen());
    }

    void TearDown() override
    {
        DefinirProvaAcesso(QString(), QString());
        donoDb_ = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("dono"));
        qunsetenv("PGPASSWORD");
        qputenv("PGUSER", "postgres");
        if (pg_ && !papel_.isEmpty()) {
            pg_->executar(QStringLiteral("DROP OWNED BY %1").arg(papel_), base_);
            pg_->executar(QStringLiteral("DROP ROLE IF EXISTS %1").arg(papel_));
        }
    }

    TfdmApf& dm() { return dono_.dm(); }

    // The native code of the store's refusal of a statement run as the role; empty when it ran.
    QString recusa(const QString& sql, const QVariantList& valores = {})
    {
        try {
            dm().ExecutarComando(sql, valores);
        } catch (const ErroBanco& e) {
            return e.codigoNativo();
        }
        return QString();
    }

    QString doDono(const char* coluna, int codigo)
    {
        QSqlQuery q(donoDb_);
        q.prepare(QStringLiteral("SELECT %1 FROM USUARIO WHERE CO_USUARIO = ?").arg(QLatin1String(coluna)));
        q.addBindValue(codigo);
        return q.exec() && q.next() ? q.value(0).toString() : QString();
    }

    R entrar(const QString& codigo, const QString& senha)
    {
        VerificacaoAcesso v(dm());
        v.Iniciar();
        return v.SairDaSenha(codigo, senha);
    }

    BaseDeTeste dono_;
    ServidorPostgres* pg_ = nullptr;
    QSqlDatabase donoDb_; ///< the owner's own session, for reading what the role may not
    QString base_, papel_, supervisor_;
};

TEST_F(AcessoPorFuncoesServidor, PapelNaoLeDigestosNemEscreveUsuariosNemOMarcador)
{
    ASSERT_TRUE(AcessoPorFuncoes(dm()));
    const DigestoSenha outro = GerarDigesto(QStringLiteral("feito-fora"));
    const struct {
        const char* nome;
        QString sql;
        QVariantList valores;
    } casos[] = {
        {"ler digestos", "SELECT SENHA, CHAVE FROM USUARIO", {}},
        {"ler tudo", "SELECT * FROM USUARIO", {}},
        {"ler o sal", "SELECT CHAVE FROM USUARIO WHERE CO_USUARIO = 0", {}},
        {"trocar o digesto do supervisor", "UPDATE USUARIO SET SENHA = ?, CHAVE = ? WHERE CO_USUARIO = 0", {outro.senha, outro.chave}},
        {"subir o próprio nível", "UPDATE USUARIO SET ACESSO = 'Supervisão' WHERE CO_USUARIO = 1", {}},
        {"excluir o supervisor", "DELETE FROM USUARIO WHERE CO_USUARIO = 0", {}},
        {"incluir um supervisor", "INSERT INTO USUARIO VALUES (9, 'Eu', ?, ?, 'Supervisão', 'A', NULL)", {outro.senha, outro.chave}},
        {"gravar um marcador", "INSERT INTO LOGON VALUES ('logon_name', 'x', 'x', 'x')", {}},
        {"dar-se a liderança", "INSERT INTO GRUPO VALUES ('APP', 'P1', 1, 'Liderança')", {}},
        {"mudar o próprio papel", "UPDATE GRUPO SET PAPEL = 'Liderança' WHERE CO_USUARIO = 1", {}},
        {"gravar sem prova", "SELECT public.medirix_gravar_usuario(0, ?, true, 9, 'Eu', 'Supervisão', 'A', ?, ?, NULL, NULL, NULL, NULL)",
         {outro.senha, outro.senha, outro.chave}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(recusa(c.sql, c.valores), QStringLiteral("42501"));
    }
    // The marker is out of reach of the session rows' rights: neither deleted nor changed, and still read.
    EXPECT_EQ(dm().ExecutarAlteracao("DELETE FROM LOGON WHERE COMPUTER_NAME = 'logon_name'"), 0);
    EXPECT_EQ(dm().ExecutarAlteracao("UPDATE LOGON SET USER_NAME = 'x' WHERE COMPUTER_NAME = 'logon_name'"), 0);
    EXPECT_TRUE(NivelSegurancaAtivo(dm()));
    // A forged proof removes nothing.
    QString removido;
    dm().ConsultarValor("SELECT public.medirix_remover_marcador(0, ?)", removido, {outro.senha});
    EXPECT_EQ(removido, QStringLiteral("false"));
    RemoverMarcadorSeguranca(dm()); // no supervisor signed on in this run
    EXPECT_TRUE(NivelSegurancaAtivo(dono_.dm()));
    // What the program reads and writes of the other tables stays open, and check finds nothing missing.
    EXPECT_TRUE(PermissoesAusentes(dm()).isEmpty()) << PermissoesAusentes(dm()).join(", ").toStdString();
    RegistrarLogon(dm(), QStringLiteral("estacao-a#1"), QStringLiteral("ana"));
    EXPECT_EQ(ListarLogons(dm()).size(), 1);
    EXPECT_TRUE(ExcluirLogon(dm(), QStringLiteral("estacao-a#1")));
    // Nothing of the above changed the rows.
    EXPECT_EQ(doDono("ACESSO", 1), QStringLiteral("Técnico"));
    EXPECT_TRUE(SenhaConfere(supervisor_, doDono("SENHA", 0), doDono("CHAVE", 0)));
}

TEST_F(AcessoPorFuncoesServidor, AcessoTrocaDeSenhaERegistroDeUsuariosFuncionam)
{
    // A start as the role rewrites the supervisor's row but keeps its password.
    ASSERT_NO_THROW(PrepararTabelasAcesso(dm()));
    EXPECT_TRUE(SenhaConfere(supervisor_, doDono("SENHA", 0), doDono("CHAVE", 0)));
    TUsuario lido(dm());
    lido.DefinirCodigo("1");
    ASSERT_TRUE(lido.Ler());
    EXPECT_EQ(lido.Nome(), QStringLiteral("Ana Técnica"));
    EXPECT_TRUE(lido.Senha().isEmpty());
    EXPECT_TRUE(lido.Chave().isEmpty());
    EXPECT_TRUE(lido.SenhaConfere("Ana12345"));
    EXPECT_FALSE(lido.SenhaConfere("ana12345"));

    // Sign-on: a wrong password is refused, the right one signs on and marks the connection.
    EXPECT_EQ(entrar("1", "errada"), R::NaoRegistrado);
    EXPECT_EQ(entrar("1", "Ana12345"), R::Conferido);
    EXPECT_EQ(uGlobal.NomeUsuarioAtual, QStringLiteral("Ana Técnica"));
    EXPECT_FALSE(doDono("CONEXAO", 1).isEmpty());
    // A technician's proof registers nobody.
    EXPECT_THROW(GravarUsuarioServidor(dm(), {7, "Eva", "Supervisão", "A", {}}, "Eva77", nullptr), ErroBanco);
    EncerrarAcessoUsuario(dm(), "1");
    EXPECT_TRUE(doDono("CONEXAO", 1).isEmpty());

    // Password change in the sign-on dialog, proven by the password just typed.
    {
        VerificacaoAcesso v(dm());
        v.Iniciar();
        ASSERT_EQ(v.SairDaSenha("1", "Ana12345"), R::Conferido);
        ASSERT_TRUE(v.IniciarTroca());
        EXPECT_EQ(v.SairDaSenha("1", "NovaAna9"), R::SenhaAlterada);
    }
    EXPECT_EQ(entrar("1", "Ana12345"), R::NaoRegistrado);
    EXPECT_EQ(entrar("1", "NovaAna9"), R::Conferido);
    EXPECT_FALSE(TrocarSenhaServidor(dm(), 1, "Ana12345", "Tomada1", MarcaConexaoHoje()));
    EXPECT_EQ(entrar("1", "NovaAna9"), R::Conferido);

    EXPECT_THROW(GravarGrupoServidor(dm(), "APP", "P1", 1, "Liderança", nullptr), ErroBanco);
    // A supervisor's sign-on checked and then cancelled leaves the technician signed on, without the supervisor's
    // authority.
    {
        const UsuarioConectado antes = UsuarioConectado::Atual();
        ASSERT_EQ(entrar("0", supervisor_), R::Conferido);
        antes.Restaurar();
        EXPECT_THROW(GravarUsuarioServidor(dm(), {7, "Eva", "Gerência", "A", {}}, "Eva77", nullptr), ErroBanco);
    }
    // The supervisor signs on and registers, changes and deletes users.
    ASSERT_EQ(entrar("0", supervisor_), R::Conferido);
    ASSERT_NO_THROW(GravarUsuarioServidor(dm(), {7, "Eva", "Gerência", "A", {}}, "Eva77", nullptr));
    EXPECT_EQ(entrar("7", "Eva77"), R::Conferido);
    ASSERT_EQ(entrar("0", supervisor_), R::Conferido);
    try {
        GravarUsuarioServidor(dm(), {7, "Eva", "Gerência", "A", {}}, "Outra", nullptr);
        ADD_FAILURE() << "a code in use was taken";
    } catch (const ErroBanco& e) {
        EXPECT_EQ(e.codigo(), int(ErroChaveDuplicada)) << e.mensagemComCausa().toStdString();
    }
    // Project roles: included and changed by the supervisor, a stale change refused.
    ASSERT_NO_THROW(GravarGrupoServidor(dm(), "APP", "P1", 7, "Análise", nullptr));
    const QString analise = QStringLiteral("Análise");
    ASSERT_NO_THROW(GravarGrupoServidor(dm(), "APP", "P1", 7, "Liderança", &analise));
    EXPECT_EQ(PapelUsuarioProjeto(dm(), "APP", "P1", "7"), QStringLiteral("Liderança"));
    EXPECT_THROW(GravarGrupoServidor(dm(), "APP", "P1", 7, "Análise", &analise), ErroBanco);
    EXPECT_EQ(PapelUsuarioProjeto(dm(), "APP", "P1", "7"), QStringLiteral("Liderança"));
    const DadosUsuario comoLido{7, "Eva", "Gerência", "A", doDono("CONEXAO", 7)};
    ASSERT_NO_THROW(GravarUsuarioServidor(dm(), {7, "Eva Lima", "Supervisão", "A", {}}, QString(), &comoLido));
    EXPECT_EQ(doDono("ACESSO", 7), QStringLiteral("Supervisão"));
    EXPECT_EQ(entrar("7", "Eva77"), R::Conferido) << "a change without a password keeps it";
    // A write from a stale read is refused, and so is a delete.
    ASSERT_EQ(entrar("0", supervisor_), R::Conferido);
    try {
        GravarUsuarioServidor(dm(), {7, "Eva", "Técnico", "A", {}}, QString(), &comoLido);
        ADD_FAILURE() << "a stale write went through";
    } catch (const ErroBanco& e) {
        EXPECT_EQ(e.codigo(), int(ErroRegistroAlterado));
    }
    EXPECT_THROW(ExcluirUsuarioServidor(dm(), comoLido), ErroBanco);
    EXPECT_EQ(doDono("ACESSO", 7), QStringLiteral("Supervisão"));
    const DadosUsuario atual{7, "Eva Lima", "Supervisão", "A", doDono("CONEXAO", 7)};
    ASSERT_NO_THROW(ExcluirUsuarioServidor(dm(), atual));
    EXPECT_TRUE(doDono("CO_USUARIO", 7).isEmpty());
    EXPECT_THROW(ExcluirUsuarioServidor(dm(), {0, "Supervisor", "Supervisão", "A", doDono("CONEXAO", 0)}), ErroBanco);

    // The supervisor's own password change, and the deactivation that only the supervisor may do.
    {
        VerificacaoAcesso v(dm());
        v.Iniciar();
        ASSERT_EQ(v.SairDaSenha("0", supervisor_), R::Conferido);
        ASSERT_TRUE(v.IniciarTroca());
        EXPECT_EQ(v.SairDaSenha("0", "Chefe2027"), R::SenhaAlterada);
    }
    EXPECT_TRUE(SenhaConfere("Chefe2027", doDono("SENHA", 0), doDono("CHAVE", 0)));
    RemoverMarcadorSeguranca(dm());
    EXPECT_FALSE(NivelSegurancaAtivo(dm()));
    InserirMarcadorSeguranca(dm());
    EXPECT_TRUE(NivelSegurancaAtivo(dm()));
}

} // namespace
