// The project export file, byte by byte.

#include "CenarioContagem.h"
#include "ErroContagem.h"
#include "ExportacaoProjeto.h"
#include "Global.h"
#include "ModuloDados.h"
#include "Projetos.h"

#include <QFile>

namespace {

// Exports small projects and compares the resulting file with bytes written out by hand, on both
// stores. Each store test puts its rows in through dm(), calls ExportarProjeto on the one path
// that arquivo() gives, and reads the result back with ler. A clock passed in by the test fixes
// the date and time in the header and trailer, so the comparison can cover the whole file. The
// refusal tests first leave an old file at that path, so that they can tell a refused export from
// one that had begun to write. The encoding test stands apart and needs no store.
class Exportacao : public CenarioContagem {
protected:
    // The file is opened without Text mode, so the CR LF pairs reach the comparison untouched on
    // every platform. A file that cannot be opened is reported as a failure and then reads as
    // empty.
    QByteArray ler(const QString& arquivo)
    {
        QFile f(arquivo);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return f.readAll();
    }
    QString arquivo() const { return base_.pasta() + "exportado.txt"; }
};

// Day, month, minute and second have one digit here, so the expected 09/03/2026 and 14:05:07 also
// prove the zero padding.
const QDateTime Relogio(QDate(2026, 3, 9), QTime(14, 5, 7));

TEST(Windows1252, Codificacao)
{
    EXPECT_EQ(CodificarWindows1252(QStringLiteral("Ação \"é\" ü;")), QByteArray("A\xE7\xE3o \"\xE9\" \xFC;"));
    // These characters sit between 0x80 and 0x9F in Windows-1252, where Latin-1 has only control
    // codes; a plain Latin-1 conversion would pass the line above and fail here.
    EXPECT_EQ(CodificarWindows1252(QStringLiteral("€ – … Œ ž")), QByteArray("\x80 \x96 \x85 \x8C \x9E"));
    // A character outside the code page becomes one question mark, so two characters give two.
    EXPECT_EQ(CodificarWindows1252(QStringLiteral("Ω中")), QByteArray("??"));
    EXPECT_EQ(CodificarWindows1252(QString(QChar(0x81))), QByteArray("?")); // a control the code page lacks
    // The separator becomes a comma, and CR and LF become one space each, which is why two spaces
    // stand before the c.
    EXPECT_EQ(CampoExportacao("a;b\r\nc"), "a,b  c");
}

TEST_P(Exportacao, ArquivoByteAByte)
{
    Aplicacao a{"APP", "Gestão de Ações", "José", "", "jose@exemplo.br", QDate()};
    SalvarAplicacao(dm(), a, true);
    criarProjeto("APP", "P1", Codigos::Desenvolvimento);
    // The comma in the title must come out as it is and without quotes, since the fields are split
    // by semicolons.
    dm().ExecutarComando("UPDATE PROJETO SET TITULO = ? WHERE CO_PROJETO = 'P1'", {"Título, com vírgula"});
    // Inserted out of order: the file lists by identifier.
    dm().InserirLinha("FUN_TD_D", {7, "APP", "P1", "AIE", "Cliente \"VIP\" ação", 2, 0, "Baixa", 5.0});
    dm().InserirLinha("FUN_TD_D", {3, "APP", "P1", "ALI", "Pedido", 1, 10, "Baixa", 7.0});
    // Belongs to the same application but to another project, so it must be missing from the file.
    dm().InserirLinha("FUN_TD_D", {4, "APP", "OUTRO", "ALI", "De outro projeto", 1, 10, "Baixa", 7.0});
    dm().InserirLinha("FUN_TT_D", {2, "APP", "P1", "EEC", "Carga", 1, 5, "Baixa", 3.0});
    dm().InserirLinha("FUN_TT_D", {1, "APP", "P1", "CE", "Consulta", 4, 20, "Alta", 6.0});

    QStringList linhas;
    // The listener collects the progress messages; their order is checked below as well as the
    // file.
    ExportarProjeto(dm(), "APP", "P1", arquivo(), [&linhas](const QString& l) { linhas << l; },
                    [] { return Relogio; });
    // The literal is cut after \xF5 because a hex escape takes in every hex digit that follows,
    // and the e of "es" would be read as part of it.
    const QByteArray esperado = "0;Medirix;09/03/2026;14:05:07\r\n"
                                "1;APP;Gest\xE3o de A\xE7\xF5" "es;Jos\xE9;jose@exemplo.br\r\n"
                                "2;P1;T\xEDtulo, com v\xEDrgula\r\n"
                                "3;ALI;Pedido;1;10\r\n"
                                "3;AIE;Cliente \"VIP\" a\xE7\xE3o;2;0\r\n"
                                "4;CE;Consulta;4;20\r\n"
                                "4;EEC;Carga;1;5\r\n"
                                "9;Medirix;09/03/2026;14:05:07\r\n";
    EXPECT_EQ(ler(arquivo()), esperado);
    EXPECT_EQ(linhas, (QStringList{"Recuperando dados da aplicação...", "Recuperando dados do projeto...",
                                   "Recuperando funções dados...", "Recuperando funções transacionais...",
                                   "Exportação concluída!"}));
}

TEST_P(Exportacao, ProjetoSemFuncoesESubstituicao)
{
    criarAplicacao("APP");
    criarProjeto("APP", "P1", Codigos::Desenvolvimento);
    QFile antigo(arquivo());
    ASSERT_TRUE(antigo.open(QIODevice::WriteOnly));
    // 500 bytes are more than the export writes, so any part of the old file that was not cut off
    // would show at the end.
    antigo.write(QByteArray(500, 'x'));
    antigo.close();
    ExportarProjeto(dm(), "APP", "P1", arquivo(), {}, [] { return Relogio; });
    EXPECT_EQ(ler(arquivo()), QByteArray("0;Medirix;09/03/2026;14:05:07\r\n"
                                         "1;APP;Aplica\xE7\xE3o APP;Gestor;\r\n"
                                         "2;P1;Projeto P1\r\n"
                                         "9;Medirix;09/03/2026;14:05:07\r\n"));
    // Without the application and the project only the header and trailer remain; the clock is read twice.
    int leituras = 0;
    // Each reading moves the clock by one second: 5 + 1 gives 23:59:06 in the header and 5 + 2
    // gives 23:59:07 in the trailer.
    ExportarProjeto(dm(), "NADA", "P1", arquivo(), {}, [&leituras] {
        ++leituras;
        return QDateTime(QDate(2026, 12, 31), QTime(23, 59, 5 + leituras));
    });
    EXPECT_EQ(ler(arquivo()), QByteArray("0;Medirix;31/12/2026;23:59:06\r\n9;Medirix;31/12/2026;23:59:07\r\n"));
}

TEST_P(Exportacao, SeparadorOuCaractereForaDoCodigoRecusaAntesDeGravar)
{
    criarAplicacao("APP");
    criarProjeto("APP", "P1", Codigos::Desenvolvimento);
    dm().InserirLinha("FUN_TD_D", {1, "APP", "P1", "ALI", "Pedido", 1, 10, "Baixa", 7.0});
    // The message has to name the function by type and description, and the field. The last
    // character lies outside the basic plane and takes two QChar units, and for it only the end of
    // the message is compared.
    const struct {
        const char* tabela;
        const char* tipo;
        const char* texto;
        const char* esperado;
    } casos[] = {
        {"FUN_TD_D", "AIE", "Cliente; VIP", "A função AIE \"Cliente; VIP\" tem o separador \";\" no campo \"Descrição\"."},
        {"FUN_TT_D", "EE", "Conferir ✓", "A função EE \"Conferir ✓\" tem o caractere \"✓\""},
        {"FUN_TT_D", "SE", "Gráfico 😀", "no campo \"Descrição\"."},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.texto);
        QFile antigo(arquivo());
        ASSERT_TRUE(antigo.open(QIODevice::WriteOnly | QIODevice::Truncate));
        antigo.write("antigo");
        antigo.close();
        // Identifier 9 is free in both tables, and the row is deleted by it at the end of the
        // pass; otherwise the next case would still meet the bad text of this one.
        dm().InserirLinha(QString::fromLatin1(c.tabela), {9, "APP", "P1", c.tipo, QString::fromUtf8(c.texto), 1, 5, "Baixa", 3.0});
        try {
            ExportarProjeto(dm(), "APP", "P1", arquivo());
            ADD_FAILURE() << "exported";
        } catch (const ErroContagem& e) {
            EXPECT_TRUE(e.mensagem().contains(QString::fromUtf8(c.esperado))) << e.mensagem().toStdString();
        }
        EXPECT_EQ(ler(arquivo()), QByteArray("antigo")) << "nothing is written";
        const QString tabela = QString::fromLatin1(c.tabela);
        // The identifier column has a different name in each table, so it is chosen along with the
        // table.
        dm().ExecutarComando(QStringLiteral("DELETE FROM %1 WHERE %2 = 9")
                                 .arg(tabela, tabela == "FUN_TD_D" ? QStringLiteral("ID_FTD") : QStringLiteral("ID_FTT")));
    }
    // The application's and the project's texts are checked too, by their field.
    dm().ExecutarComando("UPDATE PROJETO SET TITULO = ? WHERE CO_PROJETO = 'P1'", {"Fase 1; piloto"});
    try {
        ExportarProjeto(dm(), "APP", "P1", arquivo());
        ADD_FAILURE() << "exported";
    } catch (const ErroContagem& e) {
        EXPECT_TRUE(e.mensagem().contains("O projeto P1 tem o separador \";\" no campo \"Título\".")) << e.mensagem().toStdString();
    }
    // With the semicolon replaced by a comma the same project exports, which shows that the title
    // alone caused the refusal.
    dm().ExecutarComando("UPDATE PROJETO SET TITULO = ? WHERE CO_PROJETO = 'P1'", {"Fase 1, piloto"});
    ExportarProjeto(dm(), "APP", "P1", arquivo());
    EXPECT_TRUE(ler(arquivo()).contains("2;P1;Fase 1, piloto\r\n"));
}

TEST_P(Exportacao, NomeEmBrancoOuArquivoImpossivel)
{
    try {
        // Spaces alone count as no name. Neither application nor project exists in this test, so
        // the name must be refused before their absence could matter.
        ExportarProjeto(dm(), "APP", "P1", "   ");
        FAIL();
    } catch (const ErroContagem& e) {
        EXPECT_EQ(e.mensagem(), "O nome do arquivo de exportação deve ser indicado!");
    }
    // The folders in this path do not exist, and the failure to create the file must arrive as
    // ErroContagem, the type the other refusals use.
    EXPECT_THROW(ExportarProjeto(dm(), "APP", "P1", base_.pasta() + "nao/existe/arquivo.txt"), ErroContagem);
    EXPECT_EQ(ArquivoExportacaoPadrao("APP"), uGlobal.PastaDocumentos + "APP.txt");
}

INSTANCIAR_NAS_DUAS_BASES(Exportacao);

} // namespace
