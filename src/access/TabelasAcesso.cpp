#include "TabelasAcesso.h"

#include "EstruturaBase.h"
#include "Global.h"
#include "Ini.h"
#include "ModuloDados.h"
#include "Senha.h"
#include "Utilitarios.h"

#include <QDateTime>
#include <QDir>

namespace {
const QString SecaoInstalacao = QStringLiteral("CurrentVersion");
const QString ChaveSenhaInicial = QStringLiteral("SupervisorPassword");
constexpr int TamanhoSenha = 10;
} // namespace

QString SenhaInicialSupervisor()
{
    QString senha = LerIni(uGlobal.ArquivoIni, SecaoInstalacao, ChaveSenhaInicial);
    if (senha.isEmpty()) {
        senha = SenhaAleatoria(TamanhoSenha);
        GravarIni(uGlobal.ArquivoIni, SecaoInstalacao, ChaveSenhaInicial, senha);
    }
    return senha;
}

void VerificarPastaBase()
{
    // The client-server store names a database, not a folder.
    if (uGlobal.TipoAlias.toUpper() == QLatin1String("INTRBASE"))
        return;
    const QString pasta = uGlobal.PastaBaseDados;
    if (pasta.trimmed().isEmpty() || !QDir(pasta).exists())
        throw ErroPastaBase(QStringLiteral("Pasta %1 não encontrada!\nA aplicação será encerrada!").arg(pasta).toStdString());
}

void PrepararTabelasAcesso(TfdmApf& dm)
{
    VerificarPastaBase();
    uGlobal.UsuarioAtual = QStringLiteral("0");
    uGlobal.NomeUsuarioAtual = QStringLiteral("Supervisor");
    uGlobal.NivelAcessoAtual = QStringLiteral("Supervisão");
    if (!dm.TabelaExiste(QStringLiteral("LOGON")))
        CreateDbLogon(dm);
    if (!dm.TabelaExiste(QStringLiteral("USUARIO")))
        CreateDbUsuario(dm);
    if (!dm.TabelaExiste(QStringLiteral("GRUPO")))
        CreateDbGrupo(dm);

    const QString conexao = QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
    Transacao t(dm);
    // A database shared by several workstations keeps the supervisor password of the first one that prepared it:
    // the row is rewritten (name, level, status) but its password is set only while it has none.
    QString senhaGravada;
    dm.ConsultarValor(QStringLiteral("SELECT SENHA FROM USUARIO WHERE CO_USUARIO = ?"), senhaGravada, {0});
    if (senhaGravada.trimmed().isEmpty()) {
        const DigestoSenha d = GerarDigesto(SenhaInicialSupervisor());
        dm.ExecutarComando(QStringLiteral("DELETE FROM USUARIO WHERE CO_USUARIO = ?"), {0});
        dm.InserirLinha(QStringLiteral("USUARIO"), {0, QStringLiteral("Supervisor"), d.senha, d.chave,
                                                    QStringLiteral("Supervisão"), QStringLiteral("A"), conexao});
    } else {
        dm.ExecutarComando(QStringLiteral("UPDATE USUARIO SET NO_USUARIO = ?, ACESSO = ?, STATUS = ?, CONEXAO = ? "
                                          "WHERE CO_USUARIO = ?"),
                           {QStringLiteral("Supervisor"), QStringLiteral("Supervisão"), QStringLiteral("A"), conexao, 0});
    }
    t.confirmar();
}

bool NivelSegurancaAtivo(TfdmApf& dm)
{
    if (!dm.TabelaExiste(QStringLiteral("LOGON")))
        return false;
    QString n = QStringLiteral("0");
    dm.ConsultarValor(QStringLiteral("SELECT COUNT(*) FROM LOGON WHERE COMPUTER_NAME = ? AND USER_NAME = ? AND "
                                     "CONNECTION = ? AND NO_USUARIO = ?"),
                      n, {QStringLiteral("logon_name"), QStringLiteral("-"), QStringLiteral("-"), QStringLiteral("-")});
    return n.toInt() > 0;
}

namespace {
const QString Marcador = QStringLiteral("logon_name");
}

void RemoverMarcadorSeguranca(TfdmApf& dm)
{
    if (dm.TabelaExiste(QStringLiteral("LOGON")))
        dm.ExecutarComando(QStringLiteral("DELETE FROM LOGON WHERE COMPUTER_NAME = ? AND USER_NAME = ? AND CONNECTION = ? "
                                          "AND NO_USUARIO = ?"),
                           {Marcador, QStringLiteral("-"), QStringLiteral("-"), QStringLiteral("-")});
}

void RemoverLogon(TfdmApf& dm)
{
    const QString computador = NomeComputador();
    if (computador.isEmpty() || !dm.TabelaExiste(QStringLiteral("LOGON")))
        return;
    // A computer that happens to carry the marker's name never deletes the marker.
    dm.ExecutarComando(QStringLiteral("DELETE FROM LOGON WHERE COMPUTER_NAME = ? AND COMPUTER_NAME <> ?"),
                       {computador, Marcador});
}

void EncerrarAcessoUsuario(TfdmApf& dm)
{
    const QString usuario = uGlobal.UsuarioAtual;
    if (usuario.isEmpty() || usuario == QLatin1String("0") || !dm.TabelaExiste(QStringLiteral("USUARIO")))
        return;
    dm.ExecutarComando(QStringLiteral("UPDATE USUARIO SET CONEXAO = ? WHERE CO_USUARIO = ?"),
                       {QString(), usuario.toInt()});
}

QString PapelUsuarioProjeto(TfdmApf& dm, const QString& aplicacao, const QString& projeto, const QString& usuario)
{
    QString papel;
    if (dm.TabelaExiste(QStringLiteral("GRUPO")))
        dm.ConsultarValor(QStringLiteral("SELECT PAPEL FROM GRUPO WHERE CO_APLICATIVO = ? AND CO_PROJETO = ? AND CO_USUARIO = ?"),
                          papel, {aplicacao, projeto, usuario.toInt()});
    return papel;
}
