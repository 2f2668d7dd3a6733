// Drives the three maintenance windows headless over real databases of both stores.

#include "ApoioJanelas.h"
#include "BaseDeTeste.h"
#include "EstruturaBase.h"
#include "Global.h"
#include "Ini.h"
#include "ModuloDados.h"
#include "Reparo.h"
#include "TfIndexar.h"
#include "TfRepair.h"
#include "TfVerificarBaseDados.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

namespace {

// Counts lines and not occurrences: a line holding the excerpt twice still adds one.
int linhasCom(const QString& texto, const QString& trecho)
{
    int n = 0;
    for (const QString& l : texto.split(QLatin1Char('\n')))
        n += l.contains(trecho) ? 1 : 0;
    return n;
}

// The windows signal the outcome through the report's background, which is read here from the
// palette's Base role.
QColor fundo(QPlainTextEdit* relatorio) { return relatorio->palette().color(QPalette::Base); }

class JanelasManutencao : public TesteBase {
protected:
    // Clears the global mark even when a test stops early, so that no later verification window
    // starts by asking for indexing.
    void TearDown() override { uGlobal.BaseReestruturada = false; }
    RespostaCaixas caixas_;
};

TEST_P(JanelasManutencao, VerificarBaseAnalisaRecriaEMudaACor)
{
    dm().ExecutarComando("DROP TABLE FASE");
    TfVerificarBaseDados j;
    j.show();
    EXPECT_EQ(j.windowTitle(), "Verificar Base de Dados");
    EXPECT_EQ(j.TopicoAjuda(), 307);
    EXPECT_EQ(j.Paginas()->tabText(j.Paginas()->currentIndex()), "Analisar");

    j.findChild<QPushButton*>("btnAnalisar")->click();
    const QString analise = j.RelatorioAnalise()->toPlainText();
    EXPECT_EQ(linhasCom(analise, "Erro:"), 1) << analise.toStdString();
    EXPECT_TRUE(analise.contains(QStringLiteral("   - Erro: Tabela Fase.db não encontrada!")));
    // Cyan marks a report with errors; the cream (255, 251, 240) expected further down marks one
    // without.
    EXPECT_EQ(fundo(j.RelatorioAnalise()), QColor(0, 255, 255));

    j.findChild<QPushButton*>("btnRecriar")->click();
    const QString recriacao = j.RelatorioRecriacao()->toPlainText();
    // Of the 28 tables only FASE was dropped, so 27 are kept and one is created.
    EXPECT_EQ(linhasCom(recriacao, "- Tabela mantida:"), 27) << recriacao.toStdString();
    EXPECT_EQ(fundo(j.RelatorioRecriacao()), QColor(255, 251, 240));
    EXPECT_TRUE(dm().TabelaExiste("FASE"));

    j.Analisar();
    // The second analysis replaces the text of the first. Were it appended, the old error line
    // would still be counted.
    EXPECT_EQ(linhasCom(j.RelatorioAnalise()->toPlainText(), "Erro:"), 0);
    EXPECT_EQ(fundo(j.RelatorioAnalise()), QColor(255, 251, 240));
}

TEST_P(JanelasManutencao, VerificarBaseReestruturadaAvisaEPedeAIndexacao)
{
    uGlobal.BaseReestruturada = true;
    TfVerificarBaseDados j;
    int pedidos = 0;
    QObject::connect(&j, &TfVerificarBaseDados::indexacaoPedida, [&pedidos] { ++pedidos; });
    j.show();
    // The request comes from the event queue once the window is shown, so events are pumped until
    // it arrives, for at most about two seconds.
    for (int i = 0; i < 100 && pedidos == 0; ++i)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_EQ(pedidos, 1);
    EXPECT_EQ(caixas_.textos, QStringList{AvisoReestruturacao});
}

TEST_P(JanelasManutencao, IndexarMarcaIndexaERestaura)
{
    // The key stays missing through the whole indexing run below: indexing reports success for all
    // 28 tables without bringing it back, and the restore at the end can succeed only because it
    // is still absent.
    dm().ExecutarComando("DROP INDEX PK_PROJETO");
    TfIndexar j;
    j.DefinirBaseIndices(TfdmApf::NomeBase);
    j.show();
    EXPECT_EQ(j.windowTitle(), "Indexar Tabelas");
    ASSERT_EQ(j.Tabelas()->count(), 28);
    EXPECT_FALSE(j.AcaoIndexar()->isEnabled());
    EXPECT_FALSE(j.AcaoRestaurar()->isEnabled());
    EXPECT_EQ(j.AcaoMarcar()->toolTip(), "Marcar todas");

    j.AcaoMarcar()->trigger();
    EXPECT_EQ(j.Tabelas()->selectedItems().size(), 28);
    EXPECT_TRUE(j.AcaoIndexar()->isEnabled());
    EXPECT_EQ(j.AcaoMarcar()->toolTip(), "Desmarcar todas");
    j.AcaoIndexar()->trigger();
    const QStringList log = j.Log()->toPlainText().split('\n');
    EXPECT_EQ(log.first(), QStringLiteral("Indexação iniciada..."));
    // The closing message is the very last entry, so the log must not end in a line break.
    EXPECT_EQ(log.last(), QStringLiteral("Indexação concluída..."));
    EXPECT_EQ(log.filter("indexada com sucesso").size(), 28);
    // A finished run clears the selection, which disables the actions and turns the toggle back to
    // marking.
    EXPECT_TRUE(j.Tabelas()->selectedItems().isEmpty());
    EXPECT_FALSE(j.AcaoIndexar()->isEnabled());
    EXPECT_EQ(j.AcaoMarcar()->toolTip(), "Marcar todas");

    // Choosing one table by a click enables the actions; "Restaurar" brings the key back.
    QListWidgetItem* projeto = j.Tabelas()->findItems("Projeto.db", Qt::MatchExactly).value(0);
    ASSERT_TRUE(projeto);
    projeto->setSelected(true);
    // Selecting an item from code does not emit itemClicked, so the signal is sent by hand as a
    // real click would.
    emit j.Tabelas()->itemClicked(projeto);
    EXPECT_TRUE(j.AcaoRestaurar()->isEnabled());
    // One selected table out of 28 is enough for the toggle to offer unmarking.
    EXPECT_EQ(j.AcaoMarcar()->toolTip(), "Desmarcar todas");
    j.AcaoRestaurar()->trigger();
    // The whole text is compared: the restore starts a new log and keeps nothing of the 28
    // indexing lines.
    EXPECT_EQ(j.Log()->toPlainText().split('\n'),
              (QStringList{QStringLiteral("Restauração iniciada..."), "", "Tabela Projeto.db restaurada com sucesso...", "",
                           QStringLiteral("Restauração concluída...")}));
}

TEST_P(JanelasManutencao, IndexarFonteDasConfiguracoes)
{
    // The settings are strings: size 13, colour 255 and a style in which "B;" gives bold and "I;"
    // italic. The window reads them when it is built or shown, so they are written first.
    ASSERT_TRUE(GravarFonteIndice(uGlobal.ArquivoIni, {"", "13", "255", "NB;I;"}));
    {
        TfIndexar j;
        j.show();
        const QFont f = j.Tabelas()->font();
        EXPECT_TRUE(f.bold());
        EXPECT_TRUE(f.italic());
        EXPECT_FALSE(f.underline());
        EXPECT_EQ(f.pointSize(), 13);
        EXPECT_EQ(j.Log()->font(), f);
        // The colour number holds red in its lowest byte: 255 is 0x0000FF, read as red 255, green
        // 0, blue 0.
        EXPECT_EQ(j.Log()->palette().color(QPalette::Text), QColor(255, 0, 0));

        // A changed font that is not saved leaves the settings as they were.
        QFont outra = f;
        outra.setBold(false);
        outra.setPointSize(9);
        j.AplicarFonte(outra, QColor(0, 0, 255));
        uGlobal.BaseReestruturada = true;
        caixas_.proximas({QMessageBox::No});
        j.close();
        // Closing clears the mark even though the answer to the font question was No.
        EXPECT_FALSE(uGlobal.BaseReestruturada);
    }
    EXPECT_EQ(caixas_.textos, QStringList{QStringLiteral("As configurações da fonte foram alteradas.\r\nSalvar as novas configurações?")});
    EXPECT_EQ(LerFonteIndice(uGlobal.ArquivoIni).estilo, "NB;I;");
    {
        TfIndexar j;
        j.show();
        // The refused change was not stored, so this window starts again from bold italic 13.
        // Taking bold off and adding underline leaves italic and underline.
        QFont outra = j.Tabelas()->font();
        outra.setBold(false);
        outra.setUnderline(true);
        outra.setPointSize(9);
        j.AplicarFonte(outra, QColor(0, 0, 255));
        caixas_.proximas({QMessageBox::Yes});
        j.close();
    }
    const FonteIndice gravada = LerFonteIndice(uGlobal.ArquivoIni);
    // Italic is carried over from the stored style, hence "I;" beside the new "U;" and no "B;".
    EXPECT_EQ(gravada.estilo, "NI;U;");
    EXPECT_EQ(gravada.tamanho, "9");
    // Blue sits in the highest of the three bytes, so QColor(0, 0, 255) is stored as 0xFF0000,
    // written in decimal as 16711680.
    EXPECT_EQ(gravada.cor, QString::number(0xFF0000));
}

TEST_P(JanelasManutencao, RepararMostraPropriedadesVerificaEReconstroi)
{
    // Without the key the table accepts two rows with the value 1, which leaves it with a missing
    // index and a repeated key.
    dm().ExecutarComando("DROP INDEX PK_FASE");
    dm().InserirLinha("FASE", {1, "A"});
    dm().InserirLinha("FASE", {1, "B"});
    TfRepair j;
    j.show();
    EXPECT_EQ(j.windowTitle(), "Reparar Tabelas");
    EXPECT_EQ(j.Propriedade(QStringLiteral("Linguagem:"))->text(), "-");
    EXPECT_FALSE(j.BotaoVerificar()->isEnabled());
    // With no table chosen the actions stay disabled and the properties show a dash.
    EXPECT_FALSE(j.BotaoCompactar()->isEnabled());
    ASSERT_GE(j.Tabelas()->findText("FASE"), 0);

    j.SelecionarTabela("FASE");
    EXPECT_TRUE(j.BotaoVerificar()->isEnabled());
    EXPECT_EQ(j.Propriedade("Campos:")->text(), "2");
    EXPECT_EQ(j.Propriedade(QStringLiteral("Índices:"))->text(), "0");
    EXPECT_TRUE(j.TamanhoMaximo()->text().startsWith(QStringLiteral("Tamanho máximo atual da tabela:")));

    j.BotaoVerificar()->click();
    EXPECT_EQ(j.Mensagem()->text(),
              QStringLiteral("Verificação concluída: 2 problemas encontrados. Use \"Reparar\" para corrigir."));
    j.BotaoReparar()->click();
    // The message line and a box say how many rows left the table and where they are.
    const QStringList keyviol = QDir(uGlobal.PastaTemp).entryList({"KEYVIOL_FASE_*.DB"}, QDir::Files);
    // One of the two rows stays in FASE and the other goes to this file, so a single file is
    // expected and the message speaks of one row.
    ASSERT_EQ(keyviol.size(), 1);
    const QStringList linhas = j.Mensagem()->text().split('\n');
    ASSERT_EQ(linhas.size(), 3) << j.Mensagem()->text().toStdString();
    EXPECT_EQ(linhas.at(0), "Tabela reparada com sucesso!");
    EXPECT_EQ(linhas.at(1), "1 registro com chave repetida movido para "
                                + QDir::toNativeSeparators(QDir(uGlobal.PastaTemp).filePath(keyviol.first())));
    EXPECT_TRUE(linhas.at(2).startsWith(QStringLiteral("Cópia da tabela antes da reparação: "))) << linhas.at(2).toStdString();
    // The box repeats the message line word for word, all three lines of it.
    EXPECT_EQ(caixas_.textos, QStringList{j.Mensagem()->text()});
    // The repair builds the key again and refreshes the properties, so the count goes from 0 to 1
    // without choosing the table anew.
    EXPECT_EQ(j.Propriedade(QStringLiteral("Índices:"))->text(), "1");

    // A second repair never overwrites the files of the first one.
    caixas_.textos.clear();
    dm().ExecutarComando("DROP INDEX PK_FASE");
    // The first repair left one row with the value 1, so this row alone makes a new repetition
    // once the key is dropped.
    dm().InserirLinha("FASE", {1, "C"});
    j.BotaoReparar()->click();
    EXPECT_EQ(QDir(uGlobal.PastaTemp).entryList({"KEYVIOL_FASE_*.DB"}, QDir::Files).size(), 2);
    EXPECT_EQ(QDir(uGlobal.PastaTemp).entryList({"BACKUP_FASE_*.DB"}, QDir::Files).size(), 2);
    EXPECT_EQ(caixas_.textos.size(), 1);
    caixas_.textos.clear();
    j.BotaoVerificar()->click();
    EXPECT_EQ(j.Mensagem()->text(), QStringLiteral("Verificação concluída: tabela sem erros."));
    // A verification reports in the message line only; the box belongs to the repair.
    EXPECT_TRUE(caixas_.textos.isEmpty()) << caixas_.textos.join('\n').toStdString();
}

TEST_P(JanelasManutencao, RepararRedimensionarECompactar)
{
    TfRepair j;
    j.show();
    j.SelecionarTabela("CUSTO");
    j.Paginas()->setCurrentIndex(1);
    const bool sqlite = GetParam() == TipoBase::SQLite;
    // The embedded store starts with 4 KB pages; the server's blocks (8 KB) cannot change.
    EXPECT_FALSE(j.OpcaoTamanho(0)->isEnabled());
    EXPECT_FALSE(j.OpcaoTamanho(1)->isEnabled());
    EXPECT_EQ(j.OpcaoTamanho(2)->isEnabled(), sqlite);
    EXPECT_EQ(j.OpcaoTamanho(3)->isEnabled(), sqlite);
    // The window preselects option 2 on the embedded store, so the click below needs no choice
    // before it.
    EXPECT_EQ(j.OpcaoTamanho(2)->isChecked(), sqlite);
    if (sqlite) {
        j.BotaoRedimensionar()->click();
        EXPECT_EQ(caixas_.textos, QStringList{"Tabela redimensionada!"});
        EXPECT_EQ(j.Paginas()->currentIndex(), 0);
        // The option preselected above takes the block from 4 to 16, and the window returns to the
        // first page with the new value already shown.
        EXPECT_EQ(j.Propriedade("Tamanho bloco:")->text(), "16");
    }

    j.Paginas()->setCurrentIndex(2);
    j.CompactarTodas()->setChecked(true);
    EXPECT_TRUE(j.BotaoCompactar()->isEnabled());
    j.BotaoCompactar()->click();
    const QStringList relatorio = j.RelatorioCompactacao()->toPlainText().split('\n');
    EXPECT_EQ(relatorio.size(), j.Tabelas()->count());
    // The report has one line per table in the list, and as many lines carry the success text as
    // there are lines, so no table was skipped or failed.
    EXPECT_EQ(relatorio.filter("Compactada: ").size(), relatorio.size());
}

INSTANCIAR_NAS_DUAS_BASES(JanelasManutencao);

} // namespace
