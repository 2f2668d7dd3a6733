// End to end through the built programs: medirix-cli writes archives and self-extracting
// programs; TarvokSFX lists and extracts them without a display and opens its window offscreen.

#include "AjudaArquivo.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QtEndian>

namespace {

struct Execucao {
    int codigo = -1;
    QString saida;
    QString erros;
};

Execucao Executar(const QString& programa, const QStringList& argumentos, const QString& pasta = QString())
{
    QProcess p;
    if (!pasta.isEmpty())
        p.setWorkingDirectory(pasta);
    p.start(programa, argumentos);
    Execucao e;
    if (!p.waitForFinished(60000)) {
        p.kill();
        p.waitForFinished();
        return e;
    }
    e.codigo = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -2;
    e.saida = QString::fromUtf8(p.readAllStandardOutput());
    e.erros = QString::fromUtf8(p.readAllStandardError());
    return e;
}

const QString Cli = QStringLiteral(MEDIRIX_CLI);
const QString Sfx = QStringLiteral(TARVOK_SFX);

class Programas : public ArquivoTeste {
protected:
    void SetUp() override
    {
        ArquivoTeste::SetUp();
        a = Criar("dados/a.txt", TextoRepetido(70000));
        b = Criar("dados/sub/b.bin", BytesAleatorios(12345));
    }
    QString a, b;
};

TEST_F(Programas, AutoExtratorDeDoisArquivosListaEExtraiDuasVezes)
{
    const Execucao backup = Executar(Cli, {"backup", Caminho("saida/pacote"), "--sfx", a, b});
    ASSERT_EQ(backup.codigo, 1) << "a pasta de saída ainda não existe";
    QDir().mkpath(Caminho("saida"));
    const Execucao feito = Executar(Cli, {"backup", Caminho("saida/pacote"), "--sfx", a, b});
    ASSERT_EQ(feito.codigo, 0) << feito.erros.toStdString();
    const QString pacote = Caminho("saida/pacote.run");
    ASSERT_TRUE(QFileInfo(pacote).isExecutable());
    const QByteArray bytes = LerTudo(pacote);
    EXPECT_EQ(qFromLittleEndian<qint32>(bytes.constData() + bytes.size() - 4), QFileInfo(Sfx).size());

    const Execucao lista = Executar(pacote, {"--list"});
    ASSERT_EQ(lista.codigo, 0) << lista.erros.toStdString();
    const QStringList linhas = lista.saida.split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(linhas.size(), 3) << lista.saida.toStdString();
    EXPECT_TRUE(linhas[0].startsWith(a + ", ") && linhas[0].endsWith(", 70000")) << linhas[0].toStdString();
    EXPECT_TRUE(linhas[1].startsWith(b + ", ") && linhas[1].endsWith(", 12345")) << linhas[1].toStdString();
    EXPECT_EQ(linhas[2], "Total: 2 arquivos, 82345 bytes");

    for (int vez = 0; vez < 2; ++vez) {
        const Execucao extracao = Executar(pacote, {"--extract", "--to", Caminho("destino")});
        ASSERT_EQ(extracao.codigo, 0) << vez << extracao.erros.toStdString();
        EXPECT_TRUE(extracao.saida.contains("Total de arquivos extraídos: 2")) << extracao.saida.toStdString();
        EXPECT_EQ(LerTudo(Caminho("destino/a.txt")), TextoRepetido(70000));
        EXPECT_EQ(LerTudo(Caminho("destino/b.bin")), BytesAleatorios(12345));
        QFile::remove(Caminho("destino/a.txt"));
    }
}

TEST_F(Programas, ExtracaoEscolhidaComRegraEArquivoInexistente)
{
    ASSERT_EQ(Executar(Cli, {"backup", Caminho("pacote"), "--sfx", Caminho("dados/* /s")}).codigo, 0);
    Criar("destino/a.txt", "existente");
    const Execucao e = Executar(Caminho("pacote.run"), {"--extract", "--to", Caminho("destino"), "--rule", "3", "a.txt", b, "zz"});
    EXPECT_EQ(e.codigo, 1);
    EXPECT_TRUE(e.erros.contains("Arquivo não encontrado no pacote: zz")) << e.erros.toStdString();
    EXPECT_EQ(LerTudo(Caminho("destino/a.txt")), "existente");
    EXPECT_EQ(LerTudo(Caminho("destino/b.bin")), BytesAleatorios(12345));
    EXPECT_EQ(Executar(Caminho("pacote.run"), {"--extract", "--rule", "7"}).codigo, 2);
}

TEST_F(Programas, JanelaAbreSemTela)
{
    ASSERT_EQ(Executar(Cli, {"backup", Caminho("pacote"), "--sfx", a}).codigo, 0);
    QProcess p;
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert("QT_QPA_PLATFORM", "offscreen");
    p.setProcessEnvironment(ambiente);
    p.start(Caminho("pacote.run"), {});
    ASSERT_TRUE(p.waitForStarted(10000));
    // A window that failed to start (no display, a crash) ends the program at once.
    EXPECT_FALSE(p.waitForFinished(2000)) << p.readAllStandardError().toStdString();
    EXPECT_EQ(p.state(), QProcess::Running);
    p.terminate();
    if (!p.waitForFinished(5000)) {
        p.kill();
        p.waitForFinished();
    }
}

TEST_F(Programas, ProgramaSemArquivoAnexado)
{
    const Execucao e = Executar(Sfx, {"--list"});
    EXPECT_EQ(e.codigo, 1);
    EXPECT_TRUE(e.erros.startsWith("Nenhum arquivo de backup anexado")) << e.erros.toStdString();
}

TEST_F(Programas, BackupListaERestauracaoPelaLinhaDeComando)
{
    const QString arquivo = Caminho("arq/copia.qxk");
    const Execucao backup =
        Executar(Cli, {"--home", Caminho("casa"), "backup", arquivo, "--level", "maximum", Caminho("dados/* /s")});
    ASSERT_EQ(backup.codigo, 0) << backup.erros.toStdString();
    EXPECT_TRUE(backup.saida.startsWith("Backup concluído!\n\nTotal de arquivos previsto: 2\nTotal de arquivos copiados: 2\n"))
        << backup.saida.toStdString();

    const Execucao lista = Executar(Cli, {"list", arquivo, "--home=" + Caminho("casa")});
    ASSERT_EQ(lista.codigo, 0) << lista.erros.toStdString();
    EXPECT_TRUE(lista.saida.endsWith("Total: 2 arquivos, 82345 bytes\n")) << lista.saida.toStdString();

    const Execucao relativa = Executar(Cli, {"restore", arquivo, "--to", Caminho("r"), "--path", "relative"});
    ASSERT_EQ(relativa.codigo, 0) << relativa.erros.toStdString();
    EXPECT_EQ(LerTudo(Caminho("r") + b), BytesAleatorios(12345));
    EXPECT_TRUE(relativa.saida.contains("Total de arquivos restaurados: 2"));

    QFile::remove(a);
    const Execucao original = Executar(Cli, {"restore", arquivo, "--rule", "3"});
    ASSERT_EQ(original.codigo, 0);
    EXPECT_EQ(LerTudo(a), TextoRepetido(70000));
    EXPECT_TRUE(original.saida.contains("Total de arquivos restaurados: 1")) << original.saida.toStdString();
}

TEST_F(Programas, SemListaDeEntradasListaNadaMasRestaura)
{
    const QString arquivo = Caminho("arq/sem.qxk");
    ASSERT_EQ(Executar(Cli, {"backup", arquivo, "--no-entry-list", "--level", "none", a}).codigo, 0);
    const Execucao lista = Executar(Cli, {"list", arquivo});
    EXPECT_EQ(lista.saida, "Total: 1 arquivos, 0 bytes\n");
    ASSERT_EQ(Executar(Cli, {"restore", arquivo, "--to", Caminho("r")}).codigo, 0);
    EXPECT_EQ(LerTudo(Caminho("r/a.txt")), TextoRepetido(70000));
}

TEST_F(Programas, ErrosEmPortuguesComCodigoDeSaida)
{
    struct Caso {
        QStringList argumentos;
        int codigo;
        const char* mensagem;
    } casos[] = {
        {{}, 2, "Uso: medirix-cli"},
        {{"compactar"}, 2, "Comando desconhecido: compactar"},
        {{"backup", Caminho("x.qxk")}, 2, "Indique o arquivo de backup e ao menos uma especificação"},
        {{"backup", Caminho("x.qxk"), "--level", "ultra", a}, 2, "Nível de compressão inválido: ultra"},
        {{"backup", Caminho("x.qxk"), Caminho("nada/*.db")}, 1, "Nenhum arquivo corresponde"},
        {{"backup", Caminho("naoha/x.qxk"), a}, 1, "Erro ao criar o arquivo"},
        {{"list", Caminho("naoha.qxk")}, 1, "Arquivo de backup não encontrado"},
        {{"list", a}, 1, "Erro ao ler o arquivo FileEntry"},
        {{"restore", Caminho("x.qxk"), "--path", "relative"}, 2, "Indique a pasta de destino com --to."},
        {{"restore", Caminho("x.qxk"), "--path", "torto", "--to", "r"}, 2, "Modo de caminho inválido: torto"},
        {{"restore", Caminho("x.qxk"), "--bogus"}, 2, "Opção desconhecida: --bogus"},
        {{"--home"}, 2, "Falta o valor de --home."},
    };
    for (const Caso& c : casos) {
        const Execucao e = Executar(Cli, c.argumentos);
        EXPECT_EQ(e.codigo, c.codigo) << c.argumentos.join(' ').toStdString();
        EXPECT_TRUE(e.erros.contains(QString::fromUtf8(c.mensagem))) << c.argumentos.join(' ').toStdString() << " -> "
                                                                      << e.erros.toStdString();
    }
    EXPECT_FALSE(QFileInfo::exists(Caminho("x.qxk")));
}

} // namespace
