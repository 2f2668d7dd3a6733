/*
 * Backs up and restores the database, as a plain archive or a self-extracting program. Gravar
 * borrows the component's events so that a consistent copy goes into the archive instead of the
 * file in use, then puts the events back. Restaurar reads the archive first, keeps the live
 * sessions and granted rights, disconnects, extracts a SQLite file beside the live one, checks it,
 * renames it into place and reconnects; the replaced file stays until the new one has opened and
 * passed the structure check. A PostgreSQL dump is loaded into the server instead. The free
 * functions supply titles, messages, file tests and session lists.
 */
#include "BackupBase.h"

#include "Catalogo.h"
#include "EstruturaBase.h"
#include "FormatoArquivo.h"
#include "GeradorAutoExtrator.h"
#include "GravacaoSegura.h"
#include "Global.h"
#include "LembreteBackup.h"
#include "LogManutencao.h"
#include "MensagensArquivo.h"
#include "ModuloDados.h"
#include "SnapshotBase.h"
#include "Utilitarios.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <cstdio>

#include <memory>

namespace {
const char* const PadroesBase[] = {"*.db", "*.px", "*.xg*", "*.yg*", "*.val", "*.mb"};
// Files the store keeps beside the database while it is in use; the consistent copy already holds their content.
const char* const CompanheirosBase[] = {"-journal", "-wal", "-shm"};

// Makes two spellings of one path comparable: absolute, with "." and ".." and doubled separators
// removed. The file need not exist, and symbolic links are not followed.
QString Limpo(const QString& caminho) { return QDir::cleanPath(QFileInfo(caminho).absoluteFilePath()); }

// COMPUTER_NAME of the one kind of LOGON row that is no session. The queries on LOGON here exclude
// it, so rewriting the sessions leaves the restored marker untouched.
const QString MarcadorSeguranca = QStringLiteral("logon_name");

// The session rows of the live database (every logon row but the security marker), column by column.
QList<QVariantList> LerSessoes(TfdmApf& dm)
{
    QList<QVariantList> linhas;
    // Without a connection or the table there are no sessions to keep; the empty list later makes
    // RegravarSessoes only delete the archived ones.
    if (!dm.conectado() || !dm.TabelaExiste(QStringLiteral("LOGON")))
        return linhas;
    // The column order matters: RegravarSessoes hands these values to InserirLinha without column
    // names.
    auto q = dm.AbrirConsulta(QStringLiteral("SELECT COMPUTER_NAME, USER_NAME, CONNECTION, NO_USUARIO FROM LOGON "
                                             "WHERE COMPUTER_NAME <> ?"),
                              {MarcadorSeguranca});
    while (q->next())
        linhas << QVariantList{q->value(0), q->value(1), q->value(2), q->value(3)};
    return linhas;
}

// The restored database gets the live sessions back: those the archive carried were of another time.
void RegravarSessoes(TfdmApf& dm, const QList<QVariantList>& sessoes)
{
    if (!dm.TabelaExiste(QStringLiteral("LOGON")))
        return;
    // The delete and the inserts form one transaction, confirmed only after the last row, so the
    // table is not left with half of the sessions.
    Transacao t(dm);
    dm.ExecutarComando(QStringLiteral("DELETE FROM LOGON WHERE COMPUTER_NAME <> ?"), {MarcadorSeguranca});
    for (const QVariantList& linha : sessoes)
        dm.InserirLinha(QStringLiteral("LOGON"), linha);
    t.confirmar();
}
} // namespace

QString SufixoAutoExtrator()
{
#ifdef Q_OS_WIN
    return QStringLiteral(".exe");
#else
    return QStringLiteral(".run");
#endif
}

QString TituloPadraoBackup(const QDate& hoje)
{
    // The day is the only input, so two default titles made on the same day are equal.
    return TituloAplicacaoBackup + QLatin1Char('_') + ModeloNomeArquivo(QStringLiteral("DDMMAAAA"), TextoData(hoje)) +
           QStringLiteral(".qxk");
}

