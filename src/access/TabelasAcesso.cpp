/*
 * Prepares the access tables and the supervisor account, and keeps the table of running sessions.
 * PrepararTabelasAcesso comes first: it checks the database folder, creates missing tables and
 * settles row 0 of USUARIO. LOGON holds two kinds of rows, one per running program and a single
 * marker that switches the security level on, so the session functions filter the marker out by
 * its name. Where AcessoPorFuncoes holds, the supervisor and marker changes made here at start and
 * on request go through server functions instead of direct statements. Other functions narrow file
 * permissions, because the settings file can hold the supervisor's initial password.
 */
#include "TabelasAcesso.h"

#include "EstruturaBase.h"
#include "Global.h"
#include "Ini.h"
#include "ModuloDados.h"
#include "Senha.h"
#include "Usuario.h"
#include "UsuariosServidor.h"
#include "Utilitarios.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

namespace {
const QString SecaoInstalacao = QStringLiteral("CurrentVersion");
const QString ChaveSenhaInicial = QStringLiteral("SupervisorPassword");
constexpr int TamanhoSenha = 10;
// The marker is a LOGON row with this computer name and a dash in the other three columns.
// Changing either text would leave markers already stored unrecognised.
const QString Marcador = QStringLiteral("logon_name");
const QString TracoMarcador = QStringLiteral("-");

// The settings file that holds the password is readable by its owner only (never through a link, never made
// writable when it was not). False when the file stays open to others.
bool restringirArquivo(const QString& arquivo) { return RestringirArquivoIni(arquivo); }

// A digest written by this program: hex of 32 bytes with the hex of a 16-byte salt. An older row keeps a reversible
// form as long as the password instead, which never matches.
bool ehDigesto(const QString& senha, const QString& chave)
{
    const auto hex = [](const QString& s, int tamanho) {
        if (s.size() != tamanho)
            return false;
        for (QChar c : s)
            if (!c.isDigit() && !(c >= QLatin1Char('a') && c <= QLatin1Char('f')) && !(c >= QLatin1Char('A') && c <= QLatin1Char('F')))
                return false;
        return true;
    };
    // Both parts must fit: a password column of 64 hex characters with an empty salt does not
    // count as a digest. Blanks around the stored texts are ignored.
    return hex(senha.trimmed(), 64) && hex(chave.trimmed(), 32);
}

// The database folder of the embedded store exists (the client-server store has none).
bool pastaBaseExiste()
{
    if (uGlobal.TipoAlias.toUpper() == QLatin1String("INTRBASE"))
        return true;
    // The blank test is needed because QDir takes an empty path for the current folder, which
    // would pass as existing.
    return !uGlobal.PastaBaseDados.trimmed().isEmpty() && QDir(uGlobal.PastaBaseDados).exists();
}

void criarTabelasAcesso(TfdmApf& dm)
{
    if (!dm.TabelaExiste(QStringLiteral("LOGON")))
        CreateDbLogon(dm);
    if (!dm.TabelaExiste(QStringLiteral("USUARIO")))
        CreateDbUsuario(dm);
    if (!dm.TabelaExiste(QStringLiteral("GRUPO")))
        CreateDbGrupo(dm);
}

// Row 0 written anew: the supervisor's name, level and status with the given digest.
void reescreverSupervisor(TfdmApf& dm, const DigestoSenha& d, const QString& conexao)
{
    // Between the delete and the insert there is no row 0, so both callers run this inside a
    // Transacao.
    dm.ExecutarComando(QStringLiteral("DELETE FROM USUARIO WHERE CO_USUARIO = ?"), {0});
    // The values carry no column names; their order alone ties them to the columns of USUARIO.
    dm.InserirLinha(QStringLiteral("USUARIO"), {0, QStringLiteral("Supervisor"), d.senha, d.chave,
                                                QStringLiteral("Supervisão"), QStringLiteral("A"), conexao});
}
} // namespace

