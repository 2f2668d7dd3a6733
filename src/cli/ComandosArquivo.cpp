// The archive commands: the same engine and self-extractor builder the backup windows use.

#include "AndamentoTerminal.h"
#include "ArquivoAnexado.h"
#include "BackupBase.h"
#include "ComandosCli.h"
#include "FormatoArquivo.h"
#include "GeradorAutoExtrator.h"
#include "MensagensArquivo.h"
#include "Global.h"
#include "ModuloDados.h"
#include "SnapshotBase.h"
#include "TbsBackup.h"
#include "Utilitarios.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>

#include <map>
#include <memory>

namespace {

// Runs the backup, list and restore commands on top of the archive component. A command first
// splits and checks its arguments, and a mistake there ends it with 2 before any archive is
// opened; a failure after that gives 1, success 0. List and restore then get their component from
// AbrirLeitura, while the file it may read from stays in the caller's ArquivoAberto; backup sets
// up its own component and names the target itself. Results go to contexto.saida and problems to
// contexto.erros, so a listing can be piped without messages mixed in.
constexpr int Feito = 0, Falhou = 1, UsoErrado = 2;

// Options with a value, flags and the remaining (positional) arguments of one command.
struct Argumentos {
    // Keyed by the option as typed, dashes included; an option given twice keeps its last value.
    std::map<QString, QString> valores;
    QStringList marcas;
    // In the order typed, which matters to backup: its first one is the archive, the others are
    // file specifications.
    QStringList posicionais;
};

// Splits the arguments; an empty text on success, otherwise the message for the user.
QString Separar(const QStringList& entrada, const QStringList& comValor, const QStringList& semValor, Argumentos& saida)
{
    for (int i = 0; i < entrada.size(); ++i) {
        const QString& a = entrada.at(i);
        if (comValor.contains(a)) {
            if (i + 1 >= entrada.size())
                return QStringLiteral("Falta o valor de %1.").arg(a);
            // Advancing i here keeps the value from being read again as an argument: for "--level
            // none a.qxk" the value is stored at index 1 and the loop goes on at index 2 with the
            // archive name.
            saida.valores[a] = entrada.at(++i);
        } else if (semValor.contains(a)) {
            saida.marcas << a;
        } else if (a.startsWith(QLatin1String("--"))) {
            // Only a double dash marks an option, so a name such as "-x" is taken as positional.
            return QStringLiteral("Opção desconhecida: %1").arg(a);
        } else {
            saida.posicionais << a;
        }
    }
    return QString();
}

// Returns the usage status so that a command can report the problem and leave in one statement.
int Uso(ContextoComando& contexto, const QString& problema)
{
    contexto.erros << problema << '\n' << "Use medirix-cli --help para ver os comandos." << Qt::endl;
    return UsoErrado;
}

// The handler holds contexto by reference, so contexto must outlive the component. It leaves the
// Action argument as it came, so showing a message decides nothing about the run.
void LigarMensagens(TbsBackupRestauracao& componente, ContextoComando& contexto)
{
    componente.OnDisplayMessage = [&contexto](TbsBackupRestauracao*, const QString& msg, TZOperation, bool&) {
        contexto.erros << msg << Qt::endl;
    };
}

// Splits one path into the two settings the component joins again in FullArchiveName. Relative
// paths are resolved against the current directory: "dados/b.qxk" typed in /home/u gives the name
// "b.qxk" and the folder "/home/u/dados".
void ApontarArquivo(TbsBackupRestauracao& componente, const QString& caminho)
{
    const QFileInfo info(caminho);
    componente.SetArchiveName(info.fileName());
    componente.SetArchivePath(info.absolutePath());
}

// The match is exact and case-sensitive; on an unknown text nivel keeps the value it had.
bool LerNivel(const QString& texto, TbsCompressionLevel& nivel)
{
    static const std::map<QString, TbsCompressionLevel> niveis = {{QStringLiteral("none"), clNone},
                                                                  {QStringLiteral("fastest"), clFastest},
                                                                  {QStringLiteral("default"), clDefault},
                                                                  {QStringLiteral("maximum"), clMaximum}};
    const auto it = niveis.find(texto);
    if (it == niveis.end())
        return false;
    nivel = it->second;
    return true;
}

// An archive file opened at its first byte: a plain archive, or the one appended to a self-extractor.
struct ArquivoAberto {
    // Opened only for a self-extractor. For a plain archive it stays closed and the component
    // finds the file through its name and folder.
    QFile arquivo;
    bool autoExtrator = false;
};

// Decides how the archive will be read and leaves the answer in aberto.autoExtrator, which later
// picks both the reader variant and the call with or without a stream. The stream calls read from
// the current position, so the file must not be moved between this function and the run.
bool Abrir(const QString& caminho, ArquivoAberto& aberto, ContextoComando& contexto)
{
    if (!QFileInfo(caminho).isFile()) {
        contexto.erros << QStringLiteral("Arquivo de backup não encontrado: %1").arg(caminho) << Qt::endl;
        return false;
    }
    aberto.autoExtrator = PareceProgramaAutoExtrator(caminho);
    if (!aberto.autoExtrator)
        return true;
    aberto.arquivo.setFileName(caminho);
    qint64 deslocamento = 0;
    // The search for the appended archive runs only when the file did open; both failures give the
    // same message.
    if (!aberto.arquivo.open(QIODevice::ReadOnly) || !LocalizarArquivoAnexado(aberto.arquivo, deslocamento)) {
        contexto.erros << QStringLiteral("Nenhum arquivo de backup anexado a %1.").arg(caminho) << Qt::endl;
        return false;
    }
    return true;
}

// Opens an archive or a self-extracting program for reading; null (with the message given) when it cannot.
std::unique_ptr<TbsBackupRestauracao> AbrirLeitura(const QString& caminho, ArquivoAberto& aberto,
                                                   ContextoComando& contexto)
{
    if (!Abrir(caminho, aberto, contexto))
        return nullptr;
    // Abrir has to come first, because the variant is fixed at construction and depends on the
    // flag it sets.
    auto componente = std::make_unique<TbsBackupRestauracao>(aberto.autoExtrator ? VarianteLeitor::Extrator
                                                                                 : VarianteLeitor::Estacao);
    // Needed for a self-extractor too, although its bytes come from the stream: restore derives
    // the names of further parts from FullArchiveName.
    ApontarArquivo(*componente, caminho);
    LigarMensagens(*componente, contexto);
    return componente;
}

} // namespace