QString AjustarTituloBackup(const QString& titulo, const QDate& hoje)
{
    const QString t = titulo.trimmed();
    if (t.isEmpty())
        return TituloPadraoBackup(hoje);
    // A dot counts as the start of an extension only after the last separator of either kind. In
    // "pasta.v2/base" the slash is at 8 and the dot at 5, so there is no extension and the result
    // is "pasta.v2/base.qxk"; "base.zip" becomes "base.qxk", and "base.QXK" stays as typed.
    const int barra = int(qMax(t.lastIndexOf(QLatin1Char('/')), t.lastIndexOf(QLatin1Char('\\'))));
    const int ponto = int(t.lastIndexOf(QLatin1Char('.')));
    const QString base = ponto > barra ? t.left(ponto) : t;
    const QString extensao = ponto > barra ? t.mid(ponto) : QString();
    return extensao.compare(QLatin1String(".qxk"), Qt::CaseInsensitive) == 0 ? t : base + QStringLiteral(".qxk");
}

// Matches the Paradox lock and network files with any extension and the Windows Help .GID index,
// ignoring case. The first two are looked for anywhere in the path, the last only at its end.
// Gravar leaves these files out of the archive.
bool ArquivoDeTrava(const QString& caminho)
{
    return caminho.contains(QLatin1String("PDOXUSRS."), Qt::CaseInsensitive) ||
           caminho.contains(QLatin1String("PARADOX."), Qt::CaseInsensitive) ||
           caminho.endsWith(QLatin1String(".GID"), Qt::CaseInsensitive);
}

QStringList EspecificacoesBase(const QString& pastaBase)
{
    QStringList especificacoes;
    for (const char* padrao : PadroesBase)
        especificacoes << ComBarra(QDir::fromNativeSeparators(pastaBase)) + QLatin1String(padrao);
    return especificacoes;
}

// Looks in the application folder first, then beside the running program, then in the package's
// libexec folder. When none holds the file, the application folder's path is returned anyway, so
// the result is never empty but may name a file that does not exist.
QString ProgramaAutoExtrator()
{
#ifdef Q_OS_WIN
    const QString nome = QStringLiteral("TarvokSFX.exe");
#else
    // The statically linked stub that opens anywhere; the window stays in TarvokSFX, which it hands over to.
    const QString nome = QStringLiteral("TarvokSFX-stub");
#endif
    const QString naPasta = ComBarra(uGlobal.PastaAplicacao) + nome;
    // applicationDirPath needs an application object; without one, only the first place can be
    // offered.
    if (QFileInfo::exists(naPasta) || !QCoreApplication::instance())
        return naPasta;
    // Beside the programs in a build (and for medirix-cli serving a folder given by --home), or where the
    // package installs it below the programs' prefix.
    const QString pastaProgramas = ComBarra(QCoreApplication::applicationDirPath());
    // cleanPath takes the ".." out of the answer: from "/usr/bin/" the second candidate becomes
    // "/usr/libexec/medirix/" plus the name.
    for (const QString& candidato : {pastaProgramas + nome, pastaProgramas + QStringLiteral("../libexec/medirix/") + nome})
        if (QFileInfo::exists(candidato))
            return QDir::cleanPath(candidato);
    return naPasta;
}

// The .exe ending is accepted on every platform, so a self-extracting backup made on Windows is
// also recognised where the local suffix is .run.
bool EhAutoExtrator(const QString& nome)
{
    return nome.endsWith(SufixoAutoExtrator(), Qt::CaseInsensitive) || nome.endsWith(QLatin1String(".exe"), Qt::CaseInsensitive);
}

// "*.qxk*" also finds self-extracting files, as Gravar appends their suffix to the whole title
// ("base.qxk.run"), including those with another platform's suffix. The second pattern adds
// self-extracting files that were renamed without .qxk.
QStringList TitulosDisponiveis(const QString& pasta)
{
    return QDir(pasta).entryList({QStringLiteral("*.qxk*"), QLatin1Char('*') + SufixoAutoExtrator()}, QDir::Files,
                                 QDir::Name | QDir::IgnoreCase);
}

