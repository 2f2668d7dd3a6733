/*
 * Pins down the conversions between stored texts and the enums for category, situation and
 * security state, the rules of the project and session structs, and the typed reading of the
 * settings file. The conversion tests run tables through both directions, so a text and its enum
 * value must stay a matching pair. The last test works on a settings file in a temporary folder,
 * first absent and then filled key by key through GravarIni, and reads it again after the writes.
 */
#include "Contexto.h"
#include "Ini.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

TEST(Contexto, CategoriasESituacoesIdaEVolta)
{
    // The empty text is a full member of the table: it reads as Nenhuma, and Nenhuma is written
    // back as empty, so a record without a category survives a round trip.
    const struct {
        const char* texto;
        Categoria categoria;
    } categorias[] = {{"DESENVOLVIMENTO", Categoria::Desenvolvimento}, {"MELHORIA", Categoria::Melhoria}, {"", Categoria::Nenhuma}};
    for (const auto& c : categorias) {
        EXPECT_EQ(CategoriaDeTexto(QString::fromUtf8(c.texto)), c.categoria) << c.texto;
        EXPECT_EQ(TextoCategoria(c.categoria), QString::fromUtf8(c.texto)) << c.texto;
    }
    const struct {
        const char* texto;
        Situacao situacao;
    } situacoes[] = {{"A", Situacao::Ativo}, {"S", Situacao::Suspenso}, {"F", Situacao::Finalizado}, {"", Situacao::Nenhuma}};
    for (const auto& c : situacoes) {
        EXPECT_EQ(SituacaoDeTexto(QString::fromUtf8(c.texto)), c.situacao) << c.texto;
        EXPECT_EQ(TextoSituacao(c.situacao), QString::fromUtf8(c.texto)) << c.texto;
    }
}

TEST(Contexto, TextosDesconhecidosNaoViramCategoriaNemSituacao)
{
    // Stored texts are compared exactly, as the routing of the commands compares them.
    for (const char* t : {"melhoria", "Desenvolvimento", " MELHORIA", "MELHORIA ", "DESENV", "X"})
        EXPECT_EQ(CategoriaDeTexto(QString::fromUtf8(t)), Categoria::Nenhuma) << t;
    // "AS" starts with a valid letter and still gives Nenhuma, so the whole text has to match, not
    // just its first character.
    for (const char* t : {"a", "s", "f", "AS", " A", "Ativo", "X"})
        EXPECT_EQ(SituacaoDeTexto(QString::fromUtf8(t)), Situacao::Nenhuma) << t;
}

TEST(Contexto, EstadosDeSegurancaComSeusTextos)
{
    const struct {
        Seguranca estado;
        const char* texto;
    } casos[] = {
        {Seguranca::Vazio, ""},
        {Seguranca::LiberarOpcoes, "Liberar opções"},
        {Seguranca::TabelaExiste, "Tabela existe"},
        {Seguranca::Acesso, "Acesso"},
        {Seguranca::SemAcesso, "Sem acesso"},
        {Seguranca::AcessoCancelado, "Acesso cancelado"},
        {Seguranca::LimiteEsgotado, "Limite esgotado"},
        {Seguranca::Sair, "Sair"},
    };
    // Gathers the text of each state; two states sharing one would shrink the list below 8 once
    // duplicates are removed.
    QStringList vistos;
    for (const auto& c : casos) {
        EXPECT_EQ(TextoSeguranca(c.estado), QString::fromUtf8(c.texto));
        EXPECT_EQ(SegurancaDeTexto(QString::fromUtf8(c.texto)), c.estado) << c.texto;
        vistos << TextoSeguranca(c.estado);
    }
    vistos.removeDuplicates();
    EXPECT_EQ(vistos.size(), 8) << "every state has its own text";
    // The result is an optional because the empty text already means Vazio: an unknown text such
    // as "OK" has to come back as no value, not as that state.
    for (const char* t : {"Liberar opcoes", "liberar opções", "SAIR", "Acesso ", "OK"})
        EXPECT_FALSE(SegurancaDeTexto(QString::fromUtf8(t)).has_value()) << t;
}

