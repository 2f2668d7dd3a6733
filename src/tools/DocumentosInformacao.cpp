/*
 * Resolves four information documents and two version texts to their content. A fixed table,
 * indexed by the enum, gives each document its window name, titles, file name and folder, and the
 * public functions read from it. Loading tries the file on disk first and falls back to the
 * resource of the same name built into the program. Resources must be registered before they are
 * read, so the functions that read them call RegistrarRecursos first.
 */
#include "DocumentosInformacao.h"

#include "Global.h"
#include "LeitorRtf.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextDocument>

namespace {

struct Definicao {
    const char* janela;
    const char* titulo;
    const char* arquivo;
    bool pastaAjuda;
    const char* impressao; // the product name is appended (%1)
};

const Definicao& DefinicaoDe(DocumentoInformacao d)
{
    static const Definicao definicoes[] = {
        {"fLeiame", "Informações Gerais sobre o Aplicativo", "leiame.rtf", false,
         "Informações Gerais sobre o Aplicativo %1"},
        {"fLicenca", "Termo de Licenciamento da Ferramenta Medirix", "licenca.rtf", false, "Termo de Licenciamento do %1"},
        {"fSolucionandoProblemas", "Solucionando Problemas", "Medirix_Solucionando_Problemas.rtf", true,
         "Solucionando Problemas - %1"},
        {"fMedirixEmRede", "Medirix em Rede", "Medirix_em_Rede.rtf", true, "Medirix em Rede - %1"},
    };
    // The enum value is the index, so the rows must stay in the order of DocumentoInformacao:
    // SolucionandoProblemas is 2 and takes the third row.
    return definicoes[int(d)];
}

QString Recurso(const char* nome) { return QStringLiteral(":/informacao/") + QLatin1String(nome); }

QByteArray LerRecurso(const QString& caminho)
{
    QFile f(caminho);
    // A resource that cannot be opened gives an empty array, so callers get an empty text and no
    // error.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

// The resources live in a static library: they are registered on first use.
static void RegistrarRecursos()
{
    // The static initialiser runs the lambda once, on the first call. Q_INIT_RESOURCE cannot be
    // used inside a namespace, which is why this function stands outside the unnamed one.
    static const bool registrados = [] {
        Q_INIT_RESOURCE(Informacao);
        return true;
    }();
    (void)registrados;
}

QString NomeJanelaDocumento(DocumentoInformacao d) { return QString::fromUtf8(DefinicaoDe(d).janela); }

QString TituloDocumento(DocumentoInformacao d) { return QString::fromUtf8(DefinicaoDe(d).titulo); }

QString ArquivoDocumento(DocumentoInformacao d)
{
    const Definicao& def = DefinicaoDe(d);
    QString pasta = def.pastaAjuda ? uGlobal.PastaAjuda : uGlobal.PastaAplicacao;
    // Adds a separator only where one is missing: "/opt/app" gives "/opt/app/leiame.rtf". An empty
    // folder stays empty, so the path is then relative and not at the root.
    if (!pasta.isEmpty() && !pasta.endsWith(QLatin1Char('/')) && !pasta.endsWith(QDir::separator()))
        pasta += QLatin1Char('/');
    return pasta + QLatin1String(def.arquivo);
}

QString TituloImpressaoDocumento(DocumentoInformacao d)
{
    return QString::fromUtf8(DefinicaoDe(d).impressao).arg(uGlobal.NomeProduto);
}

void CarregarDocumentoEmbutido(DocumentoInformacao d, QTextDocument& destino)
{
    RegistrarRecursos();
    LerRtf(LerRecurso(Recurso(DefinicaoDe(d).arquivo)), destino);
}

OrigemDocumento CarregarDocumento(DocumentoInformacao d, QTextDocument& destino)
{
    const QString arquivo = ArquivoDocumento(d);
    // A folder of that name does not count as the file, and a file that fails to load also leads
    // to the built-in copy.
    if (QFileInfo(arquivo).isFile() && CarregarArquivoRtf(arquivo, destino))
        return OrigemDocumento::Arquivo;
    CarregarDocumentoEmbutido(d, destino);
    return OrigemDocumento::Embutido;
}

QString TextoHistoricoVersoes()
{
    RegistrarRecursos();
    return QString::fromUtf8(LerRecurso(Recurso("Historico.txt")));
}

QString TextoNotasVersoes()
{
    RegistrarRecursos();
    return QString::fromUtf8(LerRecurso(Recurso("Notas.txt")));
}
