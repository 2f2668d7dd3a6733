// The documents folder: filters, the picked list and the trash.

#include "DocumentosPasta.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Gives each test its own temporary folder with eight one-byte files, so one test sending files to
// the trash does not change what another lists.
class DocumentosPastaTeste : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const char* nome : {"contagem.pdf", "CUSTOS.PDF", "lista.xls", "Planilha.XLSX", "leiame.txt", "relatorio.html",
                                 "semextensao", "pdf.doc"})
            criar(QString::fromLatin1(nome));
        // A directory whose name matches the pdf filter. None of the expected lists contains it,
        // so the listing has to take files only, not whatever fits the mask.
        QDir(pasta()).mkdir(QStringLiteral("sub.pdf"));
    }
    void criar(const QString& nome)
    {
        QFile f(QDir(pasta()).filePath(nome));
        f.open(QIODevice::WriteOnly);
        f.write("x");
    }
    // Ends in a slash because CaminhosDocumentos is checked against this text joined directly with
    // the file name.
    QString pasta() const { return dir_.path() + QLatin1Char('/'); }
    QTemporaryDir dir_;
};

TEST_F(DocumentosPastaTeste, FiltroPorExtensaoEmQualquerCaixa)
{
    // The expected order ignores case: "contagem.pdf" comes before "CUSTOS.PDF", and "pdf.doc"
    // before "Planilha.XLSX". A plain character-code sort would put the capitals first and fail
    // here.
    const QStringList todos{QStringLiteral("contagem.pdf"), QStringLiteral("CUSTOS.PDF"), QStringLiteral("leiame.txt"),
                            QStringLiteral("lista.xls"),    QStringLiteral("pdf.doc"),    QStringLiteral("Planilha.XLSX"),
                            QStringLiteral("relatorio.html"), QStringLiteral("semextensao")};
    const struct {
        QString filtro;
        QStringList esperado;
    } casos[] = {
        {QStringLiteral("pdf"), {QStringLiteral("contagem.pdf"), QStringLiteral("CUSTOS.PDF")}},
        {QStringLiteral("PDF"), {QStringLiteral("contagem.pdf"), QStringLiteral("CUSTOS.PDF")}},
        {QStringLiteral("todos"), todos},
        {QStringLiteral("Todos"), todos},
        {QString(), todos},
        {QStringLiteral("  "), todos},
        // Workbooks are written as ".xlsx": the XLS filter lists both.
        {QStringLiteral("XLS"), {QStringLiteral("lista.xls"), QStringLiteral("Planilha.XLSX")}},
        {QStringLiteral("xlsx"), {QStringLiteral("Planilha.XLSX")}},
        {QStringLiteral("doc"), {QStringLiteral("pdf.doc")}},
        {QStringLiteral("rtf"), {}},
    };
    for (const auto& c : casos)
        EXPECT_EQ(ListarDocumentos(pasta(), c.filtro), c.esperado) << c.filtro.toStdString();
    // The mask keeps the case it was given, so matching "txt" to "TXT" is left to the listing.
    EXPECT_EQ(MascaraFiltro(QStringLiteral("TXT")), QStringLiteral("*.TXT"));
    EXPECT_TRUE(ListarDocumentos(QString(), QStringLiteral("Todos")).isEmpty()) << "no folder, no documents";
}

TEST_F(DocumentosPastaTeste, AcrescentarNaoRepete)
{
    QStringList lista;
    // The result is the number of names added, not the size of the list: the next call offers two
    // names and returns 1, because "a.pdf" is already there.
    EXPECT_EQ(AcrescentarDocumentos(lista, {QStringLiteral("b.pdf"), QStringLiteral("a.pdf")}), 2);
    EXPECT_EQ(AcrescentarDocumentos(lista, {QStringLiteral("a.pdf"), QStringLiteral("c.pdf")}), 1);
    EXPECT_EQ(AcrescentarDocumentos(lista, {QStringLiteral("a.pdf")}), 0);
    EXPECT_EQ(lista, (QStringList{QStringLiteral("b.pdf"), QStringLiteral("a.pdf"), QStringLiteral("c.pdf")}));
    EXPECT_EQ(CaminhosDocumentos(pasta(), {QStringLiteral("b.pdf")}), QStringList{pasta() + QStringLiteral("b.pdf")});
}

TEST_F(DocumentosPastaTeste, LixeiraTiraOsArquivosDaPasta)
{
    QTemporaryDir dados;
    qputenv("XDG_DATA_HOME", dados.path().toLocal8Bit()); // the trash of this test, not the user's
    // A name that fails does not stop the call: of the four, two leave the folder and the other
    // two come back in the order asked.
    const QStringList falhas = EnviarDocumentosLixeira(
        pasta(), {QStringLiteral("contagem.pdf"), QStringLiteral("lista.xls"), QStringLiteral("../fora.txt"),
                  QStringLiteral("nao-existe.pdf")});
    qunsetenv("XDG_DATA_HOME");
    EXPECT_EQ(falhas, (QStringList{QStringLiteral("../fora.txt"), QStringLiteral("nao-existe.pdf")}));
    EXPECT_EQ(ListarDocumentos(pasta(), QStringLiteral("pdf")), QStringList{QStringLiteral("CUSTOS.PDF")});
    EXPECT_EQ(ListarDocumentos(pasta(), QStringLiteral("xls")), QStringList{QStringLiteral("Planilha.XLSX")});
}

} // namespace