void GravarSenhaSupervisor(TfdmApf& dm, const QString& senha, const QString& conexao)
{
    criarTabelasAcesso(dm);
    const DigestoSenha d = GerarDigesto(senha);
    Transacao t(dm);
    reescreverSupervisor(dm, d, conexao);
    t.confirmar();
}

QString SenhaInicialSupervisor()
{
    // The first call finds no setting, draws 10 characters and stores them; later calls read the
    // same text back. The result is the plain password, which callers turn into a digest before it
    // reaches the database.
    QString senha = LerIni(uGlobal.ArquivoIni, SecaoInstalacao, ChaveSenhaInicial);
    if (senha.isEmpty()) {
        senha = SenhaAleatoria(TamanhoSenha);
        GravarIniRestrito(uGlobal.ArquivoIni, SecaoInstalacao, ChaveSenhaInicial, senha);
    } else {
        restringirArquivo(uGlobal.ArquivoIni); // a file written by the installation with wider permissions
    }
    return senha;
}

QString ProtegerArquivoSenhaSupervisor(const QString& arquivo)
{
    if (!QFileInfo::exists(arquivo) || LerIni(arquivo, SecaoInstalacao, ChaveSenhaInicial).isEmpty())
        return QString();
    if (restringirArquivo(arquivo))
        return QString();
    return QStringLiteral("O arquivo %1 guarda a senha inicial do Supervisor e continua legível por outros usuários "
                          "deste computador: não foi possível mudar as suas permissões.\r\n"
                          "Peça ao administrador que o torne legível apenas pelo seu dono (chmod 600).")
        .arg(QDir::toNativeSeparators(arquivo));
}

QStringList ProtegerPastaPrograma(const QString& pasta)
{
    QStringList falhas;
#ifdef Q_OS_UNIX
    // Both paths are cleaned before the comparison, so a trailing slash or a ".." does not make
    // the build folder look like another one. The umask below changes the whole process, so it is
    // set only after this test.
    const QString limpa = QDir::cleanPath(QDir(pasta).absolutePath());
    if (limpa.isEmpty() || limpa == QDir::cleanPath(QCoreApplication::applicationDirPath()))
        return falhas; // a build keeps its folder beside the programs, as the developer set it
    ::umask(077);
    // lstat looks at the link itself, so a link is skipped and its target keeps its mode; a
    // missing path is skipped too. Only paths open to group or others change: 0644 & 077 gives 044
    // and the mode is set, while 0600 or 0400 gives 0 and stays as it is.
    const auto restringir = [&falhas](const QString& caminho, mode_t modo) {
        struct stat st;
        const QByteArray nome = QFile::encodeName(caminho);
        if (::lstat(nome.constData(), &st) != 0 || S_ISLNK(st.st_mode) || (st.st_mode & 077) == 0)
            return;
        if (::chmod(nome.constData(), modo) != 0)
            falhas << caminho;
    };
    restringir(limpa, 0700);
    restringir(limpa + QStringLiteral("/Medirix.ini"), 0600);
    const QString base = limpa + QStringLiteral("/Database");
    restringir(base, 0700);
    // Only files directly in the database folder are covered, not those in folders below it. A
    // missing folder gives an empty list.
    for (const QFileInfo& f : QDir(base).entryInfoList(QDir::Files | QDir::Hidden | QDir::System))
        restringir(f.filePath(), 0600);
#else
    Q_UNUSED(pasta);
#endif
    return falhas;
}

void VerificarPastaBase()
{
    // The client-server store names a database, not a folder.
    if (uGlobal.TipoAlias.toUpper() == QLatin1String("INTRBASE"))
        return;
    const QString pasta = uGlobal.PastaBaseDados;
    // The message is stored as UTF-8, so whoever shows what() must decode it as such.
    if (pasta.trimmed().isEmpty() || !QDir(pasta).exists())
        throw ErroPastaBase(QStringLiteral("Pasta %1 não encontrada!\nA aplicação será encerrada!").arg(pasta).toStdString());
}

