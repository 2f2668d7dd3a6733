/*
 * Checks what is remembered for each window, namely grid column widths, position and hidden
 * columns, along with help topic numbers and tab outlines. Most tests call the functions directly,
 * several over a table of cases; the last one shows a real window to prove that stored widths
 * reach its grid. Files go to a temporary folder that is removed when its test ends. Tests that
 * depend on the shared uGlobal set the fields they need before the call.
 */
#include "ColunasOcultas.h"
#include "EstiloAbas.h"
#include "Global.h"
#include "Ini.h"
#include "PerfisJanela.h"
#include "TfFormPadrao.h"
#include "TopicosAjuda.h"

#include <QFile>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The result must have exactly the requested number of columns. A missing or non-numeric piece
// becomes 50 without shifting its neighbours, so "80;x;60;" keeps 60 in third place, and surplus
// pieces are dropped.
TEST(PerfilGrade, LarguraDe50ParaPedacosFaltandoOuInvalidos)
{
    struct Caso {
        const char* linha;
        int colunas;
        QList<int> esperado;
    } casos[] = {
        {"80;120;60;", 3, {80, 120, 60}},
        {"80;120;", 3, {80, 120, 50}},
        {"80;x;60;", 3, {80, 50, 60}},
        {";;", 2, {50, 50}},
        {"", 2, {50, 50}},
        {"10;20;30;40;", 2, {10, 20}},
    };
    // The streamed text names the failing row of the table, as all rows share this one check.
    for (const Caso& c : casos)
        EXPECT_EQ(LerLarguras(QString::fromLatin1(c.linha), c.colunas), c.esperado) << c.linha;
}

// The last width is followed by a semicolon too, so three widths give three semicolons and no
// widths give empty text.
TEST(PerfilGrade, CadaLarguraSeguidaDePontoEVirgula)
{
    EXPECT_EQ(LinhaLarguras({64, 200, 50}), QStringLiteral("64;200;50;"));
    EXPECT_EQ(LinhaLarguras({}), QString());
}

TEST(PerfilGrade, ArquivoComeçaPeloNomeDaJanela)
{
    QTemporaryDir dir;
    // The folder is passed with its trailing slash. Window and grid names are then joined with
    // nothing between them.
    const QString arquivo = ArquivoPerfilGrade(dir.path() + QLatin1Char('/'), QStringLiteral("fAplicativoRegistrar"),
                                               QStringLiteral("grdDados"));
    EXPECT_TRUE(arquivo.endsWith(QStringLiteral("/fAplicativoRegistrargrdDados.txt")));
    QString linha;
    // Reading before anything was written must report failure, which is the state of a window
    // opened for the first time.
    EXPECT_FALSE(LerPerfilGrade(arquivo, linha));
    ASSERT_TRUE(GravarPerfilGrade(arquivo, QStringLiteral("10;20;")));
    ASSERT_TRUE(LerPerfilGrade(arquivo, linha));
    EXPECT_EQ(linha, QStringLiteral("10;20;"));
}

TEST(PosicaoJanela, GravaSecaoFormStateELeDeVolta)
{
    QTemporaryDir dir;
    const QString arquivo = dir.filePath(QStringLiteral("MedirixCfg.ini"));
    // With no file yet, the result must say that nothing was saved, so a caller can tell this from
    // a stored rectangle.
    EXPECT_FALSE(LerPosicaoJanela(arquivo, QStringLiteral("fFaseRegistrar")).salva);
    PosicaoJanela p;
    p.retangulo = QRect(15, 25, 640, 480);
    p.maximizada = true;
    ASSERT_TRUE(GravarPosicaoJanela(arquivo, QStringLiteral("fFaseRegistrar"), p));
    EXPECT_EQ(LerIni(arquivo, QStringLiteral("fFaseRegistrarFormState"), QStringLiteral("Saved")), QStringLiteral("1"));
    // The right edge is stored as left plus width, 15 + 640 = 655. QRect::right() would give 654,
    // so using it on one side only would change the width by a pixel in each round trip.
    EXPECT_EQ(LerIni(arquivo, QStringLiteral("fFaseRegistrarFormState"), QStringLiteral("Right")), QStringLiteral("655"));
    const PosicaoJanela lida = LerPosicaoJanela(arquivo, QStringLiteral("fFaseRegistrar"));
    EXPECT_TRUE(lida.salva);
    EXPECT_EQ(lida.retangulo, p.retangulo);
    EXPECT_TRUE(lida.maximizada);
}

