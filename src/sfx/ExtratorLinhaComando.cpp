/*
 * Runs the self-extractor from a terminal: parses the arguments, finds the archive appended to the
 * program file and lists or extracts it through a TbsBackupRestauracao. The component's messages
 * go to the error stream, and results go to the output stream. During an extraction one callback
 * selects the files and another polls a flag set by signals, so an interrupt becomes an ordinary
 * cancel. Usage errors are settled before the file is opened.
 */
#include "ExtratorLinhaComando.h"

#include "ArquivoAnexado.h"
#include "FormatoArquivo.h"
#include "MensagensArquivo.h"
#include "RegrasSobrescrita.h"
#include "TbsBackupRestauracao.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTextStream>

#include <csignal>
#include <iterator>

namespace {

// The handler does nothing but set this flag, because very little else may be done inside a signal
// handler; volatile sig_atomic_t is the type the language allows for it.
volatile std::sig_atomic_t pedidoParar = 0;
void AoSinal(int) { pedidoParar = 1; }

// While it lives, an interrupt, a termination or a closed terminal stops the extraction at its next chunk, so that
// the unfinished file is removed on the way out.
class ParadaPorSinal {
public:
    ParadaPorSinal()
    {
        // Reset before the handlers go in, so that a signal from an earlier run does not stop this
        // one.
        pedidoParar = 0;
        // Keeps each previous handler at the same index as its signal, for the destructor to put
        // back.
        for (int i = 0; i < int(std::size(Sinais)); ++i)
            anteriores_[i] = std::signal(Sinais[i], AoSinal);
    }
    ~ParadaPorSinal()
    {
        for (int i = 0; i < int(std::size(Sinais)); ++i)
            std::signal(Sinais[i], anteriores_[i]);
    }
    // Not copyable: a second object would restore the handlers twice.
    ParadaPorSinal(const ParadaPorSinal&) = delete;
    ParadaPorSinal& operator=(const ParadaPorSinal&) = delete;

private:
#ifdef SIGHUP
    static constexpr int Sinais[] = {SIGINT, SIGTERM, SIGHUP};
#else
    static constexpr int Sinais[] = {SIGINT, SIGTERM};
#endif
    void (*anteriores_[std::size(Sinais)])(int);
};

// Each %1 is replaced by the program's file name.
const char* const Uso =
    "Uso:\n"
    "  %1 --list\n"
    "  %1 --extract [--to PASTA] [--rule 1-5] [ARQUIVO...]\n"
    "  %1 --open ARQUIVO.run\n"
    "Sem opções, abre a janela do auto-extrator; com --open, sobre o backup autoextraível indicado.\n"
    "--to      extrai todos os arquivos nesta pasta (sem ela, cada um volta à sua pasta original)\n"
    "--rule    regra de sobrescrita (1 = extrair incondicionalmente, o padrão)\n"
    "ARQUIVO   caminho armazenado ou só o nome; sem nenhum, extrai todos\n";

// An empty folder means the original folders, and an empty file list means every file.
struct Pedido {
    bool listar = false;
    QString pasta;
    int regra = 1;
    QStringList arquivos;
};

// Parses the arguments; an empty text on success, otherwise the message for the user.
QString LerPedido(const QStringList& argumentos, Pedido& pedido)
{
    // value(0) yields an empty string for an empty list, where at(0) would not be allowed.
    pedido.listar = argumentos.value(0) == QLatin1String("--list");
    if (pedido.listar)
        return argumentos.size() == 1 ? QString() : QStringLiteral("Opção inesperada: %1").arg(argumentos.at(1));
    // Starts at 1 because the first argument is the command itself. For "--extract --rule 3 a.txt"
    // the rule becomes 3 and the list holds a.txt.
    for (int i = 1; i < argumentos.size(); ++i) {
        const QString& a = argumentos.at(i);
        if (a == QLatin1String("--to") || a == QLatin1String("--rule")) {
            if (i + 1 >= argumentos.size())
                return QStringLiteral("Falta o valor de %1.").arg(a);
            // Advances the index too, so the value is not read again as a file name.
            const QString valor = argumentos.at(++i);
            if (a == QLatin1String("--to")) {
                pedido.pasta = valor;
                continue;
            }
            bool ok = false;
            pedido.regra = valor.toInt(&ok);
            // toInt gives 0 on failure, but ok is tested as well; the range protects the index
            // into the rule texts in Extrair.
            if (!ok || pedido.regra < 1 || pedido.regra > 5)
                return QStringLiteral("Regra inválida: %1 (use de 1 a 5).").arg(valor);
        } else if (a.startsWith(QLatin1String("--"))) {
            return QStringLiteral("Opção desconhecida: %1").arg(a);
        } else {
            pedido.arquivos << a;
        }
    }
    return QString();
}

void LigarMensagens(TbsBackupRestauracao& componente, QTextStream& erros)
{
    componente.OnDisplayMessage = [&erros](TbsBackupRestauracao*, const QString& msg, TZOperation, bool&) {
        erros << msg << Qt::endl;
    };
}

int Listar(TbsBackupRestauracao& componente, QFile& programa, QTextStream& saida)
{
    QStringList lista;
    const qint64 total = componente.ListEntries(lista, &programa);
    // On an error nothing goes to the output stream; the rows gathered so far are dropped.
    if (componente.ErrorCode() != 0)
        return 1;
    for (const QString& linha : lista)
        saida << linha << '\n';
    saida << QStringLiteral("Total: %1 arquivos, %2 bytes").arg(lista.size()).arg(total) << Qt::endl;
    return 0;
}

int Extrair(TbsBackupRestauracao& componente, QFile& programa, const Pedido& pedido, QTextStream& saida,
            QTextStream& erros)
{
    const QStringList textos = TextosRegras();
    // Rule 3 takes the text at index 2, whose first character "3" is what RegraDoTexto reads.
    componente.SetRestoreOption(RegraDoTexto(textos.at(pedido.regra - 1), roOverride));
    componente.SetRestorePath(pedido.pasta.isEmpty() ? rpOriginal : rpAbsolute);
    QSet<QString> encontrados;
    componente.OnDecompressFile = [&](TbsBackupRestauracao*, const QString&, const QString& original, bool& acao) {
        // Without names the component's own decision stands for every file.
        if (pedido.arquivos.isEmpty())
            return;
        const QString nome = formato::NomeArmazenadoArquivo(original);
        const bool pedido_ = pedido.arquivos.contains(original) || pedido.arquivos.contains(nome);
        // Records the spelling the user gave, path or bare name, because the check after the
        // extraction looks up those same arguments.
        if (pedido_)
            encontrados << (pedido.arquivos.contains(original) ? original : nome);
        // Can only narrow the choice: a file the component has already refused stays refused.
        acao = acao && pedido_;
    };
    QString pasta = pedido.pasta;
    // The folder is handed over ending in a slash; "/tmp/x" becomes "/tmp/x/".
    if (!pasta.isEmpty() && !pasta.endsWith(QLatin1Char('/')))
        pasta += QLatin1Char('/');
    // Must live through RestoreFromStream; the earlier handlers return when this function ends.
    const ParadaPorSinal parada;
    // Cancelling happens here, in normal code, and not in the signal handler.
    componente.ProcessarEventos = [&componente] {
        if (pedidoParar)
            componente.Cancel();
    };
    const bool ok = componente.RestoreFromStream(pasta, &programa);
    componente.ProcessarEventos = nullptr;
    int codigo = ok ? 0 : 1;
    for (const QString& arquivo : pedido.arquivos) {
        // A requested name that matched nothing makes the exit code 1 even when the extraction
        // itself succeeded.
        if (!encontrados.contains(arquivo)) {
            erros << QStringLiteral("Arquivo não encontrado no pacote: %1").arg(arquivo) << Qt::endl;
            codigo = 1;
        }
    }
    saida << (ok ? QStringLiteral("Extração concluída!") : QStringLiteral("Extração interrompida.")) << '\n'
          << TextoContagemRestauracao(componente.Contagem(), QStringLiteral("extraídos")) << Qt::endl;
    return codigo;
}

} // namespace

