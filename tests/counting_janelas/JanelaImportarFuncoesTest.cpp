// Drives "Importar Funções" over a throw-away SQLite base: the check with its summary and errors, the import
// after the question, the cancel that undoes it, and the files it refuses.

#include "ModuloDados.h"
#include "ProjetoDeTeste.h"
#include "TfImportarFuncoes.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <gtest/gtest.h>

namespace {

// Helpers for a test of the import window: gravar makes the input file, coluna reads a grid as the
// user sees it, and funcoes counts the stored rows directly, so what the window reports is checked
// against the base itself.
class JanelaImportarFuncoes : public ProjetoDeTeste {
protected:
    // The bytes go out exactly as given, and Truncate lets a test reuse a name. The name is joined
    // straight onto pasta(), with no separator added here. The local QFile closes on return, so
    // the content is flushed before the window opens the path.
    QString gravar(const char* nome, const QByteArray& bytes)
    {
        const QString arquivo = base_.pasta() + QString::fromLatin1(nome);
        QFile f(arquivo);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
        return arquivo;
    }
    // Counts the rows of application APP in one function table, whatever project they belong to;
    // the table name is spliced in as text, so pass only fixed names.
    int funcoes(const char* tabela)
    {
        QString n;
        dm().ConsultarValor(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE CO_APLICATIVO = 'APP'").arg(tabela), n);
        return n.toInt();
    }
    // Each cell of the column must hold an item, since its text is read without a null check. A
    // grid without rows gives an empty list.
    static QStringList coluna(QTableWidget* g, int c)
    {
        QStringList textos;
        for (int l = 0; l < g->rowCount(); ++l)
            textos << g->item(l, c)->text();
        return textos;
    }
};

TEST_F(JanelaImportarFuncoes, VerificaMostraOsErrosEImportaDepoisDaPergunta)
{
    projeto("D1", Codigos::Desenvolvimento);
    TfImportarFuncoes j("APP", "D1");
    j.DefinirBaseDados(&dm());
    EXPECT_EQ(j.windowTitle(), "Importar Funções");
    j.Arquivo()->setText(gravar("ruim.csv", "Função;Descrição;Tipos de Registro;Arquivos Referenciados;Tipos de Dados\n"
                                            "ALI;Clientes;2;;25\n"
                                            "XX;Errada;1;;1\n"
                                            "EE;Incluir cliente;;2;abc\n"));
    EXPECT_FALSE(j.Verificar());
    EXPECT_EQ(coluna(j.Erros(), 0), (QStringList{"3", "4"}));
    EXPECT_EQ(coluna(j.Erros(), 1), (QStringList{"A (Função)", "E (Tipos de Dados)"}));
    EXPECT_TRUE(j.Situacao()->text().startsWith("O arquivo tem 2 erro(s)")) << j.Situacao()->text().toStdString();
    EXPECT_FALSE(j.BotaoImportar()->isEnabled());

    // ALI with 2 record types and 25 items gives 10 points, SE with 4 files and 5 items gives 5,
    // EE with 2 files and 16 items gives 6: 21 in all. The summary lists EE before SE although the
    // file has them the other way round.
    j.Arquivo()->setText(gravar("bom.csv", "Função;Descrição;Tipos de Registro;Arquivos Referenciados;Tipos de Dados\n"
                                           "ALI;Clientes;2;;25\n"
                                           "SE;Relatório;;4;5\n"
                                           "EE;Incluir cliente;;2;16\n"));
    EXPECT_TRUE(j.Verificar());
    EXPECT_EQ(coluna(j.Resumo(), 0), (QStringList{"ALI", "EE", "SE", "Não ajustados"}));
    EXPECT_EQ(coluna(j.Resumo(), 2), (QStringList{"10,00", "6,00", "5,00", "21,00"}));
    // The two errors of the first file must not survive the second check.
    EXPECT_EQ(j.Erros()->rowCount(), 0);
    EXPECT_TRUE(j.Situacao()->text().contains("após a importação: 21,00")) << j.Situacao()->text().toStdString();
    ASSERT_TRUE(j.BotaoImportar()->isEnabled());
    EXPECT_EQ(funcoes("FUN_TD_D"), 0) << "the check saves nothing";

    // Answers are queued before the click, because the click shows the question at once. After No
    // the button still works, which the next click relies on.
    caixas_.proximas({QMessageBox::No});
    j.BotaoImportar()->click();
    EXPECT_EQ(funcoes("FUN_TD_D"), 0);
    // Yes answers the question and Ok closes the closing message.
    caixas_.proximas({QMessageBox::Yes, QMessageBox::Ok});
    j.BotaoImportar()->click();
    // The ALI goes to the data function table, the SE and the EE to the transactional one: 1 + 2 =
    // 3, the value at which the bar ends.
    EXPECT_EQ(funcoes("FUN_TD_D"), 1);
    EXPECT_EQ(funcoes("FUN_TT_D"), 2);
    EXPECT_EQ(j.Progresso()->value(), 3);
    ASSERT_FALSE(caixas_.textos.isEmpty());
    EXPECT_EQ(caixas_.textos.last(), "Importação concluída: 3 função(ões) gravada(s).");
    EXPECT_FALSE(j.BotaoImportar()->isEnabled()) << "the same check is not imported twice";
}

TEST_F(JanelaImportarFuncoes, CancelarDesfazAImportacao)
{
    projeto("D1", Codigos::Desenvolvimento);
    // This file is split by commas and leaves out the record types column, which a CE has no use
    // for.
    QByteArray texto = "Função,Descrição,Arquivos Referenciados,Tipos de Dados\n";
    for (int i = 1; i <= 500; ++i)
        texto += QStringLiteral("CE,Consulta %1,1,%1\n").arg(i).toUtf8();
    TfImportarFuncoes j("APP", "D1");
    j.DefinirBaseDados(&dm());
    j.Arquivo()->setText(gravar("grande.csv", texto));
    ASSERT_TRUE(j.Verificar());
    // "Cancelar" is pressed as soon as the bar first moves.
    QObject::connect(j.Progresso(), &QProgressBar::valueChanged, &j, [&j](int valor) {
        // Connected after the check, so only the import is cancelled. A value of 0 is skipped as
        // the bar's reset, and the button test keeps later bar moves from clicking once "Cancelar"
        // is off.
        if (valor > 0 && j.BotaoCancelar()->isEnabled())
            j.BotaoCancelar()->click();
    });
    caixas_.proximas({QMessageBox::Yes, QMessageBox::Ok});
    j.Importar();
    ASSERT_FALSE(caixas_.textos.isEmpty());
    EXPECT_EQ(caixas_.textos.last(), "Importação cancelada: nenhuma função foi gravada.");
    // CE rows belong in this table, so 0 means that no row written before the click was kept.
    EXPECT_EQ(funcoes("FUN_TT_D"), 0);
    EXPECT_TRUE(j.BotaoImportar()->isEnabled()) << "the checked file may still be imported";
}

TEST_F(JanelaImportarFuncoes, VerificarMostraOAndamentoPodeSerCanceladoEEscreveMilhares)
{
    projeto("D1", Codigos::Desenvolvimento);
    QByteArray texto = "Função;Descrição;Tipos de Registro;Tipos de Dados\n";
    for (int i = 1; i <= 1500; ++i)
        texto += QStringLiteral("ALI;Arquivo %1;1;5\n").arg(i).toUtf8();
    TfImportarFuncoes j("APP", "D1");
    j.DefinirBaseDados(&dm());
    j.Arquivo()->setText(gravar("mil.csv", texto));
    // The bar moves while the rows are checked and tried, with "Cancelar" on and "Verificar" off.
    int passos = 0;
    // Joined with && at each step, so a single step with either button in the wrong state leaves
    // it false to the end.
    bool cancelavel = true;
    auto conexao = QObject::connect(j.Progresso(), &QProgressBar::valueChanged, &j, [&](int valor) {
        if (valor > 0) {
            ++passos;
            cancelavel = cancelavel && j.BotaoCancelar()->isEnabled() && !j.BotaoVerificar()->isEnabled();
        }
    });
    ASSERT_TRUE(j.Verificar());
    // The counting handler goes before the cancelling one is connected to the same bar, so the
    // second check runs with the latter alone.
    QObject::disconnect(conexao);
    // valueChanged fires only when the value differs from the last, so this counts distinct
    // positions of the bar.
    EXPECT_GT(passos, 100);
    EXPECT_TRUE(cancelavel);
    EXPECT_FALSE(j.BotaoCancelar()->isEnabled());
    EXPECT_TRUE(j.BotaoVerificar()->isEnabled());
    EXPECT_EQ(coluna(j.Resumo(), 1), (QStringList{"1.500", "1.500"}));
    // Each ALI with 1 record type and 5 items is worth 7 points: 1500 × 7 = 10.500. The first row
    // is the ALI line, the second the total.
    EXPECT_EQ(coluna(j.Resumo(), 2), (QStringList{"10.500,00", "10.500,00"}));
    EXPECT_TRUE(j.Situacao()->text().contains("1.500 função(ões) a importar")) << j.Situacao()->text().toStdString();
    EXPECT_TRUE(j.Situacao()->text().contains("após a importação: 10.500,00")) << j.Situacao()->text().toStdString();

    // "Cancelar" during the check: nothing to import, nothing saved.
    QObject::connect(j.Progresso(), &QProgressBar::valueChanged, &j, [&j](int valor) {
        if (valor > 0 && j.BotaoCancelar()->isEnabled())
            j.BotaoCancelar()->click();
    });
    EXPECT_FALSE(j.Verificar());
    EXPECT_EQ(j.Situacao()->text(), "Verificação cancelada.");
    EXPECT_FALSE(j.BotaoImportar()->isEnabled());
    // The summary of the earlier, successful check is emptied too, so no figures remain on screen
    // that cannot be imported.
    EXPECT_EQ(j.Resumo()->rowCount(), 0);
    EXPECT_EQ(funcoes("FUN_TD_D"), 0);
}

TEST_F(JanelaImportarFuncoes, ArquivoDanificadoEProjetoSuspensoDaoMensagem)
{
    projeto("D1", Codigos::Desenvolvimento);
    TfImportarFuncoes j("APP", "D1");
    j.DefinirBaseDados(&dm());
    // The content starts with the signature of a ZIP archive, the container of XLSX, but no
    // archive follows, so the first bytes alone must not be enough to accept it. The blank after
    // \x04 ends the escape.
    j.Arquivo()->setText(gravar("planilha.xlsx", "PK\x03\x04 isto não é uma planilha"));
    caixas_.proximas({QMessageBox::Ok});
    EXPECT_FALSE(j.Verificar());
    ASSERT_EQ(caixas_.textos.size(), 1);
    EXPECT_TRUE(caixas_.textos.last().contains("não é uma planilha XLSX válida")) << caixas_.textos.last().toStdString();

    // The project is suspended in the base while the window is already open, so the check has to
    // read its state anew. The file that follows is well formed, which leaves the state as the
    // only ground for refusal.
    dm().ExecutarComando("UPDATE PROJETO SET SITUACAO = 'S' WHERE CO_PROJETO = 'D1'");
    j.Arquivo()->setText(gravar("f.csv", "Função;Descrição;Tipos de Registro;Tipos de Dados\nALI;Clientes;1;10\n"));
    caixas_.proximas({QMessageBox::Ok});
    EXPECT_FALSE(j.Verificar());
    ASSERT_FALSE(caixas_.textos.isEmpty());
    EXPECT_EQ(caixas_.textos.last(), "O projeto está suspenso!");
    EXPECT_FALSE(j.BotaoImportar()->isEnabled());
}

} // namespace
