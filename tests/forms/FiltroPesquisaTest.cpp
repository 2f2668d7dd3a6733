/*
 * Checks how a typed search becomes SQL: the text is trimmed, tested against the column's type and
 * turned into a condition with a question mark, while its value goes to a separate list. Searches
 * accumulate on a starting clause fixed by fixarInicial, and restaurarInicial goes back to it. The
 * clause and the values must stay in step because binding is by position. The free functions
 * decode a column's mark and read a select's text to find its natural order and the source of a
 * column. No database is opened; texts and value lists are compared directly.
 */
#include "FiltroPesquisa.h"

#include <gtest/gtest.h>

namespace {

// The type decides the condition: Texto searches with like, while Inteiro, Numero and Data compare
// for equality.
const ColunaPesquisa Nome{QStringLiteral("NO_APLICATIVO"), TipoColuna::Texto};
const ColunaPesquisa Usuario{QStringLiteral("NO_USUARIO"), TipoColuna::Texto};
const ColunaPesquisa Codigo{QStringLiteral("CO_AMBIENTE"), TipoColuna::Inteiro};
const ColunaPesquisa Esforco{QStringLiteral("ESFORCO"), TipoColuna::Numero};
const ColunaPesquisa Registro{QStringLiteral("DT_REGISTRO"), TipoColuna::Data};

// The clause must be set before fixarInicial, which records the state to return to. Its trailing
// blank is kept, which is why the expected texts have two spaces before the first "and".
FiltroPesquisa filtroInicial()
{
    FiltroPesquisa f;
    f.definirFiltro(QStringLiteral(" where CO_APLICATIVO is not null "));
    f.fixarInicial();
    return f;
}

TEST(MarcaPesquisa, DecodificaPrefixoEMinimo)
{
    // A combined mark is the letter's code times 100 plus the minimum: 6503 is 65, the letter A,
    // with 3, and 9099 is 90, the letter Z, with 99. A letter code alone gives a prefix and no
    // minimum. Values outside both forms, such as 3 and 9100, are taken whole as the minimum, and
    // a negative one gives neither.
    struct Caso {
        int marca;
        const char* prefixo;
        int minimo;
    } casos[] = {{0, "", 0},      {'a', "a.", 0},    {'A', "A.", 0},   {'z', "z.", 0},    {3, "", 3},
                 {6503, "A.", 3}, {6600, "B.", 0},   {9099, "Z.", 99}, {9100, "", 9100}, {-5, "", 0}};
    for (const Caso& c : casos) {
        const MarcaPesquisa m = DecodificarMarcaPesquisa(c.marca);
        EXPECT_EQ(m.prefixo, QLatin1String(c.prefixo)) << c.marca;
        EXPECT_EQ(m.minimo, c.minimo) << c.marca;
    }
}

TEST(FiltroPesquisa, DuasPesquisasAcumulamERepetirNaoAcrescenta)
{
    FiltroPesquisa f = filtroInicial();
    // Trimming and upper-casing turn this into %CONTAB%. The third call produces the same
    // condition and value, so it reports success but adds nothing.
    EXPECT_EQ(f.aplicar(Nome, QStringLiteral("  contab ")), FiltroPesquisa::Resultado::Aplicada);
    EXPECT_EQ(f.aplicar(Usuario, QStringLiteral("maria")), FiltroPesquisa::Resultado::Aplicada);
    EXPECT_EQ(f.aplicar(Nome, QStringLiteral("contab")), FiltroPesquisa::Resultado::Aplicada);
    EXPECT_EQ(f.texto(), QStringLiteral(" where CO_APLICATIVO is not null  and upper(NO_APLICATIVO) like ? and "
                                        "upper(NO_USUARIO) like ?"));
    EXPECT_EQ(f.valores(), (QVariantList{QStringLiteral("%CONTAB%"), QStringLiteral("%MARIA%")}));
    // Clause and values go back together; a value left behind would have no question mark to bind
    // to.
    f.restaurarInicial();
    EXPECT_EQ(f.texto(), QStringLiteral(" where CO_APLICATIVO is not null "));
    EXPECT_TRUE(f.valores().isEmpty());
}

TEST(FiltroPesquisa, CondicaoPorTipoDeColunaComValorVinculado)
{
    // "12,5" is valid for Numero but not for Inteiro, and 31/02/2006 has the right form but is no
    // calendar date. "nan" needs its own refusal, since Qt's conversion to double accepts it as a
    // number.
    struct Caso {
        ColunaPesquisa coluna;
        const char* digitado;
        FiltroPesquisa::Resultado resultado;
        // Null marks a text that must be refused, and selects the branch that expects an unchanged
        // filter.
        const char* condicao;
        QVariant valor;
    } casos[] = {
        {Esforco, "12,5", FiltroPesquisa::Resultado::Aplicada, "ESFORCO = ?", 12.5},
        {Esforco, "7", FiltroPesquisa::Resultado::Aplicada, "ESFORCO = ?", 7.0},
        {Esforco, "doze", FiltroPesquisa::Resultado::NumeroInvalido, nullptr, {}},
        {Esforco, "nan", FiltroPesquisa::Resultado::NumeroInvalido, nullptr, {}},
        {Codigo, "42", FiltroPesquisa::Resultado::Aplicada, "CO_AMBIENTE = ?", 42},
        {Codigo, "abc", FiltroPesquisa::Resultado::NumeroInvalido, nullptr, {}},
        {Codigo, "1 or 1=1", FiltroPesquisa::Resultado::NumeroInvalido, nullptr, {}},
        {Codigo, "12,5", FiltroPesquisa::Resultado::NumeroInvalido, nullptr, {}},
        {Registro, "05/03/2006", FiltroPesquisa::Resultado::Aplicada, "DT_REGISTRO = ?", QDate(2006, 3, 5)},
        {Registro, "31/02/2006", FiltroPesquisa::Resultado::DataInvalida, nullptr, {}},
        {Nome, "d'Ávila\" --", FiltroPesquisa::Resultado::Aplicada, "upper(NO_APLICATIVO) like ?",
         QStringLiteral("%D'ÁVILA\" --%")},
    };
    for (const Caso& c : casos) {
        FiltroPesquisa f = filtroInicial();
        QString mensagem;
        EXPECT_EQ(f.aplicar(c.coluna, QString::fromUtf8(c.digitado), &mensagem), c.resultado) << c.digitado;
        if (c.condicao) {
            EXPECT_TRUE(f.texto().endsWith(QStringLiteral(" and ") + QLatin1String(c.condicao))) << c.digitado;
            // Stops here if the count is wrong, because first() below needs a list that is not
            // empty.
            ASSERT_EQ(f.valores().size(), 1);
            EXPECT_EQ(f.valores().first(), c.valor) << c.digitado;
        } else {
            // A refused text leaves the filter as it was and never reaches the statement.
            EXPECT_EQ(f.texto(), QStringLiteral(" where CO_APLICATIVO is not null ")) << c.digitado;
        }
        // Even for d'Ávila the clause holds no quote: the apostrophe travels only in the bound
        // value.
        EXPECT_FALSE(f.texto().contains(QLatin1Char('\''))) << c.digitado;
    }
}

TEST(FiltroPesquisa, DataInvalidaDizOTextoDigitado)
{
    FiltroPesquisa f = filtroInicial();
    QString mensagem;
    EXPECT_EQ(f.aplicar(Registro, QStringLiteral("ontem"), &mensagem), FiltroPesquisa::Resultado::DataInvalida);
    EXPECT_EQ(mensagem, QStringLiteral("'ontem' não é uma data válida."));
}

TEST(FiltroPesquisa, TextoVazioNaoMudaOFiltro)
{
    FiltroPesquisa f = filtroInicial();
    // Blank text counts as a successful search that adds nothing. A condition with %% would not be
    // neutral, since like is not true for null and rows with an empty column would drop out.
    EXPECT_EQ(f.aplicar(Nome, QStringLiteral("   ")), FiltroPesquisa::Resultado::Aplicada);
    EXPECT_EQ(f.quantidadeCondicoes(), 0);
}

TEST(FiltroPesquisa, MinimoDeCaracteresEPrefixoDaTabela)
{
    FiltroPesquisa f = filtroInicial();
    // 6603 is 66 times 100 plus 3, so the prefix is "B." and the minimum 3 characters: "ab" is
    // refused and "abc" searches B.DESCRICAO.
    const ColunaPesquisa comMarca{QStringLiteral("DESCRICAO"), TipoColuna::Texto, false, 6603};
    QString mensagem;
    EXPECT_EQ(f.aplicar(comMarca, QStringLiteral("ab"), &mensagem), FiltroPesquisa::Resultado::TextoCurto);
    EXPECT_EQ(mensagem, QStringLiteral("Digite no mínimo 3 caracteres!"));
    EXPECT_EQ(f.quantidadeCondicoes(), 0);
    EXPECT_EQ(f.aplicar(comMarca, QStringLiteral("abc")), FiltroPesquisa::Resultado::Aplicada);
    EXPECT_TRUE(f.texto().endsWith(QStringLiteral("upper(B.DESCRICAO) like ?")));
}

TEST(FiltroPesquisa, ColunaCalculadaNaoPesquisa)
{
    FiltroPesquisa f = filtroInicial();
    // The third member marks the column as calculated, and that alone refuses the search, although
    // "1" is a valid number.
    EXPECT_EQ(f.aplicar({QStringLiteral("TOTAL"), TipoColuna::Numero, true}, QStringLiteral("1")),
              FiltroPesquisa::Resultado::ColunaCalculada);
    EXPECT_EQ(f.quantidadeCondicoes(), 0);
}

TEST(FiltroPesquisa, SemFiltroProprioAPrimeiraCondicaoAbreOWhere)
{
    FiltroPesquisa f;
    f.fixarInicial();
    // No clause was set, so the first condition has to bring its own "where" and the second joins
    // with "and".
    f.aplicar(Nome, QStringLiteral("x"));
    f.aplicar(Usuario, QStringLiteral("y"));
    EXPECT_EQ(f.texto(), QStringLiteral(" where upper(NO_APLICATIVO) like ? and upper(NO_USUARIO) like ?"));
}

TEST(FiltroPesquisa, OrdemValeParaUmaConsulta)
{
    FiltroPesquisa f = filtroInicial();
    f.definirOrdem(QStringLiteral("NO_APLICATIVO"), true);
    EXPECT_EQ(f.ordem(), QStringLiteral(" order by NO_APLICATIVO desc "));
    // A new order replaces the former one instead of being added to it.
    f.definirOrdem(QStringLiteral("a.ID_FTT"), false);
    EXPECT_EQ(f.ordem(), QStringLiteral(" order by a.ID_FTT"));
    f.limparOrdem();
    EXPECT_TRUE(f.ordem().isEmpty());
}

TEST(FiltroPesquisa, ValoresDoFiltroDaJanelaAntesDosDaPesquisa)
{
    FiltroPesquisa f;
    f.definirFiltro(QStringLiteral(" where CO_APLICATIVO = ? and CO_PROJETO = ? "), {QStringLiteral("A_P"), QStringLiteral("P1")});
    f.fixarInicial();
    f.aplicar(Nome, QStringLiteral("x"));
    EXPECT_EQ(f.texto(), QStringLiteral(" where CO_APLICATIVO = ? and CO_PROJETO = ?  and upper(NO_APLICATIVO) like ?"));
    // The window's values come first because their question marks do; in another order %X% would
    // be compared with CO_APLICATIVO. Restoring removes only the search's value.
    EXPECT_EQ(f.valores(), (QVariantList{QStringLiteral("A_P"), QStringLiteral("P1"), QStringLiteral("%X%")}));
    f.restaurarInicial();
    EXPECT_EQ(f.valores(), (QVariantList{QStringLiteral("A_P"), QStringLiteral("P1")}));
}

TEST(FiltroPesquisa, OrdemNaturalPelaChaveComOApelidoDaTabela)
{
    // The key columns take the alias the select gives the table, as in g.CO_APLICATIVO for "GRUPO
    // g", with or without "as" and in a comma join. A "where" right after the table name must not
    // pass for an alias, and an unknown table gives no order at all.
    const struct {
        const char* selecao;
        const char* tabela;
        const char* ordem;
    } casos[] = {
        {" select * from APLICATI ", "APLICATI", " order by CO_APLICATIVO "},
        {" select CO_APLICATIVO, NO_APLICATIVO from APLICATI ", "APLICATI", " order by CO_APLICATIVO "},
        {" select * from PROJETO where X = 1 ", "PROJETO", " order by CO_APLICATIVO, CO_PROJETO "},
        {" select g.PAPEL, u.NO_USUARIO from GRUPO g left join USUARIO u on u.CO_USUARIO = g.CO_USUARIO ", "GRUPO",
         " order by g.CO_APLICATIVO, g.CO_PROJETO, g.CO_USUARIO "},
        {" select a.ID_FTT from ESTR_TT_D a, FUN_TT_D b ", "ESTR_TT_D", " order by a.ID_FTT, a.CO_APLICATIVO, a.ID_FTD "},
        {" SELECT * FROM FASE AS f ", "FASE", " order by f.NU_FASE "},
        {" select * from APLICATI ", "NAO_EXISTE", ""},
    };
    for (const auto& c : casos)
        EXPECT_EQ(OrdemNatural(QString::fromLatin1(c.selecao), QString::fromLatin1(c.tabela)), QString::fromLatin1(c.ordem))
            << c.selecao;
}

} // namespace