QString TextoFimBackup(int previstos, int copiados, int compressao)
{
    // The last "%" has no digit after it, so arg() leaves it as the percent sign: a level of 40
    // reads "40 %".
    return QStringLiteral("Backup concluído!\n\nTotal de arquivos previsto: %1\nTotal de arquivos copiados: %2\n"
                          "Nível de compressão: %3 %")
        .arg(previstos)
        .arg(copiados)
        .arg(compressao);
}

QString TextoFimRestauracao(int previstos, const ContagemRestauracao& contagem)
{
    return QStringLiteral("Restauração concluída!\n\nTotal de arquivos previsto: %1\n").arg(previstos) +
           TextoContagemRestauracao(contagem);
}

// True only for the exact base path plus one of the suffixes: with base "/dados/x.db",
// "/dados/x.db-wal" matches but "/dados/x.db" does not. An empty base, as when there is no
// database file, matches nothing.
bool EhCompanheiroBase(const QString& arquivo, const QString& base)
{
    if (base.isEmpty())
        return false;
    for (const char* sufixo : CompanheirosBase)
        if (arquivo == base + QLatin1String(sufixo))
            return true;
    return false;
}

// Takes over two events of the component for the lifetime of this object, calling the handlers
// found there from inside its own. The new handlers hold `this`, so the component must outlive the
// object, and two such objects on one component must end in reverse order of creation.
CopiaConsistenteNoBackup::CopiaConsistenteNoBackup(TbsBackup& componente, const QString& nomeBase)
    : m_componente(componente), m_achado(componente.OnFindFiles), m_inicio(componente.OnStartBackup)
{
    // Only the file name is compared, so a database of that name counts in whichever folder the
    // backup finds it.
    const auto ehBase = [nomeBase](const QString& arquivo) { return QFileInfo(arquivo).fileName() == nomeBase; };
    m_componente.OnFindFiles = [this, nomeBase](TbsBackup* s, const QString& arquivo, const QString& data,
                                                const QString& hora, qint64 tamanho, bool& acao) {
        // The base path is built from the found file's own folder, so companions are recognised in
        // every folder scanned. The earlier handler is not asked about a file already refused.
        if (EhCompanheiroBase(arquivo, QFileInfo(arquivo).absolutePath() + QLatin1Char('/') + nomeBase))
            acao = false;
        if (acao && m_achado)
            m_achado(s, arquivo, data, hora, tamanho, acao);
    };
    m_componente.OnStartBackup = [this, ehBase](TbsBackup* s, const QString& nome, const QString& unidade, bool& acao,
                                                QStringList& lista) {
        // The earlier handler goes first because it may cancel the backup or change the list; the
        // copies below follow its final answer.
        if (m_inicio)
            m_inicio(s, nome, unidade, acao, lista);
        for (const QString& arquivo : lista) {
            if (!acao || !ehBase(arquivo))
                continue;
            try {
                // The copies are held in a member because the component reads them after this
                // event has returned.
                m_copias.push_back(std::make_unique<SnapshotBase>(arquivo));
            } catch (const ErroSnapshot& e) {
                // The failure ends here as a stored text and a cancelled backup, so no exception
                // passes through the component.
                m_erro = QString::fromStdString(e.what());
                acao = false;
                return;
            }
            // The entry keeps its own name in the list while its content is read from the copy.
            s->SubstituirOrigem(arquivo, m_copias.back()->Copia());
        }
    };
}

CopiaConsistenteNoBackup::~CopiaConsistenteNoBackup()
{
    // This body runs before m_copias is destroyed, so the component has dropped its references to
    // the copies by the time they go.
    m_componente.OnFindFiles = m_achado;
    m_componente.OnStartBackup = m_inicio;
    m_componente.LimparOrigens();
}

// ---- ServicoBackup ---------------------------------------------------------------------

ServicoBackup::ServicoBackup(TfdmApf& dm)
    : m_dm(dm)
{
    m_componente.SetBackupOption(boFull);
    m_componente.SetCompressionLevel(clDefault);
    m_componente.SetFileEntry(feCreate);
    m_componente.SetRestoreOption(roOverride);
    m_componente.SetLanguage(lgPortuguese);
}