int ComandoBackup(const QStringList& argumentos, ContextoComando& contexto)
{
    Argumentos a;
    const QString problema = Separar(argumentos, {QStringLiteral("--level")},
                                     {QStringLiteral("--no-entry-list"), QStringLiteral("--sfx")}, a);
    if (!problema.isEmpty())
        return Uso(contexto, problema);
    if (a.posicionais.size() < 2)
        return Uso(contexto, QStringLiteral("Indique o arquivo de backup e ao menos uma especificação de arquivos."));
    // The self-extractor extracts only what the entry list declares.
    if (a.marcas.contains(QStringLiteral("--sfx")) && a.marcas.contains(QStringLiteral("--no-entry-list")))
        return Uso(contexto, QStringLiteral("Um programa autoextraível precisa da lista de arquivos: não use --no-entry-list com --sfx."));
    TbsCompressionLevel nivel = clDefault;
    if (a.valores.count(QStringLiteral("--level")) && !LerNivel(a.valores[QStringLiteral("--level")], nivel))
        return Uso(contexto, QStringLiteral("Nível de compressão inválido: %1 (use none, fastest, default ou maximum).")
                                 .arg(a.valores[QStringLiteral("--level")]));

    // The consistent copy of a database goes to the program folder's Temp, like the workstation's, not the system's;
    // what killed runs left there goes first.
    const QString temp = ComBarra(PastaPrograma(contexto.pastaInicial)) + QStringLiteral("Temp/");
    if (QDir().mkpath(temp)) {
        uGlobal.PastaTemp = temp;
        RemoverCopiasAbandonadas(temp);
    }

    TbsBackup componente;
    componente.SetCompressionLevel(nivel);
    componente.SetFileEntry(a.marcas.contains(QStringLiteral("--no-entry-list")) ? feNoCreate : feCreate);
    LigarMensagens(componente, contexto);
    bool vazio = false;
    componente.OnStartBackup = [&vazio](TbsBackup*, const QString&, const QString&, bool& acao, QStringList& lista) {
        vazio = lista.isEmpty();
        acao = !vazio;
    };
    // A workstation database in the list is archived from a consistent copy, never with its journal files.
    const CopiaConsistenteNoBackup copiaBase(componente, TfdmApf::ArquivoBase);
    CancelarAoInterromper(componente);
    AndamentoTerminal andamento(QStringLiteral("Copiando"));
    MostrarAndamento(componente, andamento);
    QString destino = a.posicionais.takeFirst();
    bool feito = false;
    if (a.marcas.contains(QStringLiteral("--sfx"))) {
        if (!destino.endsWith(QLatin1String(".run")))
            destino += QStringLiteral(".run");
        const QString programa = ProgramaAutoExtrator();
        QString erro;
        feito = GerarAutoExtrator(componente, programa, QFileInfo(destino).absoluteFilePath(), a.posicionais, &erro);
        if (!erro.isEmpty())
            contexto.erros << erro << Qt::endl;
    } else {
        ApontarArquivo(componente, destino);
        feito = componente.BackupFiles(a.posicionais);
    }
    andamento.terminar();
    if (vazio)
        contexto.erros << "Nenhum arquivo corresponde às especificações; nada foi gravado." << Qt::endl;
    if (!copiaBase.Erro().isEmpty())
        contexto.erros << copiaBase.Erro() << Qt::endl;
    if (!feito && Interrompido() && componente.ErrorCode() == 0)
        contexto.erros << "Backup cancelado." << Qt::endl;
    if (!feito)
        return Falhou;
    contexto.saida << "Backup concluído!\n\n"
                   << "Total de arquivos previsto: " << componente.FileCount() << '\n'
                   << "Total de arquivos copiados: " << componente.FilesProcessed() << '\n'
                   << "Nível de compressão: " << componente.CompressionRatio() << " %\n"
                   << "Arquivo: " << QFileInfo(destino).absoluteFilePath() << Qt::endl;
    return Feito;
}