// A search column of a join is named as the select list names it; a list that does not name it leaves it bare.
TEST(FiltroPesquisa, ColunaDaJuncaoComSuaTabela)
{
    const QString equipe = " select E.CO_APLICATIVO, E.CO_PROJETO, E.CO_RECURSO, E.QT_RECURSO, R.DESCRICAO from EQUIPE E "
                           "inner join PROJETO P on P.CO_APLICATIVO = E.CO_APLICATIVO ";
    // Shows an output name given with "as" and one given without. The search needs the source
    // column, because a where clause cannot use a select list's alias. The line break before
    // "from" must separate words as a blank does.
    const QString estrutura = " select a.ID_FTT, a.CO_APLICATIVO, b.FUNCAO as FUNCAO_T, c.DESCRICAO DESCRICAO_D\n"
                              "from ESTR_TT_D a, FUN_TT_D b, FUN_TD_D c ";
    const struct {
        // Only a reference is held, so the two select texts must outlive the array.
        const QString& selecao;
        const char* coluna;
        const char* expressao;
    } casos[] = {
        {equipe, "CO_APLICATIVO", "E.CO_APLICATIVO"}, {equipe, "descricao", "R.DESCRICAO"},
        {estrutura, "ID_FTT", "a.ID_FTT"},           {estrutura, "FUNCAO_T", "b.FUNCAO"},
        {estrutura, "DESCRICAO_D", "c.DESCRICAO"},    {estrutura, "OUTRA", "OUTRA"},
    };
    // The lower-case "descricao" finds R.DESCRICAO, so names are matched without regard to case
    // and returned as the select writes them.
    for (const auto& c : casos)
        EXPECT_EQ(ExpressaoColuna(c.selecao, c.coluna), c.expressao) << c.coluna;
    EXPECT_EQ(ExpressaoColuna(" select * from APLICATI ", "NO_APLICATIVO"), "NO_APLICATIVO");
}
