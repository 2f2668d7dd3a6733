#include "Ini.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QByteArray conteudo(const QString& arquivo)
{
    QFile f(arquivo);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST(Ini, GravarELerSemDiferencaDeCaixa)
{
    QTemporaryDir dir;
    const QString arq = dir.filePath("teste.ini");
    EXPECT_EQ(LerIni(arq, "Secao", "Chave", "padrão"), "padrão");
    EXPECT_TRUE(GravarIni(arq, "Preferences", "Custo/PF", "a=b=c"));
    EXPECT_TRUE(GravarIni(arq, "Preferences", "Utilizar KSLOC/PF", "S"));
    EXPECT_EQ(LerIni(arq, "preferences", "custo/pf"), "a=b=c");
    EXPECT_EQ(LerIni(arq, "PREFERENCES", "utilizar ksloc/pf"), "S");
    EXPECT_EQ(LerIni(arq, "Preferences", "Ausente", "x"), "x");
    EXPECT_TRUE(GravarIni(arq, "PREFERENCES", "CUSTO/PF", "novo"));
    EXPECT_EQ(conteudo(arq).count("usto/"), 1) << conteudo(arq).constData();
    EXPECT_EQ(LerIni(arq, "Preferences", "Custo/PF"), "novo");
}

TEST(Ini, SecaoOuChaveEmBranco)
{
    QTemporaryDir dir;
    const QString arq = dir.filePath("teste.ini");
    EXPECT_TRUE(GravarIni(arq, "  ", "Chave", "v"));
    EXPECT_TRUE(GravarIni(arq, "Secao", " ", "v"));
    EXPECT_FALSE(QFile::exists(arq));
    EXPECT_TRUE(GravarIni(arq, "Secao", "Chave", "v"));
    EXPECT_EQ(LerIni(arq, "", "Chave", "padrão"), "");
    EXPECT_EQ(LerIni(arq, "Secao", "", "padrão"), "");
}

TEST(Ini, FalhaDeGravacaoDevolveFalso)
{
    EXPECT_FALSE(GravarIni("/pasta/que/nao/existe/x.ini", "S", "K", "v"));
}

TEST(Ini, AcentosEmUtf8)
{
    QTemporaryDir dir;
    const QString arq = dir.filePath("teste.ini");
    EXPECT_TRUE(GravarIni(arq, "Emails", "Descrição", "Média ção"));
    EXPECT_EQ(LerIni(arq, "Emails", "Descrição"), "Média ção");
    EXPECT_TRUE(conteudo(arq).contains("Descrição=Média ção"));
}

TEST(Ini, ApagarChaveESecao)
{
    QTemporaryDir dir;
    const QString arq = dir.filePath("teste.ini");
    GravarIni(arq, "A", "k1", "1");
    GravarIni(arq, "A", "k2", "2");
    GravarIni(arq, "B", "k", "3");
    EXPECT_TRUE(ApagarChaveIni(arq, "a", "K1"));
    EXPECT_TRUE(ApagarSecaoIni(arq, "b"));
    EXPECT_EQ(LerIni(arq, "A", "k1", "-"), "-");
    EXPECT_EQ(LerIni(arq, "A", "k2", "-"), "2");
    EXPECT_EQ(LerIni(arq, "B", "k", "-"), "-");
}

} // namespace
