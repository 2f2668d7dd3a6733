/*
 * These tests cover the analysis of a whole base and its recreation from a script. AnalisarBase
 * returns a report of text lines plus an error count; RecriarBase runs the script from
 * ScriptCriacao and reports in the same form, keeping what already exists. The parameterized cases
 * remove or damage something on either engine, read the report, and in several cases recreate and
 * check again. One separate test corrupts a SQLite file on disk, and the last two check the script
 * splitter and the generated script without a database.
 */
#include "BaseDeTeste.h"
#include "Catalogo.h"
#include "ModuloDados.h"
#include "Dialeto.h"
#include "Reparo.h"
#include "VerificacaoBase.h"

#include <QFile>
#include <QTemporaryDir>

#include <functional>

namespace {

class VerificacaoBase : public TesteBase {
protected:
    int contar(const QString& tabela)
    {
        QString n;
        dm().ConsultarValor("SELECT COUNT(*) FROM " + tabela, n);
        return n.toInt();
    }
    // Counts lines, not occurrences: a line holding the text twice adds 1.
    static int linhasCom(const RelatorioVerificacao& r, const QString& trecho)
    {
        int n = 0;
        for (const QString& l : r.linhas)
            n += l.contains(trecho) ? 1 : 0;
        return n;
    }
};

TEST_P(VerificacaoBase, BaseCompletaListaTodasAsTabelasEFicaCreme)
{
    const RelatorioVerificacao r = AnalisarBase(dm());
    EXPECT_EQ(r.erros, 0) << r.texto().toStdString();
    EXPECT_EQ(linhasCom(r, "   - OK: Tabela "), 28 + 2); // the tables and the two adjustments
    EXPECT_EQ(linhasCom(r, "Erro:"), 0);
    ASSERT_GE(r.linhas.size(), 3) << r.texto().toStdString();
    EXPECT_EQ(r.linhas.first(), QStringLiteral("1) LOCALIZAÇÃO DA BASE DE DADOS:"));
    EXPECT_TRUE(r.linhas.contains("   - OK: Tabela Ambiente.db encontrada!"));
    EXPECT_TRUE(r.linhas.contains("   - OK: Tabela Equipe.db ajustada!"));
    EXPECT_TRUE(r.linhas.contains("   - OK: Tabela Ambiente.db ajustada!"));
    // The closing message is expected third from the end because the report finishes with the
    // problem count on its last line.
    EXPECT_EQ(r.linhas.at(r.linhas.size() - 3), QStringLiteral("   ! Operação concluída!"));
    EXPECT_EQ(r.linhas.last(), TextoProblemasEncontrados(r.erros)) << "the report ends with the number of problems";
    // The colour depends on the error count: this one goes with zero, and the tests with errors
    // expect QColor(0, 255, 255).
    EXPECT_EQ(CorRelatorio(r.erros), QColor(255, 251, 240));

    // Every table statement of the script is kept, and so are the keys and indexes: nothing counts as an error.
    const RelatorioVerificacao rec = RecriarBase(dm(), ScriptCriacao(dm().tipoBase()));
    EXPECT_EQ(rec.erros, 0) << rec.texto().toStdString();
    EXPECT_EQ(linhasCom(rec, "- Tabela mantida:"), 28);
    ASSERT_GE(rec.linhas.size(), 3) << rec.texto().toStdString();
    EXPECT_EQ(rec.linhas.first(), QStringLiteral("RECRIAÇÃO DE TABELAS:"));
    EXPECT_EQ(rec.linhas.at(rec.linhas.size() - 3), QStringLiteral("! Operação concluída!"));
    EXPECT_EQ(rec.linhas.last(), TextoProblemasEncontrados(rec.erros));
}

TEST_P(VerificacaoBase, TabelaAusenteDaUmErroERecriarATrazVazia)
{
    dm().InserirLinha("FASE", {1, QStringLiteral("Análise")});
    dm().ExecutarComando("DROP TABLE FASE");

    const RelatorioVerificacao r = AnalisarBase(dm());
    EXPECT_EQ(r.erros, 1);
    EXPECT_EQ(linhasCom(r, "Erro:"), 1);
    EXPECT_TRUE(r.linhas.contains(QStringLiteral("   - Erro: Tabela Fase.db não encontrada!")));
    // One table fewer is found, but the two adjustment lines concern Equipe and Ambiente and are
    // unaffected by the loss of FASE.
    EXPECT_EQ(linhasCom(r, "   - OK: Tabela "), 27 + 2);
    ASSERT_FALSE(r.linhas.isEmpty());
    EXPECT_EQ(r.linhas.last(), QStringLiteral("1 problema encontrado."));
    EXPECT_EQ(TextoProblemasEncontrados(3), QStringLiteral("3 problemas encontrados."));
    EXPECT_EQ(CorRelatorio(r.erros), QColor(0, 255, 255));

    const RelatorioVerificacao rec = RecriarBase(dm(), ScriptCriacao(dm().tipoBase()));
    EXPECT_EQ(rec.erros, 0) << rec.texto().toStdString();
    EXPECT_EQ(linhasCom(rec, "- Tabela mantida:"), 27);
    ASSERT_TRUE(dm().TabelaExiste("FASE"));
    // Recreation restores structure, not data: the row inserted before the drop does not return.
    EXPECT_EQ(contar("FASE"), 0);
    EXPECT_EQ(dm().ColunasTabela("FASE"), TabelaCatalogo("FASE")->nomesColunas());
    // The key came back with the table.
    dm().InserirLinha("FASE", {1, QStringLiteral("Análise")});
    EXPECT_THROW(dm().InserirLinha("FASE", {1, "Outra"}), ErroBanco);

    EXPECT_EQ(AnalisarBase(dm()).erros, 0);
}

TEST_P(VerificacaoBase, ScriptCriaABaseInteiraComAsColunasDoCatalogo)
{
    for (const Tabela& t : Catalogo())
        dm().ExecutarComando("DROP TABLE " + t.nome);
    const RelatorioVerificacao rec = RecriarBase(dm(), ScriptCriacao(dm().tipoBase()));
    EXPECT_EQ(rec.erros, 0) << rec.texto().toStdString();
    // The stem "mantid" matches both "mantida" and "mantido", so zero means that neither a table
    // nor another object was found already present.
    EXPECT_EQ(linhasCom(rec, "mantid"), 0);
    for (const Tabela& t : Catalogo())
        EXPECT_EQ(dm().ColunasTabela(t.nome), t.nomesColunas()) << t.nome.toStdString();
    // The case-insensitive secondary index came back too: a second run keeps it.
    const RelatorioVerificacao outra = RecriarBase(dm(), ScriptCriacao(dm().tipoBase()));
    EXPECT_EQ(outra.erros, 0);
    EXPECT_TRUE(outra.texto().contains("IDX_TITULO"));
}

TEST_P(VerificacaoBase, RecusaDoMotorContaErroESegueAdiante)
{
    // The first statement repeats a column name, the second drops a table that is absent, and the
    // third names a table that exists. Only the first two are errors; FASE counts as kept even
    // though its column list here is not the catalogue's.
    const QString script = "CREATE TABLE SEM_SENTIDO (A INTEGER, A INTEGER);\n"
                           "DROP TABLE NAO_EXISTE;\n"
                           "CREATE TABLE FASE (NU_FASE INTEGER);\n";
    const RelatorioVerificacao r = RecriarBase(dm(), script);
    EXPECT_EQ(r.erros, 2) << r.texto().toStdString();
    EXPECT_EQ(linhasCom(r, "- 1: "), 1);
    EXPECT_EQ(linhasCom(r, "- 2: "), 1);
    EXPECT_EQ(linhasCom(r, "- Tabela mantida:"), 1);
    EXPECT_EQ(CorRelatorio(r.erros), QColor(0, 255, 255));
}

// Damaged data that the table list alone does not show: each is reported, counted, and the report says what to do.
TEST_P(VerificacaoBase, DadosDanificadosSaoRelatadosUmAUm)
{
    // Each case runs danificar, expects one error line for each text in trechos, then runs
    // desfazer so the next case starts from an undamaged base. The orphan row has no undo of its
    // own, so it must stay last.
    struct Caso {
        const char* nome;
        std::function<void()> danificar;
        QStringList trechos;
        std::function<void()> desfazer = [] {};
    } casos[] = {
        {"índice da chave removido e chaves repetidas",
         [&] {
             // Without this drop the unique index would refuse the second row with key 1. The
             // missing index is itself an expected error, so this case looks for two.
             dm().ExecutarComando("DROP INDEX " + TabelaCatalogo("FASE")->nomeIndiceChave());
             dm().InserirLinha("FASE", {1, QStringLiteral("Análise")});
             dm().InserirLinha("FASE", {1, QStringLiteral("Outra")});
         },
         {"Tabela Fase.db: 1 chave(s) repetida(s) em NU_FASE", "Tabela Fase.db: falta o índice da chave (NU_FASE)"},
         [&] {
             // Rows go before the index comes back, since a unique index cannot be built over
             // repeated keys.
             dm().ExecutarComando("DELETE FROM FASE");
             dm().ExecutarComando(ComandoCriarIndiceChave(*TabelaCatalogo("FASE")));
         }},
        {"valor mais largo que a coluna",
         [&] {
             const Tabela* fase = TabelaCatalogo("FASE");
             // SQLite cannot be relied on to drop a single CHECK from a table, so enforcement is
             // switched off for the connection; PostgreSQL drops the named constraint.
             if (dm().tipoBase() == TipoBase::SQLite)
                 dm().ExecutarComando("PRAGMA ignore_check_constraints = ON");
             else
                 dm().ExecutarComando("ALTER TABLE FASE DROP CONSTRAINT IF EXISTS " +
                                      fase->nomeRestricaoLargura(*fase->coluna("DESCRICAO")));
             // At 41 characters the value is one over the limit of 40.
             dm().InserirLinha("FASE", {2, QString(41, 'x')});
             if (dm().tipoBase() == TipoBase::SQLite)
                 dm().ExecutarComando("PRAGMA ignore_check_constraints = OFF");
         },
         {"Tabela Fase.db: 1 valor(es) de DESCRICAO com mais de 40 caracteres"},
         [&] { dm().ExecutarComando("DELETE FROM FASE"); }},
        {"linha sem a sua mestra",
         [&] {
             // No application has the code NAOHA, which leaves the project row without its master.
             dm().ExecutarComando("INSERT INTO PROJETO (CO_APLICATIVO, CO_PROJETO, TITULO) VALUES (?, ?, ?)",
                                  {QStringLiteral("NAOHA"), 1, QStringLiteral("Órfão")});
         },
         {"Tabela Projeto.db: 1 linha(s) sem a linha correspondente em Aplicati.db"}},
    };
    // Starting from zero errors ensures that what the loop finds was caused by the cases
    // themselves.
    ASSERT_EQ(AnalisarBase(dm()).erros, 0);
    for (const Caso& c : casos) {
        c.danificar();
        const RelatorioVerificacao r = AnalisarBase(dm());
        // SQLite's own check sees a value its CHECK refuses too.
        EXPECT_GE(r.erros, c.trechos.size()) << c.nome << "\n" << r.texto().toStdString();
        for (const QString& t : c.trechos)
            EXPECT_EQ(linhasCom(r, "   - Erro: " + t), 1) << c.nome << ": " << t.toStdString() << "\n" << r.texto().toStdString();
        // The advice to restore a backup appears once per report, even when a case yields two
        // errors.
        EXPECT_EQ(linhasCom(r, "Restaure o último backup"), 1) << c.nome;
        EXPECT_NE(r.linhas.last(), TextoProblemasEncontrados(0)) << c.nome;
        c.desfazer();
    }
}

INSTANCIAR_NAS_DUAS_BASES(VerificacaoBase);

// A data page overwritten with random bytes: the store's own check reports it, and a repair of the table says why it
// failed and what to do.
TEST(VerificacaoBaseDanificada, PaginaSobrescritaERepararDizPorQue)
{
    BaseDeTeste base;
    QString motivo;
    ASSERT_TRUE(base.abrir(TipoBase::SQLite, motivo)) << motivo.toStdString();
    TfdmApf& dm = base.dm();
    {
        // One transaction spares a commit for each of the 3000 rows. That many rows spread the
        // table over several pages, so its root page holds links to the others.
        Transacao t(dm);
        for (int i = 1; i <= 3000; ++i)
            dm.InserirLinha("FASE", {i, QStringLiteral("Fase de número %1 com um texto longo").arg(i)});
        t.confirmar();
    }
    QString raiz;
    dm.ConsultarValor("SELECT rootpage FROM sqlite_master WHERE name = 'FASE'", raiz);
    // Page 1 of a SQLite file carries the file header and the schema. Overwriting it would stop
    // the file from opening as a database, instead of damaging one table.
    ASSERT_GT(raiz.toInt(), 1);
    QString tamanhoPagina;
    dm.ConsultarValor("PRAGMA page_size", tamanhoPagina);
    const QString arquivo = dm.dbApf().databaseName();
    // The page size, root page and path are read while still connected. Disconnecting then keeps
    // cached pages from hiding the change made directly in the file.
    dm.Desconectar();
    {
        // The block closes the file, and so flushes the write, before the base is connected again.
        QFile f(arquivo);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        QByteArray aleatorio(tamanhoPagina.toInt(), '\0');
        // A fixed seed gives the same bytes on every run. The unsigned arithmetic wraps at 32
        // bits, and the top byte of each step is taken.
        quint32 x = 987654321u;
        for (char& c : aleatorio)
            c = char((x = x * 1103515245u + 12345u) >> 24);
        // SQLite numbers pages from 1, so page 5 with 4096-byte pages would start at byte 4 * 4096
        // = 16384.
        ASSERT_TRUE(f.seek(qint64(raiz.toInt() - 1) * tamanhoPagina.toInt()));
        f.write(aleatorio);
    }
    dm.Conectar();
    const RelatorioVerificacao r = AnalisarBase(dm);
    EXPECT_GT(r.erros, 0) << r.texto().toStdString();
    EXPECT_NE(r.linhas.last(), TextoProblemasEncontrados(0));
    EXPECT_FALSE(ProblemasIntegridade(dm).isEmpty());

    QTemporaryDir temp;
    const ResultadoReparo reparo = RepararTabela(dm, "FASE", temp.path());
    EXPECT_FALSE(reparo.sucesso);
    const QString mensagem = MensagemReparo(reparo);
    EXPECT_TRUE(mensagem.startsWith("Falha na reparação da tabela!\nMotivo: ")) << mensagem.toStdString();
    EXPECT_TRUE(mensagem.contains("restaure o último backup")) << mensagem.toStdString();
}

TEST(ScriptVerificacao, DivideNoUltimoPontoEVirgulaEDescartaORestoDaLinha)
{
    // The three commands test different endings. Text after the last semicolon of a line is
    // dropped, so the second keeps its first semicolon and the "-- " up to the next one. The third
    // has no semicolon and is still returned, and blank lines vanish.
    const QList<QStringList> c = DividirScript("CREATE TABLE A (\n  X INTEGER\n); comentário perdido\n\n"
                                               "CREATE INDEX I ON A (X); -- ; resto\n"
                                               "  \nSELECT 1\n");
    ASSERT_EQ(c.size(), 3);
    EXPECT_EQ(c.at(0), (QStringList{"CREATE TABLE A (", "  X INTEGER", ")"}));
    EXPECT_EQ(c.at(1), (QStringList{"CREATE INDEX I ON A (X); -- "}));
    EXPECT_EQ(c.at(2), (QStringList{"SELECT 1"}));
    // Lines with nothing but a semicolon yield no command rather than empty ones.
    EXPECT_TRUE(DividirScript(";\n;\n").isEmpty());
}

TEST(ScriptVerificacao, UmComandoPorTabelaDoCatalogoNaOrdemDosArquivos)
{
    const QList<QStringList> c = DividirScript(ScriptCriacao(TipoBase::SQLite));
    int tabelas = 0;
    for (const QStringList& l : c)
        tabelas += !l.isEmpty() && l.first().startsWith("CREATE TABLE ") ? 1 : 0;
    // Counting the CREATE TABLE commands against the catalogue catches a table left out of the
    // script or created twice.
    EXPECT_EQ(tabelas, Catalogo().size());
    const QStringList esperadas = TabelasEsperadas();
    ASSERT_EQ(esperadas.size(), 28);
    EXPECT_EQ(esperadas.first(), "Ambiente.db");
    EXPECT_EQ(esperadas.last(), "Usuario.db");
}

} // namespace