bool PedeLinhaComando(const QStringList& argumentos)
{
    static const QStringList opcoes = {QStringLiteral("--list"), QStringLiteral("--extract"), QStringLiteral("--help"),
                                       QStringLiteral("-h")};
    // Only the first argument decides; with none, or with another option such as --open, the
    // answer is false.
    return !argumentos.isEmpty() && opcoes.contains(argumentos.first());
}

int ExecutarLinhaComando(const QStringList& argumentos, const QString& programa, QTextStream& saida,
                         QTextStream& erros)
{
    const QString uso = QString::fromUtf8(Uso).arg(QFileInfo(programa).fileName());
    // Answered before parsing and before opening the file, so help works even without an attached
    // archive.
    if (argumentos.value(0) == QLatin1String("--help") || argumentos.value(0) == QLatin1String("-h")) {
        saida << uso << Qt::flush;
        return 0;
    }
    Pedido pedido;
    const QString problema = LerPedido(argumentos, pedido);
    if (!problema.isEmpty()) {
        erros << problema << '\n' << uso << Qt::flush;
        return 2;
    }
    QFile arquivo(programa);
    qint64 deslocamento = 0;
    if (!arquivo.open(QIODevice::ReadOnly) || !LocalizarArquivoAnexado(arquivo, deslocamento)) {
        erros << QStringLiteral("Nenhum arquivo de backup anexado a %1.").arg(programa) << Qt::endl;
        return 1;
    }
    TbsBackupRestauracao componente(VarianteLeitor::Extrator);
    componente.SetArchiveName(QFileInfo(programa).fileName());
    componente.SetArchivePath(QFileInfo(programa).absolutePath());
    // Connected before either command runs, so that their error messages reach the error stream.
    LigarMensagens(componente, erros);
    return pedido.listar ? Listar(componente, arquivo, saida) : Extrair(componente, arquivo, pedido, saida, erros);
}
