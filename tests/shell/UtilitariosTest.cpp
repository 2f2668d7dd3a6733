/*
 * Checks the helper functions for paths, text, numbers, dates, files and the choice of program
 * folder, mostly through tables of input and expected output. Number tests separate three ways of
 * reading (throwing, tolerant, strict) and two ways of rounding, which differ on negative values.
 * File tests build small trees in temporary folders. Cases that depend on denied permissions are
 * disabled in the normal run, and a second test starts each by name as an unprivileged user. The
 * last group sets environment variables for a scope and then follows shipped files through
 * install, user edits and upgrades.
 */
#include "ComoUsuarioComum.h"
#include "DiaDaAcao.h"
#include "Utilitarios.h"

#include <QDir>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

struct CasoTexto {
    const char* entrada;
    const char* esperado;
};

TEST(Caminhos, ComBarraESemBarra)
{
    // Outer spaces are trimmed before the slash is added: "  /x  " gives "/x/". Empty or blank
    // text stays empty, because adding a slash to it would turn "no folder" into the root folder.
    const CasoTexto com[] = {{"/dados", "/dados/"}, {"/dados/", "/dados/"}, {"", ""}, {"   ", ""}, {"  /x  ", "/x/"}};
    for (const auto& c : com)
        EXPECT_EQ(ComBarra(QString::fromUtf8(c.entrada)), QString::fromUtf8(c.esperado)) << c.entrada;
    // Only one trailing slash is taken off: "/dados//" gives "/dados/".
    const CasoTexto sem[] = {{"/dados/", "/dados"}, {"/dados", "/dados"}, {"/dados//", "/dados/"}, {"", ""}};
    for (const auto& c : sem)
        EXPECT_EQ(SemBarra(QString::fromUtf8(c.entrada)), QString::fromUtf8(c.esperado)) << c.entrada;
}