int ComandoList(const QStringList& argumentos, ContextoComando& contexto)
{
    Argumentos a;
    const QString problema = Separar(argumentos, {}, {}, a);
    if (!problema.isEmpty())
        return Uso(contexto, problema);
    if (a.posicionais.size() != 1)
        return Uso(contexto, QStringLiteral("Indique um arquivo de backup."));
    ArquivoAberto aberto;
    const auto leitor = AbrirLeitura(a.posicionais.first(), aberto, contexto);
    if (!leitor)
        return Falhou;
    TbsBackupRestauracao& componente = *leitor;
    QStringList lista;
    const qint64 total = aberto.autoExtrator ? componente.ListEntries(lista, &aberto.arquivo) : componente.ListEntries(lista);
    if (componente.ErrorCode() != 0)
        return Falhou;
    for (const QString& linha : lista)
        contexto.saida << linha << '\n';
    contexto.saida << QStringLiteral("Total: %1 arquivos, %2 bytes").arg(lista.size()).arg(total) << Qt::endl;
    return Feito;
}

int ComandoRestore(const QStringList& argumentos, ContextoComando& contexto)
{
    Argumentos a;
    const QString problema = Separar(
        argumentos, {QStringLiteral("--to"), QStringLiteral("--rule"), QStringLiteral("--path")}, {}, a);
    if (!problema.isEmpty())
        return Uso(contexto, problema);
    if (a.posicionais.size() != 1)
        return Uso(contexto, QStringLiteral("Indique um arquivo de backup."));
    static const TZRestoreOption regras[] = {roOverride, roUpdate, roNoOverwrite, roNewer, roExistingNewer};
    int regra = 1;
    if (a.valores.count(QStringLiteral("--rule"))) {
        bool ok = false;
        regra = a.valores[QStringLiteral("--rule")].toInt(&ok);
        if (!ok || regra < 1 || regra > 5)
            return Uso(contexto, QStringLiteral("Regra inválida: %1 (use de 1 a 5).").arg(a.valores[QStringLiteral("--rule")]));
    }
    const QString pasta = a.valores.count(QStringLiteral("--to")) ? a.valores[QStringLiteral("--to")] : QString();
    // "none" (or "absolute") flattens the tree into the target folder; with --to the tree is kept by default.
    static const std::map<QString, TZRestorePath> modos = {{QStringLiteral("original"), rpOriginal},
                                                           {QStringLiteral("relative"), rpRelative},
                                                           {QStringLiteral("none"), rpAbsolute},
                                                           {QStringLiteral("absolute"), rpAbsolute}};
    TZRestorePath modo = pasta.isEmpty() ? rpOriginal : rpRelative;
    if (a.valores.count(QStringLiteral("--path"))) {
        const auto it = modos.find(a.valores[QStringLiteral("--path")]);
        if (it == modos.end())
            return Uso(contexto, QStringLiteral("Modo de caminho inválido: %1 (use original, relative ou none).")
                                     .arg(a.valores[QStringLiteral("--path")]));
        modo = it->second;
    }
    if ((modo == rpOriginal) != pasta.isEmpty())
        return Uso(contexto, modo == rpOriginal ? QStringLiteral("--path original não aceita --to.")
                                                : QStringLiteral("Indique a pasta de destino com --to."));

    ArquivoAberto aberto;
    const auto leitor = AbrirLeitura(a.posicionais.first(), aberto, contexto);
    if (!leitor)
        return Falhou;
    TbsBackupRestauracao& componente = *leitor;
    componente.SetRestoreOption(regras[regra - 1]);
    componente.SetRestorePath(modo);
    componente.OnExpectDisk = [&](TbsBackupRestauracao* c, int disco, const QString&, TZOperation, bool& acao) {
        const QString parte = formato::NomeParte(c->FullArchiveName(), disco);
        acao = QFileInfo(parte).isFile();
        if (!acao)
            contexto.erros << QStringLiteral("Parte %1 do backup não encontrada: %2").arg(disco).arg(parte) << Qt::endl;
    };
    AndamentoTerminal andamento(QStringLiteral("Restaurando"));
    MostrarAndamento(componente, andamento);
    const bool feito = aberto.autoExtrator ? componente.RestoreFromStream(pasta, &aberto.arquivo)
                                           : componente.RestoreFiles(pasta);
    andamento.terminar();
    contexto.saida << (feito ? "Restauração concluída!" : "Restauração interrompida.") << "\n\n"
                   << "Total de arquivos previsto: " << componente.FileCount() << '\n'
                   << TextoContagemRestauracao(componente.Contagem()) << Qt::endl;
    return feito ? Feito : Falhou;
}