QString ServicoBackup::DescricaoBase() const { return SnapshotBase::Descricao(m_dm); }

// On success `caminho` holds the written file, and a text in `erro` then only tells that the
// reminder could not be saved. On failure `caminho` is empty; an empty `erro` means the component
// has an ErrorCode of its own.
bool ServicoBackup::Gravar(const QStringList& especificacoes, const QString& pasta, const QString& titulo,
                           bool autoExtrator, QString& caminho, QString& erro)
{
    erro.clear();
    caminho.clear();
    TbsBackup& c = m_componente;
    const QString base = ArquivoBaseSQLite(m_dm);
    const bool postgres = m_dm.tipoBase() == TipoBase::PostgreSQL;

    // The callers' handlers are kept and put back after the run. The ones set below capture local
    // variables by reference and must not stay in the component once this method returns.
    const TbsBackup::EventoArquivoEncontrado achado = c.OnFindFiles;
    const TbsBackup::EventoInicioBackup inicio = c.OnStartBackup;
    // Declared outside the event so that the copy lives until the component has finished reading
    // it.
    std::unique_ptr<SnapshotBase> copia;
    c.OnFindFiles = [&](TbsBackup* s, const QString& arquivo, const QString& data, const QString& hora, qint64 tamanho,
                        bool& acao) {
        if (ArquivoDeTrava(arquivo) || EhCompanheiroBase(arquivo, base))
            acao = false;
        if (acao && achado)
            achado(s, arquivo, data, hora, tamanho, acao);
    };
    // Once the list is known: the copy of the database is taken only when the list holds it.
    c.OnStartBackup = [&](TbsBackup* s, const QString& nome, const QString& unidade, bool& acao, QStringList& lista) {
        if (inicio)
            inicio(s, nome, unidade, acao, lista);
        if (!acao)
            return;
        // A SQLite database is a file the search can find, so the list decides. On PostgreSQL
        // there is no such file, and m_incluirBase decides whether a dump is added.
        const bool listada = !base.isEmpty() && lista.contains(base);
        if (!listada && !(postgres && m_incluirBase))
            return;
        try {
            copia = std::make_unique<SnapshotBase>(m_dm);
        } catch (const ErroSnapshot& e) {
            // `erro` is filled here, which keeps the failure from being reported as a user's
            // cancellation further down.
            erro = QString::fromStdString(e.what());
            acao = false;
            return;
        }
        // On SQLite the entry is normally in the list already and only its source changes; the
        // PostgreSQL dump is not, so its name is added.
        s->SubstituirOrigem(copia->NomeArquivado(), copia->Copia());
        if (!lista.contains(copia->NomeArquivado()))
            lista << copia->NomeArquivado();
    };

    QStringList todas = especificacoes;
    if (!postgres && m_incluirBase && !base.isEmpty() && !todas.contains(base))
        todas << base;
    const QString nome = AjustarTituloBackup(titulo, QDate::currentDate());
    bool ok;
    if (autoExtrator) {
        // The suffix follows the full title: "base" becomes "base.qxk.run", or "base.qxk.exe" on
        // Windows.
        caminho = ComBarra(pasta) + nome + SufixoAutoExtrator();
        ok = GerarAutoExtrator(c, ProgramaAutoExtrator(), caminho, todas, &erro);
    } else {
        c.SetArchiveName(nome);
        c.SetArchivePath(ComBarra(pasta));
        caminho = c.FullArchiveName();
        ok = c.BackupFiles(todas);
    }
    c.OnFindFiles = achado;
    c.OnStartBackup = inicio;
    c.LimparOrigens();
    if (!ok) {
        // Stopped with no error of its own: the user cancelled, and the unfinished file is already gone.
        if (erro.isEmpty() && c.ErrorCode() == 0)
            erro = MensagemBackupCancelado;
        caminho.clear();
        return false;
    }
    // The archive is already complete here, so a reminder that can't be saved leaves a text in
    // `erro` but does not turn the result into a failure.
    if (!AvancarLembreteBackup(QDate::currentDate()))
        erro = QStringLiteral("Erro ao gravar o arquivo de configuração.");
    return true;
}

