#include "ComandosContagem.h"

#include "Global.h"
#include "ModeloRelatorio.h"
#include "ServicoRelatorios.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QTextStream>

#include <memory>
#include <unistd.h>

namespace {

constexpr int Feito = 0, Recusado = 1;

} // namespace

int ExportarArquivosRelatorio(const RelatorioPreparado& preparado, const QMap<QString, QString>& arquivos,
                              bool andamentoPaginas, ContextoComando& contexto)
{
    for (auto it = arquivos.cbegin(); it != arquivos.cend(); ++it) {
        RelatorioPreparado r = preparado;
        const QFileInfo destino(it.value());
        r.base = destino.absoluteDir().filePath(destino.suffix().compare(it.key().mid(1), Qt::CaseInsensitive) == 0
                                                    ? destino.completeBaseName()
                                                    : destino.fileName());
        SaidasRelatorio s;
        s.pdf = it.key() == QLatin1String(".pdf");
        if (s.pdf && andamentoPaginas && isatty(STDERR_FILENO)) {
            // On a terminal the pages written show on one line, rewritten a few times a second at most.
            auto ultima = std::make_shared<qint64>(0);
            s.andamentoPdf = [&contexto, ultima](int pagina, int paginas) {
                const qint64 agora = QDateTime::currentMSecsSinceEpoch();
                if (pagina < paginas && agora - *ultima < 100)
                    return;
                *ultima = agora;
                contexto.erros << "\rPágina " << pagina << " de " << paginas << (pagina == paginas ? "\n" : "");
                contexto.erros.flush();
            };
        }
        s.html = it.key() == QLatin1String(".html");
        s.xls = it.key() == QLatin1String(".xlsx");
        s.rtf = it.key() == QLatin1String(".rtf");
        QStringList escritos;
        QString erro;
        if (!ExportarRelatorio(r, s, escritos, erro)) {
            contexto.erros << erro << Qt::endl;
            return Recusado;
        }
        for (const QString& e : escritos)
            contexto.saida << QDir::toNativeSeparators(e) << '\n';
    }
    contexto.saida.flush();
    return Feito;
}

int EscreverRelatorioEmArquivos(TfdmApf& dm, Relatorio relatorio, const PedidoRelatorio& pedido,
                                const QMap<QString, QString>& arquivos, ContextoComando& contexto)
{
    RelatorioPreparado preparado;
    try {
        preparado = PrepararRelatorio(dm, relatorio, pedido, uGlobal.PastaRelatorios, uGlobal.PastaDocumentos);
    } catch (const ErroRelatorio& erro) {
        contexto.erros << erro.mensagem() << Qt::endl;
        return Recusado;
    }
    return ExportarArquivosRelatorio(preparado, arquivos, false, contexto);
}

const QMap<QString, QString>& OpcoesArquivoRelatorio()
{
    static const QMap<QString, QString> saidas{{"--pdf", ".pdf"}, {"--html", ".html"}, {"--xlsx", ".xlsx"},
                                               {"--rtf", ".rtf"}};
    return saidas;
}