TEST(Contexto, ProjetoESessao)
{
    ContextoProjeto p{"APP", "P1", Categoria::Melhoria, Situacao::Suspenso, "P0", Situacao::Ativo};
    EXPECT_TRUE(p.temProjeto());
    // Clears the current project with its category and situation but leaves the base project,
    // "P0", in place.
    p.limpar();
    EXPECT_FALSE(p.temProjeto());
    EXPECT_TRUE(p.ProjetoAtual.isEmpty());
    EXPECT_EQ(p.CategoriaAtual, Categoria::Nenhuma);
    EXPECT_EQ(p.SituacaoAtual, Situacao::Nenhuma);
    EXPECT_EQ(p.ProjetoBaseAtual, "P0") << "the base project is not the current project";

    // The user code is compared as text, not as a number: "0" is the supervisor, while "00" is a
    // common user. An empty code is neither, so supervisor() and usuarioComum() can both be false.
    const struct {
        const char* usuario;
        bool supervisor, comum;
    } usuarios[] = {{"0", true, false}, {"", false, false}, {"7", false, true}, {"00", false, true}};
    for (const auto& u : usuarios) {
        SessaoUsuario s;
        s.UsuarioAtual = QString::fromUtf8(u.usuario);
        EXPECT_EQ(s.supervisor(), u.supervisor) << u.usuario;
        EXPECT_EQ(s.usuarioComum(), u.comum) << u.usuario;
    }
    EXPECT_TRUE(SessaoUsuario{}.supervisor()) << "out of the box everybody acts as the supervisor";
}

TEST(Contexto, LeituraDaConfiguracaoTipada)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString ini = dir.filePath("Medirix.ini");
    const QString base = dir.filePath("Database") + "/";

    // Nothing has been written to the ini yet, so this reading shows the fallbacks, including the
    // folders passed as arguments.
    const ConfiguracaoLida padrao = LerConfiguracao(ini, base, "/docs/", "/bk/");
    EXPECT_EQ(padrao.PastaBaseDados, base);
    EXPECT_EQ(padrao.PastaRede, base) << "the network folder defaults to the database folder";
    EXPECT_EQ(padrao.PastaDocumentos, "/docs/");
    EXPECT_EQ(padrao.PastaBackup, "/bk/");
    EXPECT_EQ(padrao.TipoAlias, "PARADOX");
    EXPECT_EQ(padrao.LetraMapeada, "0");
    EXPECT_EQ(padrao.VerBarraLateral, "1");
    EXPECT_EQ(padrao.SiteInicial, QString::fromLatin1(SiteInicialPadrao));
    EXPECT_EQ(padrao.CategoriaProjeto, Categoria::Nenhuma);

    ASSERT_TRUE(GravarIni(ini, "CurrentProject", "Aplicativo", "APP"));
    ASSERT_TRUE(GravarIni(ini, "CurrentProject", "Projeto", "P1"));
    ASSERT_TRUE(GravarIni(ini, "CurrentProject", "Categoria", "MELHORIA"));
    ASSERT_TRUE(GravarIni(ini, "Preferences", "GroupBar", "0"));
    ASSERT_TRUE(GravarIni(ini, "Preferences", "PastaDocumentos", "/outra"));
    const ConfiguracaoLida c = LerConfiguracao(ini, base, "/docs/", "/bk/");
    EXPECT_EQ(c.Aplicacao, "APP");
    EXPECT_EQ(c.Projeto, "P1");
    EXPECT_EQ(c.CategoriaProjeto, Categoria::Melhoria);
    EXPECT_EQ(c.VerBarraLateral, "0");
    // Written as "/outra", read with a closing slash.
    EXPECT_EQ(c.PastaDocumentos, "/outra/");

    ASSERT_TRUE(GravarIni(ini, "CurrentProject", "Categoria", "melhoria"));
    // The file's category goes through the same exact comparison, so lower case turns Melhoria
    // into Nenhuma.
    EXPECT_EQ(LerConfiguracao(ini, base, "/docs/", "/bk/").CategoriaProjeto, Categoria::Nenhuma);
}

} // namespace