// Only a capital "S" fixes the position; "s", "1" and a missing key do not.
TEST(PosicaoJanela, SoOSFixaNoCanto)
{
    QTemporaryDir dir;
    uGlobal.ArquivoIni = dir.filePath(QStringLiteral("Medirix.ini"));
    struct Caso {
        const char* valor;
        bool fixa;
    } casos[] = {{"S", true}, {"N", false}, {"1", false}, {"s", false}, {nullptr, false}};
    for (const Caso& c : casos) {
        // Each case starts without the file, otherwise the nullptr case would still find the value
        // written by the case before it.
        QFile::remove(uGlobal.ArquivoIni);
        if (c.valor)
            GravarIni(uGlobal.ArquivoIni, QStringLiteral("Preferences"), QStringLiteral("LeftTop"), QLatin1String(c.valor));
        EXPECT_EQ(PosicaoFixaAtiva(), c.fixa) << (c.valor ? c.valor : "(ausente)");
        // Checked after PosicaoFixaAtiva(), because the raw value is also expected in uGlobal,
        // unchanged even when it does not fix the position and empty when the key is absent.
        EXPECT_EQ(uGlobal.PosicaoFixa, c.valor ? QLatin1String(c.valor) : QString());
    }
}

// Index and width are taken from the end, since a title may itself contain a colon: "Hora:
// início:2:80" is title "Hora: início", index 2, width 80. A single number is the index, as in
// "Email:4". A missing index becomes -1 and a missing width 50.
TEST(ColunasOcultas, EntradasTituloIndiceLargura)
{
    struct Caso {
        const char* entrada;
        const char* titulo;
        int indice;
        int largura;
    } casos[] = {{"Telefones:3:120", "Telefones", 3, 120},
                 {"Hora: início:2:80", "Hora: início", 2, 80},
                 {"Email:4:", "Email", 4, 50},
                 {"Email:4", "Email", 4, 50},
                 {"Email", "Email", -1, 50}};
    for (const Caso& c : casos) {
        // The titles hold accented letters, so the literals are decoded as UTF-8 on both sides of
        // the comparison.
        const ColunaOculta o = ColunaOculta::Ler(QString::fromUtf8(c.entrada));
        EXPECT_EQ(o.titulo, QString::fromUtf8(c.titulo)) << c.entrada;
        EXPECT_EQ(o.indice, c.indice) << c.entrada;
        EXPECT_EQ(o.largura, c.largura) << c.entrada;
    }
    EXPECT_EQ((ColunaOculta{QStringLiteral("Email"), 4, 90}).texto(), QStringLiteral("Email:4:90"));
}