void PrepararTabelasAcesso(TfdmApf& dm)
{
    // Comes before everything else, so a missing folder throws while the global state and the
    // tables are still untouched.
    VerificarPastaBase();
    // Until somebody signs on, the program runs with the supervisor as its current user.
    uGlobal.UsuarioAtual = QStringLiteral("0");
    uGlobal.NomeUsuarioAtual = QStringLiteral("Supervisor");
    uGlobal.NivelAcessoAtual = QStringLiteral("Supervisão");
    criarTabelasAcesso(dm);

    const QString conexao = MarcaConexaoAgora();
    if (AcessoPorFuncoes(dm)) {
        // The digest is passed along at each start without reading the row first; this branch does
        // not use the local rule below.
        PrepararSupervisorServidor(dm, GerarDigesto(SenhaInicialSupervisor()), conexao);
        return;
    }
    Transacao t(dm);
    // A database shared by several workstations keeps the supervisor password of the first one that prepared it:
    // the row is rewritten (name, level, status) but its password is set only while it holds no digest (none, or
    // the reversible form of an older table, which could never be signed on with).
    QString senhaGravada, chaveGravada;
    dm.ConsultarValor(QStringLiteral("SELECT SENHA FROM USUARIO WHERE CO_USUARIO = ?"), senhaGravada, {0});
    dm.ConsultarValor(QStringLiteral("SELECT CHAVE FROM USUARIO WHERE CO_USUARIO = ?"), chaveGravada, {0});
    // A row with a 64-character digest and a 32-character salt goes to the update; an 8-character
    // older password fails the size test and the row is rewritten with the initial password.
    if (!ehDigesto(senhaGravada, chaveGravada)) {
        reescreverSupervisor(dm, GerarDigesto(SenhaInicialSupervisor()), conexao);
    } else {
        // SENHA and CHAVE are left out on purpose: naming them here would undo the supervisor's
        // own password change at the next start.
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
    // All four columns must match, so a computer that merely bears the marker's name does not
    // switch the security level on.
    dm.ConsultarValor(QStringLiteral("SELECT COUNT(*) FROM LOGON WHERE COMPUTER_NAME = ? AND USER_NAME = ? AND "
                                     "CONNECTION = ? AND NO_USUARIO = ?"),
                      n, {QStringLiteral("logon_name"), QStringLiteral("-"), QStringLiteral("-"), QStringLiteral("-")});
    return n.toInt() > 0;
}

void RemoverMarcadorSeguranca(TfdmApf& dm)
{
    // The server function does the whole removal, so the statement below must not run as well.
    if (AcessoPorFuncoes(dm)) {
        RemoverMarcadorServidor(dm);
        return;
    }
    if (dm.TabelaExiste(QStringLiteral("LOGON")))
        dm.ExecutarComando(QStringLiteral("DELETE FROM LOGON WHERE COMPUTER_NAME = ? AND USER_NAME = ? AND CONNECTION = ? "
                                          "AND NO_USUARIO = ?"),
                           {Marcador, TracoMarcador, TracoMarcador, TracoMarcador});
}

void InserirMarcadorSeguranca(TfdmApf& dm)
{
    // The table is tested here because NivelSegurancaAtivo also answers false when it is missing,
    // and the insert would then have no table. An existing marker is left alone, so repeated calls
    // add no second one.
    if (!dm.TabelaExiste(QStringLiteral("LOGON")) || NivelSegurancaAtivo(dm))
        return;
    if (AcessoPorFuncoes(dm)) {
        InserirMarcadorServidor(dm);
        return;
    }
    // A computer row that carries the marker's name gives way to the marker.
    Transacao t(dm);
    dm.ExecutarComando(QStringLiteral("DELETE FROM LOGON WHERE COMPUTER_NAME = ?"), {Marcador});
    dm.InserirLinha(QStringLiteral("LOGON"), {Marcador, TracoMarcador, TracoMarcador, TracoMarcador});
    t.confirmar();
}

void RegistrarLogon(TfdmApf& dm, const QString& computador, const QString& usuarioSistema)
{
    // Refusing the marker's name protects the marker: the update below matches by computer name
    // alone and would overwrite it.
    if (computador.isEmpty() || computador == Marcador || !pastaBaseExiste() || !dm.TabelaExiste(QStringLiteral("LOGON")))
        return;
    const QString conexao = QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
    // With nobody signed on the column gets a null instead of an empty text.
    const QVariant nome = uGlobal.NomeUsuarioAtual.isEmpty() ? QVariant() : QVariant(uGlobal.NomeUsuarioAtual);
    Transacao t(dm);
    const int alteradas = dm.ExecutarAlteracao(
        QStringLiteral("UPDATE LOGON SET USER_NAME = ?, CONNECTION = ?, NO_USUARIO = ? WHERE COMPUTER_NAME = ?"),
        {usuarioSistema, conexao, nome, computador});
    // Zero changed rows means the session is new: its first call inserts, and later calls under
    // the same name only refresh that row.
    if (alteradas == 0)
        dm.InserirLinha(QStringLiteral("LOGON"), {computador, usuarioSistema, conexao, nome});
    t.confirmar();
}

void RegistrarLogon(TfdmApf& dm)
{
    RegistrarLogon(dm, NomeSessao(), NomeUsuarioSistema());
    RemoverSessoesEncerradas(dm);
}

void RemoverLogon(TfdmApf& dm) { RemoverLogon(dm, NomeSessao()); }

bool SessaoDesteComputadorEncerrada(const QString& sessao)
{
    QString computador;
    qint64 processo = 0;
    // A name that does not split into computer and process cannot be judged, so it counts as not
    // ended. The running program's own session is ruled out before any process test.
    if (!PartesSessao(sessao, computador, processo) || sessao == NomeSessao())
        return false;
    // The computer part is the whole name, or the part of a long name that fitted beside the number.
    const QString este = NomeComputador();
    // A shortened name needs three signs. For the computer WORKSTATION-07, the part WORKSTATION is
    // shorter and begins the full name, but it is accepted only if the whole session name is as
    // long as this program's own. That last test keeps out a shorter session name from a computer
    // really called WORKSTATION.
    const bool desteComputador = computador == este
        || (sessao.size() == NomeSessao().size() && computador.size() < este.size() && este.startsWith(computador));
    // The process number means something only on the computer that gave it, so rows of other
    // computers are left alone even if no such process runs here.
    return desteComputador && !ProcessoAtivo(processo);
}

void RemoverSessoesEncerradas(TfdmApf& dm)
{
    if (!pastaBaseExiste() || !dm.TabelaExiste(QStringLiteral("LOGON")))
        return;
    QStringList encerradas;
    // ListarLogons leaves the marker out, so it cannot end up among the names to delete.
    for (const SessaoLogon& s : ListarLogons(dm))
        if (SessaoDesteComputadorEncerrada(s.computador))
            encerradas << s.computador;
    for (const QString& sessao : encerradas)
        RemoverLogon(dm, sessao);
}

bool ExcluirLogon(TfdmApf& dm, const QString& computador)
{
    if (computador.isEmpty() || computador == Marcador || !dm.TabelaExiste(QStringLiteral("LOGON")))
        return false;
    // Comparing the count with 0 tells a deletion from a name that had no row, for instance a
    // session that closed in the meantime.
    return dm.ExecutarAlteracao(QStringLiteral("DELETE FROM LOGON WHERE COMPUTER_NAME = ? AND COMPUTER_NAME <> ?"),
                                {computador, Marcador})
        > 0;
}

void RemoverLogon(TfdmApf& dm, const QString& computador)
{
    // Returns quietly when the folder or the table is gone, so a program that is closing has
    // nothing to handle.
    if (computador.isEmpty() || !pastaBaseExiste() || !dm.TabelaExiste(QStringLiteral("LOGON")))
        return;
    // A computer that happens to carry the marker's name never deletes the marker.
    dm.ExecutarComando(QStringLiteral("DELETE FROM LOGON WHERE COMPUTER_NAME = ? AND COMPUTER_NAME <> ?"),
                       {computador, Marcador});
}

void EncerrarAcessoUsuario(TfdmApf& dm, const QString& usuario)
{
    // The supervisor's code is turned away before any reading, which keeps this path from writing
    // row 0.
    if (usuario.isEmpty() || usuario == QLatin1String("0") || !dm.TabelaExiste(QStringLiteral("USUARIO")))
        return;
    TUsuario u(dm);
    u.DefinirCodigo(usuario);
    // A user deleted while signed on has no row left to mark, so nothing is written.
    if (!u.Ler())
        return;
    u.DefinirConexao(QString());
    u.Atualizar();
}

void EncerrarAcessoUsuario(TfdmApf& dm) { EncerrarAcessoUsuario(dm, uGlobal.UsuarioAtual); }

QString PapelUsuarioProjeto(TfdmApf& dm, const QString& aplicacao, const QString& projeto, const QString& usuario)
{
    QString papel;
    // Without the table, the role stays empty, just as for a user with no role;
    // AplicarPapelAposAcesso then clears the selected project.
    if (dm.TabelaExiste(QStringLiteral("GRUPO")))
        dm.ConsultarValor(QStringLiteral("SELECT PAPEL FROM GRUPO WHERE CO_APLICATIVO = ? AND CO_PROJETO = ? AND CO_USUARIO = ?"),
                          papel, {aplicacao, projeto, usuario.toInt()});
    return papel;
}

void TabelaUsuarioExiste(TfdmApf& dm)
{
    // Starting from "0" makes a missing table count the same as an empty one: both release the
    // options.
    QString n = QStringLiteral("0");
    if (dm.TabelaExiste(QStringLiteral("USUARIO")))
        dm.ConsultarValor(QStringLiteral("SELECT COUNT(*) FROM USUARIO"), n);
    uGlobal.EstadoSeguranca = n.toInt() > 0 ? Seguranca::TabelaExiste : Seguranca::LiberarOpcoes;
}

void EliminarGruposUsuario(TfdmApf& dm, const QString& usuario)
{
    bool numero = false;
    // A failed conversion yields 0, which is the supervisor's code. The flag therefore has to be
    // tested, or a text such as "abc" would delete the groups of user 0.
    const int codigo = usuario.trimmed().toInt(&numero);
    if (numero && dm.TabelaExiste(QStringLiteral("GRUPO")))
        dm.ExecutarComando(QStringLiteral("DELETE FROM GRUPO WHERE CO_USUARIO = ?"), {codigo});
}

bool EhMarcadorSeguranca(const QString& computador) { return computador.trimmed() == Marcador; }

QList<SessaoLogon> ListarLogons(TfdmApf& dm)
{
    QList<SessaoLogon> r;
    if (!dm.TabelaExiste(QStringLiteral("LOGON")))
        return r;
    // The filter looks at the computer name only, so any row with the marker's name stays out of
    // the list, whatever its other columns hold.
    auto q = dm.AbrirConsulta(QStringLiteral("SELECT COMPUTER_NAME, USER_NAME, CONNECTION, NO_USUARIO FROM LOGON "
                                             "WHERE COMPUTER_NAME <> ? ORDER BY COMPUTER_NAME"),
                              {Marcador});
    // The select's column order matches the field order of SessaoLogon; a change to one needs the
    // same change to the other.
    while (q->next())
        r << SessaoLogon{q->value(0).toString(), q->value(1).toString(), q->value(2).toString(), q->value(3).toString()};
    return r;
}