namespace {
// Moves a database file and the companions the store keeps beside it; false (nothing moved) when the file cannot go.
bool MoverBase(const QString& de, const QString& para)
{
    // std::rename, unlike QFile::rename, has no fallback of copying and deleting, so the file
    // either moves whole or stays where it was.
    if (std::rename(QFile::encodeName(de).constData(), QFile::encodeName(para).constData()) != 0)
        return false;
    for (const char* sufixo : CompanheirosBase) {
        const QString companheiro = de + QLatin1String(sufixo);
        if (QFileInfo::exists(companheiro)) {
            // A leftover companion under the new name is removed first, so that it can't block the
            // move or be paired with the wrong database.
            QFile::remove(para + QLatin1String(sufixo));
            std::rename(QFile::encodeName(companheiro).constData(), QFile::encodeName(para + QLatin1String(sufixo)).constData());
        }
    }
    return true;
}

// Companions go together with the file, as a journal left behind could be applied to the next
// database of that name. Files that don't exist are simply passed over.
void RemoverBase(const QString& arquivo)
{
    QFile::remove(arquivo);
    for (const char* sufixo : CompanheirosBase)
        QFile::remove(arquivo + QLatin1String(sufixo));
}
} // namespace

// Returns an empty text when the file can be used, otherwise the reason, worded to fit inside the
// parentheses of Restaurar's message. The tests go from cheap to costly: header, opening,
// integrity, then the tables of the catalogue.
QString ProblemaBaseRestaurada(const QString& arquivo)
{
    {
        QFile f(arquivo);
        if (!f.open(QIODevice::ReadOnly))
            return QStringLiteral("o arquivo não pode ser lido");
        // The header is 15 characters and a zero byte; the explicit 16 keeps that zero in the
        // comparison. An empty file, which SQLite would open as a new database, fails here.
        if (f.read(16) != QByteArray("SQLite format 3\0", 16))
            return QStringLiteral("o arquivo não é uma base de dados");
    }
    // A connection name of its own keeps this check apart from the application's connections.
    const QString conexao = QStringLiteral("medirix-conferencia-%1").arg(quintptr(&arquivo));
    QString problema;
    {
        // The inner block makes the database object and its queries end before removeDatabase,
        // which must not be called while they still use the connection.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), conexao);
        db.setDatabaseName(arquivo);
        // Read-only, so the check can neither change the file nor create one.
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (!db.open()) {
            problema = QStringLiteral("a base de dados não abre: %1").arg(db.lastError().text());
        } else {
            QSqlQuery q(db);
            if (!q.exec(QStringLiteral("PRAGMA integrity_check")) || !q.next()) {
                problema = QStringLiteral("a base de dados não pôde ser verificada: %1").arg(q.lastError().text());
            } else if (q.value(0).toString() != QLatin1String("ok")) {
                problema = QStringLiteral("a verificação de integridade falhou: %1").arg(q.value(0).toString());
            } else {
                // Names are compared in upper case on both sides. If this query fails the set
                // stays empty, the catalogue's tables count as missing, and the file is refused.
                QSet<QString> tabelas;
                QSqlQuery t(db);
                if (t.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'")))
                    while (t.next())
                        tabelas.insert(t.value(0).toString().toUpper());
                QStringList faltam;
                // A database saved before the history of changes existed gets that table at the next start.
                for (const Tabela& tabela : Catalogo())
                    if (!tabelas.contains(tabela.nome.toUpper()) && tabela.nome != QLatin1String("HISTORICO"))
                        faltam << tabela.nome;
                if (!faltam.isEmpty())
                    problema = QStringLiteral("faltam as tabelas %1").arg(faltam.join(QStringLiteral(", ")));
            }
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(conexao);
    return problema;
}

// True means the extraction and the replacement or dump load both worked; `erro` may still list
// rights that could not be given again. False with an empty `erro` means the component failed by
// itself. The connection is closed during the work and opened again at the end, also after most
// failures, so nothing else may use it meanwhile.
bool ServicoBackup::Restaurar(const QString& arquivo, const QString& pasta, TZRestorePath caminhos, QString& erro)
{
    erro.clear();
    TbsBackup& c = m_componente;
    const QFileInfo info(arquivo);
    c.SetArchiveName(info.fileName());
    c.SetArchivePath(info.absolutePath());
    c.SetRestoreOption(roOverride);
    c.SetRestorePath(caminhos);
    const QString base = ArquivoBaseSQLite(m_dm);
    const bool postgres = m_dm.tipoBase() == TipoBase::PostgreSQL;
    const QString nomeBase = postgres ? ArquivoDumpPostgres : QFileInfo(base).fileName();

    // The whole archive is read and checked first: a damaged or untrue one changes nothing, not even the connection.
    bool contemBase = false;
    // Listing the entries serves as the check of the archive and, through this temporary handler,
    // tells whether the database is inside.
    const TbsBackupRestauracao::EventoEntrada entrada = c.OnGetFileEntry;
    c.OnGetFileEntry = [&](TbsBackupRestauracao*, const QString& nome, const QString&, const QString&, qint64, qint64) {
        if (!nomeBase.isEmpty() && formato::NomeArmazenadoArquivo(nome).compare(nomeBase, Qt::CaseInsensitive) == 0)
            contemBase = true;
    };
    QStringList conteudo;
    c.ListEntries(conteudo);
    c.OnGetFileEntry = entrada;
    if (c.ErrorCode() != 0)
        return false; // the component has shown its message
    // With m_exigirBase an archive lacking the database is refused while the live one is still
    // connected and untouched.
    if (m_exigirBase && !contemBase) {
        erro = QStringLiteral("O backup %1 não contém a base de dados (%2); nada foi restaurado.")
                   .arg(QDir::toNativeSeparators(arquivo), nomeBase);
        return false;
    }

    // The database file (its name in any case) is written beside the live one, and takes its place once checked.
    const QString provisoria = base.isEmpty() ? QString()
        : QFileInfo(base).path() + QStringLiteral("/.") + QFileInfo(base).fileName() + QStringLiteral(".restaurada.")
            + GravacaoSegura::MarcaProcesso() + QStringLiteral("-0.tmp");
    bool baseRestaurada = false;
    QString dump;
    const TbsBackupRestauracao::EventoDescompressao selecao = c.OnDecompressFile;
    c.OnDecompressFile = [&](TbsBackupRestauracao* s, const QString& destino, const QString& original, bool& acao) {
        // The caller's selection is asked first; a dump it refuses is not remembered and so not
        // loaded later.
        if (selecao)
            selecao(s, destino, original, acao);
        if (acao && postgres && QFileInfo(destino).fileName().compare(ArquivoDumpPostgres, Qt::CaseInsensitive) == 0)
            dump = destino;
    };
    // Only an entry whose destination is the live database itself is sent to the provisional name;
    // an empty answer leaves the others where they were going. The same file name restored to
    // another folder is thus written there directly.
    c.DesviarDestino = [&](const QString& destino, const QString&) {
        if (provisoria.isEmpty() || Limpo(destino).compare(base, Qt::CaseInsensitive) != 0)
            return QString();
        baseRestaurada = true;
        return provisoria;
    };

    // Sessions and rights must be read before the disconnection, while the live database can still
    // be queried.
    const QList<QVariantList> sessoes = LerSessoes(m_dm);
    // The dump carries no rights: those an administrator gave other roles are given again after it.
    QStringList direitos;
    try {
        direitos = DireitosConcedidos(m_dm);
    } catch (const ErroBanco& e) {
        // without the list the restore still runs; nothing is given again
        qCWarning(LogManutencao).noquote() << "granted rights not read:" << e.mensagemComCausa();
    }
    // Disconnected before extraction, so that this program does not hold the database while it is
    // replaced.
    m_dm.Desconectar();
    bool ok = c.RestoreFiles(ComBarra(pasta));
    // Both handlers refer to local variables, so they leave the component as soon as the
    // extraction ends.
    c.OnDecompressFile = selecao;
    c.DesviarDestino = nullptr;

    QString anterior; // the replaced database, until the restored one has opened
    if (baseRestaurada && QFileInfo::exists(provisoria)) {
        // The contents are checked only after a complete extraction; after a failed one the
        // provisional file is just deleted and the live database stays in place.
        const QString problema = ok ? ProblemaBaseRestaurada(provisoria) : QString();
        if (!ok) {
            QFile::remove(provisoria);
        } else if (!problema.isEmpty()) {
            QFile::remove(provisoria);
            erro = QStringLiteral("O arquivo %1 do backup não é uma base de dados válida (%2). A base de dados atual "
                                  "foi mantida.")
                       .arg(nomeBase, problema);
            ok = false;
        } else {
            // The old file stays in the same folder, so setting it aside is a plain rename, and
            // the time to the second keeps its name apart from earlier ones. From here a non-empty
            // `anterior` means the database was replaced; the failing branches clear it, and the
            // reconnection below relies on that.
            anterior = base + QStringLiteral(".") + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"))
                + QStringLiteral(".anterior");
            if (QFileInfo::exists(base) && !MoverBase(base, anterior)) {
                QFile::remove(provisoria);
                erro = QStringLiteral("Erro ao substituir a base de dados %1; ela foi mantida.").arg(QDir::toNativeSeparators(base));
                anterior.clear();
                ok = false;
            } else {
                // A journal left beside the old file would be played into the restored one.
                for (const char* sufixo : CompanheirosBase)
                    QFile::remove(base + QLatin1String(sufixo));
                if (std::rename(QFile::encodeName(provisoria).constData(), QFile::encodeName(base).constData()) != 0) {
                    // The old database goes back under its name together with its companions
                    // before the failure is reported.
                    MoverBase(anterior, base);
                    QFile::remove(provisoria);
                    anterior.clear();
                    erro = QStringLiteral("Erro ao substituir a base de dados %1; ela foi mantida.").arg(QDir::toNativeSeparators(base));
                    ok = false;
                }
            }
        }
    }
    bool dumpOk = true;
    bool dumpCarregado = false;
    if (ok && !dump.isEmpty() && QFileInfo::exists(dump)) {
        // Set before the attempt, so that even a load that fails is followed by the structure
        // check and the rewriting of the sessions.
        dumpCarregado = true;
        try {
            RestaurarDumpPostgres(m_dm, dump);
        } catch (const ErroSnapshot& e) {
            erro = QString::fromStdString(e.what());
            dumpOk = false;
        }
    }
    // The extracted dump only carries the data to the server; it is deleted whether the load
    // worked or not.
    if (!dump.isEmpty())
        QFile::remove(dump);
    // The restored database must open and pass the structure check; otherwise the replaced one goes back.
    const auto devolverAnterior = [&](const QString& motivo) {
        // The order matters: disconnect, remove the restored file with the companions it may have
        // gained on opening, then move the old one back and reconnect. A journal of the restored
        // file would otherwise end up beside the old database.
        m_dm.Desconectar();
        RemoverBase(base);
        MoverBase(anterior, base);
        anterior.clear();
        erro = QStringLiteral("A base de dados restaurada não abriu (%1). A base de dados anterior foi recolocada.").arg(motivo);
        try {
            m_dm.Conectar();
        } catch (const ErroConexao& e) {
            // the message already says the restore failed
            qCWarning(LogManutencao).noquote() << "previous database not reopened:" << e.what();
        }
    };
    // Reached after a failed extraction or replacement too, so that the application gets its
    // connection back.
    try {
        m_dm.Conectar();
        // A database left as it was needs no structure check and keeps its session rows: not a byte of it changes.
        if (!anterior.isEmpty() || dumpCarregado) {
            // The structure is checked before the session rows are written, since writing them
            // relies on the LOGON table.
            VerificarEstrutura(m_dm);
            RegravarSessoes(m_dm, sessoes);
        }
        // Rights are given again only after a dump that loaded fully. Those that fail are listed
        // in `erro` while the result stays true, as the data itself is in place.
        if (dumpCarregado && dumpOk) {
            const QStringList falhas = ConcederDireitos(m_dm, direitos);
            if (!falhas.isEmpty())
                erro = QStringLiteral("Estes direitos que outros usuários do servidor tinham nas tabelas não puderam "
                                      "ser dados de novo; um administrador do servidor deve dá-los:\n")
                    + falhas.join(QLatin1Char('\n'));
        }
    } catch (const ErroConexao& e) {
        // With no replaced file, as on PostgreSQL or when the database was left alone, there is
        // nothing to put back and the error is reported as it is.
        if (anterior.isEmpty()) {
            erro = QString::fromStdString(e.what());
            return false;
        }
        devolverAnterior(QString::fromStdString(e.what()));
        return false;
    } catch (const ErroBanco& e) {
        if (anterior.isEmpty()) {
            erro = QString::fromStdString(e.what());
            return false;
        }
        devolverAnterior(QString::fromStdString(e.what()));
        return false;
    }
    // Only now, with the restored database open and checked, is the replaced one deleted; from
    // here there is no way back to it.
    if (!anterior.isEmpty())
        RemoverBase(anterior);
    return ok && dumpOk;
}

// Clears two kinds of leftovers: abandoned database copies in the temporary folders, and remains
// of unfinished writes in the backup and database folders. A folder that is not set is skipped.
void RemoverSobrasTemporarias()
{
    const EstadoGlobal& g = uGlobal;
    for (const QString& pasta : {g.PastaTemp, QDir::tempPath()})
        if (!pasta.trimmed().isEmpty())
            RemoverCopiasAbandonadas(pasta);
    for (const QString& pasta : {g.PastaBackup, PastaArquivosBase()})
        if (!pasta.trimmed().isEmpty())
            GravacaoSegura::RemoverSobras(pasta);
}

// Joins the LOGON rows, in name order, with the server's sessions not yet listed, which follow at
// the end. This program's own session may be among them; OutrasSessoes takes it out.
QStringList EstacoesConectadas(TfdmApf& dm)
{
    QStringList estacoes;
    if (dm.TabelaExiste(QStringLiteral("LOGON"))) {
        auto q = dm.AbrirConsulta(
            QStringLiteral("SELECT COMPUTER_NAME FROM LOGON WHERE COMPUTER_NAME <> ? ORDER BY COMPUTER_NAME"),
            {MarcadorSeguranca});
        while (q->next())
            estacoes << q->value(0).toString();
    }
    // On the server every running workstation holds a session, whether the security level wrote its row or not.
    for (const QString& sessao : dm.SessoesServidor())
        if (!estacoes.contains(sessao))
            estacoes << sessao;
    return estacoes;
}

QStringList OutrasSessoes(TfdmApf& dm)
{
    QStringList outras = EstacoesConectadas(dm);
    outras.removeAll(NomeSessao());
    return outras;
}

QString PerguntaSubstituirBase(const QString& arquivo)
{
    // The date shown is the file's last modification, not one read from inside the archive, so a
    // copy that got a new file time shows that time. In the format MM is the month and mm the
    // minute.
    const QDateTime data = QFileInfo(arquivo).lastModified();
    return QStringLiteral("Substituir a base de dados atual pelo backup de %1?")
        .arg(data.toString(QStringLiteral("dd/MM/yyyy hh:mm")));
}

// Tells whether restoring this entry would overwrite the current database: both the name and the
// folder must match, ignoring case. The same name sent to another folder gives false. On a server
// the dump's name takes the place of the file name.
bool EscreveBaseAtual(TfdmApf& dm, const QString& nome, const QString& pastaDestino)
{
    const QString base = dm.tipoBase() == TipoBase::SQLite ? QFileInfo(ArquivoBaseSQLite(dm)).fileName() : ArquivoDumpPostgres;
    return !base.isEmpty() && nome.compare(base, Qt::CaseInsensitive) == 0
        && Limpo(pastaDestino).compare(Limpo(PastaArquivosBase()), Qt::CaseInsensitive) == 0;
}

QString TextoBaseEmUso(const QStringList& sessoes)
{
    return QStringLiteral("A base de dados está em uso pelas estações: %1.\n"
                          "Feche o Medirix nessas estações antes de restaurar.")
        .arg(sessoes.join(QStringLiteral(", ")));
}