TEST(ColunasOcultas, ArquivoDaJanelaComComboBox)
{
    QTemporaryDir dir;
    const QString pasta = dir.path() + QLatin1Char('/');
    ColunasOcultas lista;
    lista.carregar(pasta, QStringLiteral("fTeste"));
    // Loading when the window has no file yet must give an empty list.
    EXPECT_TRUE(lista.entradas().isEmpty());
    lista.acrescentar({QStringLiteral("Email"), 4, 90});
    lista.acrescentar({QStringLiteral("Telefones"), 3, 70});
    // Adding a title that is already listed replaces the old entry and moves it to the end, so the
    // file below has Telefones first and Email with 95, not 90.
    lista.acrescentar({QStringLiteral("Email"), 4, 95});
    ASSERT_TRUE(lista.gravar(pasta, QStringLiteral("fTeste")));
    QFile f(pasta + QStringLiteral("fTesteComboBox.txt"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Compared as raw bytes to pin the file format: one entry per line, each closed by a line
    // feed, the last one included.
    EXPECT_EQ(f.readAll(), QByteArray("Telefones:3:70\nEmail:4:95\n"));
    ColunasOcultas relida;
    relida.carregar(pasta, QStringLiteral("fTeste"));
    EXPECT_EQ(relida.entradas(), lista.entradas());
    EXPECT_TRUE(relida.remover(QStringLiteral("Telefones")));
    EXPECT_FALSE(relida.contem(QStringLiteral("Telefones")));
    EXPECT_TRUE(relida.contem(QStringLiteral("Email")));
}

// The numbers are fixed per window name, and a name without a topic gives 0.
TEST(TopicosAjuda, NumeroDeCadaJanela)
{
    EXPECT_EQ(TopicoAjudaDaJanela(QStringLiteral("fAplicativoRegistrar")), 20);
    EXPECT_EQ(TopicoAjudaDaJanela(QStringLiteral("fProjetoRegistrar")), 30);
    EXPECT_EQ(TopicoAjudaDaJanela(QStringLiteral("fFaseRegistrar")), 40);
    EXPECT_EQ(TopicoAjudaDaJanela(QStringLiteral("fProjetoPesquisar")), 220);
    EXPECT_EQ(TopicoAjudaDaJanela(QStringLiteral("fEstruturaProcessosM")), 130);
    EXPECT_EQ(TopicoAjudaDaJanela(QStringLiteral("fAplicativoPesquisar")), 0);
}

// The word must match in case as well: "squarecorners" is treated as unknown and, like empty text,
// falls back to cut corners.
TEST(EstiloAbas, PalavraEscolheAForma)
{
    EXPECT_EQ(FormaAbaDaPalavra(QStringLiteral("SingleSlant")), FormaAba::Inclinada);
    EXPECT_EQ(FormaAbaDaPalavra(QStringLiteral("CutCorner")), FormaAba::CantosCortados);
    EXPECT_EQ(FormaAbaDaPalavra(QStringLiteral("RoundCorners")), FormaAba::CantosRedondos);
    EXPECT_EQ(FormaAbaDaPalavra(QStringLiteral("SquareCorners")), FormaAba::CantosRetos);
    EXPECT_EQ(FormaAbaDaPalavra(QString()), FormaAba::CantosCortados);
    EXPECT_EQ(FormaAbaDaPalavra(QStringLiteral("squarecorners")), FormaAba::CantosCortados);
}

TEST(EstiloAbas, CantosDoContorno)
{
    const QRect r(0, 0, 80, 20);
    // Two points lie just inside the top corners of the 80 by 20 tab, where the shapes differ:
    // straight corners contain both, cut corners neither, and the slanted shape only the left one.
    const QPointF cantoEsquerdo(1, 1), cantoDireito(78.5, 1), meioTopo(40, 1);
    EXPECT_TRUE(ContornoAba(r, FormaAba::CantosRetos).contains(cantoEsquerdo));
    EXPECT_TRUE(ContornoAba(r, FormaAba::CantosRetos).contains(cantoDireito));
    EXPECT_FALSE(ContornoAba(r, FormaAba::CantosCortados).contains(cantoEsquerdo));
    EXPECT_FALSE(ContornoAba(r, FormaAba::CantosCortados).contains(cantoDireito));
    EXPECT_FALSE(ContornoAba(r, FormaAba::CantosRedondos).contains(cantoEsquerdo));
    EXPECT_TRUE(ContornoAba(r, FormaAba::Inclinada).contains(cantoEsquerdo));
    EXPECT_FALSE(ContornoAba(r, FormaAba::Inclinada).contains(cantoDireito));
    // The middle of the top edge belongs to every shape. Without this check an empty outline would
    // satisfy the EXPECT_FALSE lines above.
    for (FormaAba f : {FormaAba::Inclinada, FormaAba::CantosCortados, FormaAba::CantosRedondos, FormaAba::CantosRetos})
        EXPECT_TRUE(ContornoAba(r, f).contains(meioTopo));
}

// A child window that builds its grid after the base constructor, as every derived window does.
class JanelaComGrade : public TfFormPadrao {
public:
    // This name and the grid's object name below together select the widths file, so both must
    // match the names used in the test that writes it.
    JanelaComGrade() : TfFormPadrao(QStringLiteral("fContagemDetalhadaD"))
    {
        // The grid does not exist while the base constructor runs, so the stored widths can only
        // be applied later.
        grade = new QTableView(this);
        grade->setObjectName(QStringLiteral("grdTotais"));
        // The model supplies the three columns, one for each stored width; the grid owns it as its
        // parent.
        grade->setModel(new QStandardItemModel(2, 3, grade));
        (new QVBoxLayout(this))->addWidget(grade);
    }
    QTableView* grade;
};

// The profile is written before the window is built and shown, so the widths are there whenever it
// reads them. 81, 132 and 57 all differ from the fallback of 50, so a width that was not read
// would be noticed.
TEST(PerfilGrade, LargurasVoltamNaJanelaQueNaoEhLista)
{
    QTemporaryDir dir;
    uGlobal.PastaAplicacao = dir.path() + QLatin1Char('/');
    uGlobal.PastaPerfis = dir.path() + QLatin1Char('/');
    ASSERT_TRUE(GravarPerfilGrade(ArquivoPerfilGrade(uGlobal.PastaPerfis, QStringLiteral("fContagemDetalhadaD"),
                                                     QStringLiteral("grdTotais")),
                                  LinhaLarguras({81, 132, 57})));
    // Declared after dir, so the window is destroyed before the temporary folder is removed.
    JanelaComGrade j;
    j.show();
    EXPECT_EQ(j.grade->columnWidth(0), 81);
    EXPECT_EQ(j.grade->columnWidth(1), 132);
    EXPECT_EQ(j.grade->columnWidth(2), 57);
    j.close();
}

} // namespace