TEST(Texto, CampoDelimitado)
{
    // Fields count from 1. In "a;b;" field 2 is "b" and field 3, after the last delimiter, is
    // empty; zero, negative and too large numbers also give empty text and no error. Text without
    // a delimiter is its own field 1.
    struct Caso {
        const char* texto;
        int n;
        const char* esperado;
    } casos[] = {
        {"a;b;", 1, "a"}, {"a;b;", 2, "b"}, {"a;b;", 3, ""}, {"a;b;", 0, ""}, {"a;b;", -1, ""},
        {"a;;c", 2, ""},  {"a;;c", 3, "c"}, {"abc", 1, "abc"}, {"", 1, ""},   {";x", 1, ""}, {";x", 2, "x"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(CampoDelimitado(QString::fromUtf8(c.texto), c.n, QLatin1Char(';')), QString::fromUtf8(c.esperado))
            << c.texto << " n=" << c.n;
}

TEST(Texto, ZerosEsquerda)
{
    EXPECT_EQ(ZerosEsquerda(5, 3), "005");
    EXPECT_EQ(ZerosEsquerda(1, 8), "00000001");
    // The width is also a maximum: a longer number keeps its first digits, so 12345 at width 3
    // gives "123".
    EXPECT_EQ(ZerosEsquerda(12345, 3), "123");
    EXPECT_EQ(ZerosEsquerda(0, 2), "00");
}

TEST(Texto, ModeloNomeArquivo)
{
    const DiaDaAcao hoje; // before the action: a run across midnight passes
    // The letters of the model count in either case. "AAAA_MM_DD" with 05/03/2006 gives
    // "2006_03_05", day first on input. A model that is not one of the known forms, such as
    // "backup_DD", gives empty text and not a partly filled name.
    struct Caso {
        const char* modelo;
        const char* esperado;
    } casos[] = {
        {"AAAA_MM_DD", "2006_03_05"}, {"aaaa_mm_dd", "2006_03_05"}, {"DDMMAAAA", "05032006"},
        {"backup_DD", ""},         {"XDD", ""},                  {"", ""},
    };
    for (const auto& c : casos)
        EXPECT_EQ(ModeloNomeArquivo(QString::fromUtf8(c.modelo), QStringLiteral("05/03/2006")),
                  QString::fromUtf8(c.esperado))
            << c.modelo;
    // An empty date means the current day. The answer is compared through the day object made at
    // the start, so a year change during the test does not fail it.
    const QString ano = ModeloNomeArquivo(QStringLiteral("AAAA"), QString());
    EXPECT_TRUE(hoje.escrito(ano, [](const QDate& d) { return d.toString("yyyy"); })) << ano.toStdString();
}

TEST(Numeros, Arredondar)
{
    // Negative rows fit adding half and then cutting toward zero: -2.5 + 0.5 = -2, and -1.99 + 0.5
    // = -1.49, which gives -1. FormatarNumeroSQL differs: it turns -2.5 into "-3". The two cannot
    // replace each other for negative values. In 1.005, which binary stores slightly below the
    // half, the result must still be 1.01.
    struct Caso {
        double valor;
        int n;
        double esperado;
    } casos[] = {
        {1.125, 2, 1.13}, {2.5, 0, 3.0},  {1.005, 2, 1.01}, {0.56175, 4, 0.5618}, {2.675, 2, 2.68}, {2.345, 2, 2.35}, {0.4999, 0, 0.0}, {1.0, 2, 1.0},
        {-2.5, 0, -2.0},  {-1.99, 0, -1.0}, {0.65, 2, 0.65}, {1234.5678, 3, 1234.568},
    };
    for (const auto& c : casos)
        EXPECT_DOUBLE_EQ(Arredondar(c.valor, c.n), c.esperado) << c.valor << " n=" << c.n;
}

TEST(Numeros, ConversoesDeTexto)
{
    // On input the dot groups thousands and the comma starts the decimals, so "1.234,5" is 1234.5.
    // The SQL form writes a dot, the display form a comma, and neither groups thousands. Text
    // without digits gives zero with the requested places, and a currency sign is skipped.
    struct Caso {
        const char* texto;
        int n;
        const char* sql;
        const char* exibicao;
    } casos[] = {
        {"1.234,5", 2, "1234.50", "1234,50"},
        {"abc", 2, "0.00", "0,00"},
        {"", 3, "0.000", "0,000"},
        {"-12,345", 1, "-12.3", "-12,3"},
        {"R$ 10,00", 2, "10.00", "10,00"},
        {"1E3", 0, "1000", "1000"},
    };
    for (const auto& c : casos) {
        EXPECT_EQ(NumeroSQL(QString::fromUtf8(c.texto), c.n), QString::fromUtf8(c.sql)) << c.texto;
        EXPECT_EQ(FormatarDecimal(QString::fromUtf8(c.texto), c.n), QString::fromUtf8(c.exibicao)) << c.texto;
    }
    // Stray letters are tolerated, but a second comma leaves no single reading, so it throws.
    EXPECT_THROW(LerNumero(QStringLiteral("1,2,3")), ErroConversao);
    EXPECT_EQ(FormatarNumero(0.65, 2), "0,65");
    EXPECT_EQ(FormatarNumeroSQL(1234.5, 1), "1234.5");
}

TEST(Numeros, ArredondamentoNoValorDecimal)
{
    // Halves of the decimal value go away from zero, whatever the binary neighbour of the product is.
    struct Caso {
        double valor;
        int n;
        const char* esperado;
    } casos[] = {
        {350.50 * 14.81, 2, "5190.91"}, {0.56175, 4, "0.5618"}, {1.005, 2, "1.01"},   {2.675, 2, "2.68"},
        {9.995, 2, "10.00"},            {0.9995, 3, "1.000"},   {-2.5, 0, "-3"},      {-1.005, 2, "-1.01"},
        {-0.001, 2, "0.00"},            {1e-7, 2, "0.00"},      {1234.5, 0, "1235"},  {0.125, 2, "0.13"},
        {1.0 / 3.0, 4, "0.3333"},       {2.0 / 3.0, 4, "0.6667"}, {1e15, 2, "1000000000000000.00"}, {7, 0, "7"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(FormatarNumeroSQL(c.valor, c.n), QString::fromUtf8(c.esperado)) << c.valor << " n=" << c.n;
    // The display formats must round like the SQL form, or a screen would show a different cent
    // from the stored value. Trimming drops the padding, which is tested in FormatosDeExibicao.
    EXPECT_EQ(FormatarExibicao(QStringLiteral("%16.2n"), 350.50 * 14.81).trimmed(), "5.190,91");
    EXPECT_EQ(FormatarExibicao(QStringLiteral("%10.4n"), 0.56175).trimmed(), "0,5618");
    EXPECT_EQ(FormatarMoeda(0.125), "R$ 0,13");
}

TEST(Numeros, LeituraToleranteNuncaFalha)
{
    // What the tolerant reader does with unreadable text: extra signs and commas go and the digits
    // join, so "350,,50" becomes 35050 and "1-2" becomes 12, values far from what was typed.
    // NumeroLegivel is the way to find out beforehand. Empty text and "abc" count as readable and
    // give zero.
    struct Caso {
        const char* texto;
        bool legivel;
        double tolerante;
    } casos[] = {
        {"350,,50", false, 35050}, {"1-2", false, 12}, {"E", false, 0}, {"2,,0", false, 20}, {"", true, 0},
        {"350,50", true, 350.5},   {"-4", true, -4},   {"abc", true, 0}, {"1.234,5", true, 1234.5},
    };
    for (const auto& c : casos) {
        const QString t = QString::fromUtf8(c.texto);
        EXPECT_EQ(NumeroLegivel(t), c.legivel) << c.texto;
        EXPECT_DOUBLE_EQ(LerNumeroTolerante(t), c.tolerante) << c.texto;
        // Ties the two together: text reported as not readable is text that LerNumero throws on,
        // while the tolerant reader still returns a number.
        if (!c.legivel) {
            EXPECT_THROW(LerNumero(t), ErroConversao) << c.texto;
        }
    }
}

TEST(Numeros, LeituraEstritaRecusaOQueNaoENumero)
{
    // Dots are accepted only between groups of three: "1.234.567" passes, while "12.5" and
    // "1234.567" are refused and not read as 125 or 1234567. Outer spaces are allowed, inner ones
    // are not, and a unit, percent or currency sign is refused. Empty text is still zero. "1e309"
    // is well formed but exceeds the largest double, about 1.8e308, so it is refused too.
    struct Caso {
        const char* texto;
        bool legivel;
        double valor;
    } casos[] = {
        {"350,50", true, 350.5},  {" 1.234,5 ", true, 1234.5}, {"-4", true, -4},       {"", true, 0},
        {"1E3", true, 1000},      {"1,5e3", true, 1500},       {",5", true, 0.5},      {"1.234.567", true, 1234567},
        {"1e309", false, 0},      {"-1e309", false, 0},        {"12,5%", false, 0},    {"350,,50", false, 0},
        {"1-2", false, 0},        {"12.5", false, 0},          {"1234.567", false, 0}, {"abc", false, 0},
        {"R$ 10,00", false, 0},   {"E5", false, 0},            {"1 2", false, 0},      {",", false, 0},
        {"2,5 h", false, 0},      {"1,2,3abc", false, 0},
    };
    for (const auto& c : casos) {
        const QString t = QString::fromUtf8(c.texto);
        EXPECT_EQ(NumeroEstritoLegivel(t), c.legivel) << c.texto;
        if (c.legivel)
            EXPECT_DOUBLE_EQ(LerNumeroEstrito(t), c.valor) << c.texto;
        else
            EXPECT_THROW(LerNumeroEstrito(t), ErroConversao) << c.texto;
    }
    // The lenient reader reads an exponent in either case and never returns a value that is not finite.
    EXPECT_DOUBLE_EQ(LerNumero(QStringLiteral("1e3")), 1000);
    // Too large for a double: the lenient reader throws here as well, where a plain conversion
    // could give infinity.
    EXPECT_THROW(LerNumero(QStringLiteral("1e309")), ErroConversao);
    EXPECT_FALSE(NumeroLegivel(QStringLiteral("1e309")));
}

TEST(Numeros, FormatosDeExibicao)
{
    // "n" groups thousands, "f" does not, and "m" adds "R$" and puts negatives in parentheses. The
    // width pads on the left and never cuts: "12,50" gets five spaces at width 10, while
    // "1.234.567,89" has 12 characters and stays whole. Currency sign and parentheses count toward
    // the width, so "(R$ 7,00)", 9 characters, gets 7 spaces at width 16. An amount that rounds to
    // zero loses its parentheses.
    struct Caso {
        const char* formato;
        double valor;
        const char* esperado;
    } casos[] = {
        {"%10.2n", 1234567.891, "1.234.567,89"}, {"%10.2n", 12.5, "     12,50"}, {"%8.0f", 1234.6, "    1235"},
        {"%10.2n", -1234.5, " -1.234,50"},       {"%5.0n", 999, "  999"},        {"%1.4n", 0.12345, "0,1235"},
        {"%12.2f", 1234.5, "     1234,50"},
        {"%.2m", 1234.5, "R$ 1.234,50"},         {"%.2m", -1234.5, "(R$ 1.234,50)"}, {"%.2m", 0, "R$ 0,00"},
        {"%.2m", -0.001, "R$ 0,00"},             {"%16.2m", -7, "       (R$ 7,00)"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(FormatarExibicao(QString::fromUtf8(c.formato), c.valor), QString::fromUtf8(c.esperado)) << c.formato;
    EXPECT_EQ(FormatarMoeda(-1234.5), "(R$ 1.234,50)");
    EXPECT_EQ(FormatarMoeda(1234567.891), "R$ 1.234.567,89");
}

TEST(Datas, TextoSQL)
{
    // The SQL text puts the month first: 5 March 2006 becomes 03/05/2006. The quotes are part of
    // the result, so callers must not add their own.
    EXPECT_EQ(DataHoraSQL(QDateTime(QDate(2006, 3, 5), QTime(14, 7, 9))), "'03/05/2006 14:07:09'");
    // An invalid date gives the bare word null, without quotes, which SQL reads as no value and
    // not as text.
    EXPECT_EQ(DataHoraSQL(QDateTime()), "null");
    EXPECT_EQ(TextoDataSQL(QStringLiteral("05/03/2006")), "'03/05/2006 00:00:00'");
    // The text has the right shape but February has no day 31, so it becomes null and does not
    // roll over into March.
    EXPECT_EQ(TextoDataSQL(QStringLiteral("31/02/2006")), "null");
    EXPECT_EQ(TextoDataSQL(QStringLiteral("")), "null");
    EXPECT_EQ(TextoData(QDate(2006, 3, 5)), "05/03/2006");
    EXPECT_EQ(LerData(QStringLiteral("05/03/2006")), QDate(2006, 3, 5));
}

// Returns void because ASSERT_TRUE needs it. A failure ends only this helper, and the calling test
// goes on.
void criar(const QString& caminho)
{
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("x");
}

TEST(Arquivos, ApagarArquivosPorMascara)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The trailing slash lets the names below be appended directly.
    const QString p = ComBarra(dir.path());
    for (const char* n : {"fMain.txt", "FProjeto.TXT", "fOutro.dat", "perfil.txt"})
        criar(p + n);
    // The mask ignores case: "f*.txt" takes "fMain.txt" and "FProjeto.TXT". "fOutro.dat" fails on
    // the extension and "perfil.txt" on the first letter, so two files go.
    EXPECT_EQ(ApagarArquivos(p, QStringLiteral("f*.txt")), 2);
    QStringList restantes;
    // An empty mask lists every file. The last argument chooses between bare names (false) and
    // names with the folder in front (true).
    EXPECT_TRUE(ListarArquivos(p, QString(), restantes, false));
    EXPECT_EQ(restantes, (QStringList{"fOutro.dat", "perfil.txt"}));
    QStringList comCaminho;
    EXPECT_TRUE(ListarArquivos(p, QStringLiteral("*.txt"), comCaminho, true));
    EXPECT_EQ(comCaminho, QStringList{p + "perfil.txt"});
}

TEST(Arquivos, ApagarArquivosRecusaPastaCurta)
{
    // Folders of up to three characters are refused before anything is matched. The mask is "*"
    // and these are real paths, so if that check were lost this test would try to delete files
    // from the root folder: take care when changing the limit.
    for (const char* curta : {"/", "C:\\", "/a", "/ab"})
        EXPECT_EQ(ApagarArquivos(QString::fromUtf8(curta), QStringLiteral("*")), 0) << curta;
}

TEST(Arquivos, ListaComboIdaEVolta)
{
    QTemporaryDir dir;
    const QString p = ComBarra(dir.path());
    QStringList itens;
    // A list that was never saved reports false, which lets a caller tell it from one saved empty.
    EXPECT_FALSE(CarregarListaCombo(p, "fJanela", "cbxNome", itens));
    EXPECT_TRUE(GravarListaCombo(p, "fJanela", "cbxNome", {"um", "dois com espaço", "três"}));
    // Window and combo names are joined without a separator to form the file name, so changing
    // either one leaves the saved list behind.
    EXPECT_TRUE(QFile::exists(p + "fJanelacbxNome.txt"));
    EXPECT_TRUE(CarregarListaCombo(p, "fJanela", "cbxNome", itens));
    EXPECT_EQ(itens, (QStringList{"um", "dois com espaço", "três"}));
}

TEST(Sistema, UnidadesEContasInexistentes)
{
    // A drive must be a letter, in either case; empty text and a digit are refused.
    EXPECT_FALSE(MapearUnidade("", "/x"));
    EXPECT_FALSE(MapearUnidade("1", "/x"));
    EXPECT_TRUE(MapearUnidade("m", "/x"));
    EXPECT_EQ(NumeroContasEmail(), 0);
    EXPECT_TRUE(ContasEmail().isEmpty());
    // An unknown account gives an empty result, so callers can ask without checking first.
    EXPECT_TRUE(DadosContaEmail("00000001").isEmpty());
    EXPECT_FALSE(NomeComputador().isEmpty());
    EXPECT_FALSE(NomeUsuarioSistema().isEmpty());
    EXPECT_TRUE(PastaTemporariaSistema().endsWith('/'));
}

TEST(Sistema, UnidadeProntaQuandoAPastaSeLe)
{
    QTemporaryDir dir;
    QFile arquivo(dir.filePath("arquivo.txt"));
    ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
    arquivo.close();
    EXPECT_TRUE(UnidadePronta(dir.path()));
    EXPECT_TRUE(UnidadePronta(dir.path() + "/"));
    EXPECT_FALSE(UnidadePronta(dir.filePath("nao-existe")));
    // The path exists, but only a folder counts as ready.
    EXPECT_FALSE(UnidadePronta(dir.filePath("arquivo.txt"))) << "a file is no folder";
    EXPECT_FALSE(UnidadePronta(""));
}

// Runs as an unprivileged user (root reads any folder): see PastaIlegivelNaoEstaPronta.
TEST(Utilitarios, DISABLED_PastaIlegivelComoUsuarioComum)
{
    // Fails at once if run as root, where the permissions set below would not stop reading and the
    // check would mean nothing.
    ASSERT_NE(geteuid(), 0u);
    QTemporaryDir dir;
    QDir(dir.path()).mkdir("fechada");
    // Only the owner's write permission stays, so the folder exists but its own user cannot list
    // it.
    QFile::setPermissions(dir.filePath("fechada"), QFileDevice::WriteOwner);
    EXPECT_FALSE(UnidadePronta(dir.filePath("fechada")));
    EXPECT_TRUE(UnidadePronta(dir.path()));
}

TEST(Utilitarios, PastaIlegivelNaoEstaPronta)
{
    QString saida;
    // The text must match suite and test name exactly, prefix included; rename them together. The
    // output of that run is shown when it does not return 0.
    EXPECT_EQ(RodarComoUsuarioComum("Utilitarios.DISABLED_PastaIlegivelComoUsuarioComum", saida), 0) << saida.toStdString();
}

// ---- Program folder ----------------------------------------------------------------------------------------------

// Sets an environment variable for one scope (unset when `valor` is null) and puts the old value back.
class VariavelTemporaria {
public:
    // Members are set in the order of their declaration, so tinha_ records whether the variable
    // existed before the body below changes it.
    VariavelTemporaria(const char* nome, const QByteArray& valor) : nome_(nome), tinha_(qEnvironmentVariableIsSet(nome))
    {
        antigo_ = qgetenv(nome);
        if (valor.isNull())
            qunsetenv(nome);
        else
            qputenv(nome, valor);
    }
    ~VariavelTemporaria()
    {
        // The flag decides, not the saved value: a variable that was set to empty text must come
        // back as set, one that was absent must be absent again.
        if (tinha_)
            qputenv(nome_, antigo_);
        else
            qunsetenv(nome_);
    }

private:
    // Just the pointer is kept, so the name must outlive the object, as a literal does.
    const char* nome_;
    bool tinha_;
    QByteArray antigo_;
};

// A build folder (bin/ alone) and an installed tree (bin/ with share/medirix beside it).
struct Arvores {
    // Owns all the folders below: they go when this object does, so the paths must not be used
    // after it.
    QTemporaryDir dir;
    QString build, instalada, casa;
    Arvores()
    {
        build = dir.filePath("build/bin");
        instalada = dir.filePath("usr/bin");
        casa = dir.filePath("casa");
        // Only the "usr" tree gets "share/medirix". That folder beside "bin" is what marks a
        // program as installed; the build tree has none.
        for (const QString& p : {build, instalada, dir.filePath("usr/share/medirix"), casa})
            QDir().mkpath(p);
    }
};

TEST(PastaPrograma, EscolhaDoUsuarioVariavelBuildOuPastaDeDados)
{
    Arvores a;
    const QByteArray casa = a.casa.toUtf8(), dados = a.dir.filePath("dados").toUtf8();
    const QString outra = a.dir.filePath("outra"), escolhida = a.dir.filePath("escolhida");
    // Null, so VariavelTemporaria unsets the variable for the row and a value from the developer's
    // own session cannot change the result.
    const QByteArray nulo;
    // The rows give the order of choice: the folder asked for by the user, then the program's own
    // variable, then the build folder, and for an installed program the data folder under
    // XDG_DATA_HOME or HOME. A relative XDG_DATA_HOME is passed over in favour of HOME. A trailing
    // slash on the chosen folder is dropped.
    struct Caso {
        const char* nome;
        QString executavel, escolhida;
        QByteArray variavel, xdg;
        QString esperada;
    } casos[] = {
        {"build: a pasta do programa", a.build, {}, nulo, nulo, a.build},
        {"instalado: ~/.local/share/Medirix", a.instalada, {}, nulo, nulo, a.casa + "/.local/share/Medirix"},
        {"instalado: $XDG_DATA_HOME/Medirix", a.instalada, {}, nulo, dados, a.dir.filePath("dados/Medirix")},
        {"XDG_DATA_HOME relativa não vale", a.instalada, {}, nulo, "relativa", a.casa + "/.local/share/Medirix"},
        {"MEDIRIX_HOME no build", a.build, {}, outra.toUtf8(), nulo, outra},
        {"MEDIRIX_HOME instalado", a.instalada, {}, outra.toUtf8(), dados, outra},
        {"--home vence a variável", a.instalada, escolhida + "/", outra.toUtf8(), nulo, escolhida},
        {"--home no build", a.build, escolhida, nulo, nulo, escolhida},
    };
    for (const Caso& c : casos) {
        // Built anew for each row and undone at the end of it, so no row inherits a variable from
        // the one before.
        VariavelTemporaria h("HOME", casa), v(VariavelPastaPrograma, c.variavel), x("XDG_DATA_HOME", c.xdg);
        EXPECT_EQ(PastaProgramaDe(c.executavel, c.escolhida), c.esperada) << c.nome;
    }
    EXPECT_EQ(PastaDistribuidaDe(a.instalada), a.dir.filePath("usr/share/medirix"));
    // An empty answer means there is no shipped folder, and CopiarArquivosDistribuidos accepts
    // that as nothing to copy.
    EXPECT_EQ(PastaDistribuidaDe(a.build), QString());
}

// Runs as an unprivileged user (root writes any folder): see BuildSemEscritaUsaAPastaDoUsuario.
TEST(PastaPrograma, DISABLED_BuildSemEscritaComoUsuarioComum)
{
    ASSERT_NE(geteuid(), 0u);
    Arvores a;
    // Read and enter stay allowed but writing does not, so the build folder is passed over and the
    // user's data folder is expected instead.
    ASSERT_TRUE(QFile::setPermissions(a.build, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    VariavelTemporaria h("HOME", a.casa.toUtf8()), v(VariavelPastaPrograma, QByteArray()), x("XDG_DATA_HOME", QByteArray());
    EXPECT_EQ(PastaProgramaDe(a.build), a.casa + "/.local/share/Medirix");
    // EXPECT_EQ does not end the test, so the write permission comes back even after a failed
    // check.
    QFile::setPermissions(a.build, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

TEST(PastaPrograma, BuildSemEscritaUsaAPastaDoUsuario)
{
    QString saida;
    EXPECT_EQ(RodarComoUsuarioComum("PastaPrograma.DISABLED_BuildSemEscritaComoUsuarioComum", saida), 0)
        << saida.toStdString();
}

// Also makes the parent folders and replaces earlier contents, so the same call serves to create a
// file, edit it as the user or ship a new version.
void gravar(const QString& caminho, const QByteArray& conteudo)
{
    QDir().mkpath(QFileInfo(caminho).absolutePath());
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(conteudo);
}

QByteArray ler(const QString& caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Opened for reading and writing because WriteOnly would empty the file, and setFileTime needs it
// open. Call it after gravar, as a later write changes the time again.
void datar(const QString& caminho, const QDateTime& quando)
{
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.setFileTime(quando, QFileDevice::FileModificationTime));
}

TEST(PastaPrograma, CopiaOsArquivosDistribuidosFaltantesOuMaisNovos)
{
    QTemporaryDir dir;
    const QString origem = dir.filePath("share/medirix"), programa = dir.filePath("programa");
    // The shipped files are dated before the copies, as after a normal install.
    const QDateTime ontem = QDateTime::currentDateTime().addDays(-1);
    gravar(origem + "/Reports/Modelo.html", "modelo v1");
    gravar(origem + "/Help/Medirix.html", "manual v1");
    gravar(origem + "/leiame.rtf", "leiame v1");
    for (const char* nome : {"/Reports/Modelo.html", "/Help/Medirix.html", "/leiame.rtf"})
        datar(origem + nome, ontem);

    EXPECT_TRUE(CopiarArquivosDistribuidos(origem, programa).isEmpty());
    EXPECT_EQ(ler(programa + "/Reports/Modelo.html"), "modelo v1");
    EXPECT_EQ(ler(programa + "/Help/Medirix.html"), "manual v1");
    EXPECT_EQ(ler(programa + "/leiame.rtf"), "leiame v1");

    // The user edits a template; a new version ships a new manual; a copy is deleted.
    gravar(programa + "/Reports/Modelo.html", "modelo do usuário");
    // The copy of this file was never edited, so the new contents replace it without asking.
    gravar(origem + "/Help/Medirix.html", "manual v2");
    QFile::remove(programa + "/leiame.rtf");
    // One run settles three states: edited copy with unchanged source stays, untouched copy with
    // changed source is updated, and a deleted copy comes back.
    EXPECT_TRUE(CopiarArquivosDistribuidos(origem, programa).isEmpty());
    EXPECT_EQ(ler(programa + "/Reports/Modelo.html"), "modelo do usuário");
    EXPECT_EQ(ler(programa + "/Help/Medirix.html"), "manual v2");
    EXPECT_EQ(ler(programa + "/leiame.rtf"), "leiame v1");

    // Nothing to copy from no shipped folder, nor onto itself.
    EXPECT_TRUE(CopiarArquivosDistribuidos(QString(), programa).isEmpty());
    // The trailing slash makes the two paths differ as text while they name one folder, so
    // comparing the strings alone would not be enough. Copying a file onto itself could empty it,
    // which the next check rules out.
    EXPECT_TRUE(CopiarArquivosDistribuidos(origem, origem + "/").isEmpty());
    EXPECT_EQ(ler(origem + "/Help/Medirix.html"), "manual v2");
}

// Upgrades compare contents with what was shipped last, never file times: a file the user changed stays, and a
// new shipped version goes beside it, told once.
TEST(PastaPrograma, AtualizacaoMantemOArquivoAlteradoEPoeONovoAoLado)
{
    QTemporaryDir dir;
    const QString origem = dir.filePath("share/medirix"), programa = dir.filePath("programa");
    const QString modelo = programa + "/Reports/Modelo.html", outro = programa + "/Reports/Outro.html";
    gravar(origem + "/Reports/Modelo.html", "modelo v1");
    gravar(origem + "/Reports/Outro.html", "outro v1");
    QStringList preservados;
    EXPECT_TRUE(CopiarArquivosDistribuidos(origem, programa, &preservados).isEmpty());
    EXPECT_TRUE(preservados.isEmpty());
    // The first run leaves a record of what was shipped. Later runs need it to tell a copy the
    // user edited from one that is merely old.
    EXPECT_TRUE(QFile::exists(programa + "/" + RegistroArquivosDistribuidos));
    gravar(modelo, "modelo do usuário");

    // A new package with the same contents and newer times, as every build makes.
    const QDateTime amanha = QDateTime::currentDateTime().addDays(1);
    // The edited copy is now older than its source. A rule based on dates would overwrite the
    // user's text here.
    for (const char* nome : {"/Reports/Modelo.html", "/Reports/Outro.html"})
        datar(origem + nome, amanha);
    EXPECT_TRUE(CopiarArquivosDistribuidos(origem, programa, &preservados).isEmpty());
    EXPECT_EQ(ler(modelo), "modelo do usuário");
    // The shipped contents did not change, so there is no new version to set beside the edited
    // file and nothing to tell.
    EXPECT_FALSE(QFile::exists(modelo + SufixoDistribuidoNovo));
    EXPECT_TRUE(preservados.isEmpty());

    // New contents: the unchanged copy takes them, the changed one stays with the new version beside it.
    gravar(origem + "/Reports/Modelo.html", "modelo v2");
    gravar(origem + "/Reports/Outro.html", "outro v2");
    // The returned list stays empty although a file was held back: preserved files are not
    // failures and come only through the third argument.
    EXPECT_TRUE(CopiarArquivosDistribuidos(origem, programa, &preservados).isEmpty());
    EXPECT_EQ(ler(modelo), "modelo do usuário");
    EXPECT_EQ(ler(modelo + SufixoDistribuidoNovo), "modelo v2");
    EXPECT_EQ(ler(outro), "outro v2");
    // Only the edited file is listed, with its full path in the program folder; the updated one is
    // not.
    EXPECT_EQ(preservados, QStringList{QDir(programa).filePath("Reports/Modelo.html")});
    EXPECT_TRUE(AvisoArquivosPreservados(preservados).contains("Modelo.html"));

    // Told once: the next start finds nothing new.
    preservados.clear();
    // The edited file still differs from the shipped one, but this version was already set beside
    // it, so it is not reported again. The list was cleared first so that an old entry cannot pass
    // for a new one.
    EXPECT_TRUE(CopiarArquivosDistribuidos(origem, programa, &preservados).isEmpty());
    EXPECT_TRUE(preservados.isEmpty());
    EXPECT_EQ(ler(modelo), "modelo do usuário");

    // A copy from before the record differs from the shipped file: it may be the user's, so it stays too.
    QFile::remove(programa + "/" + RegistroArquivosDistribuidos);
    // Without the record nothing tells whether this text is an old shipped version or an edit, so
    // it is treated as an edit.
    gravar(outro, "outro editado antes");
    EXPECT_TRUE(CopiarArquivosDistribuidos(origem, programa, &preservados).isEmpty());
    EXPECT_EQ(ler(outro), "outro editado antes");
    // The file had been updated directly in the step before; now the same shipped contents go
    // beside it.
    EXPECT_EQ(ler(outro + SufixoDistribuidoNovo), "outro v2");
}

// A build folder holds the programs beside the shipped files: only those its list names reach a program folder.
TEST(PastaPrograma, PastaDeCompilacaoCopiaSoOsArquivosDaLista)
{
    QTemporaryDir dir;
    const QString origem = dir.filePath("bin"), programa = dir.filePath("casa/Medirix");
    gravar(origem + "/Reports/Modelo.html", "modelo");
    gravar(origem + "/Help/Medirix.html", "manual");
    gravar(origem + "/Medirix", "programa");
    gravar(origem + "/Medirix.ini", "[CurrentVersion]");
    // The last two entries point outside the source folder, one by climbing with ".." and one by
    // an absolute path. They must be ignored while the two good entries are still copied.
    gravar(origem + "/" + ListaArquivosDistribuidos, "Reports/Modelo.html\nHelp/Medirix.html\n../fora.txt\n/etc/passwd\n");
    // This file really exists where "../fora.txt" leads, so the checks below do not pass merely
    // because there was nothing to copy.
    gravar(dir.filePath("fora.txt"), "fora");
    EXPECT_TRUE(CopiarArquivosDistribuidos(origem, programa).isEmpty());
    EXPECT_EQ(ler(programa + "/Reports/Modelo.html"), "modelo");
    EXPECT_EQ(ler(programa + "/Help/Medirix.html"), "manual");
    // The program and its settings file lie in the source folder but are not listed, so they stay
    // behind; a copied settings file could replace the user's own. The rest are places where the
    // two outside entries might land within the program folder.
    for (const char* fora : {"/Medirix", "/Medirix.ini", "/fora.txt", "/passwd", "/etc/passwd"})
        EXPECT_FALSE(QFile::exists(programa + fora)) << fora;
    // Followed literally from "casa/Medirix", "../fora.txt" would be written here, one level above
    // the program folder.
    EXPECT_FALSE(QFile::exists(dir.filePath("casa/fora.txt")));
}

} // namespace
