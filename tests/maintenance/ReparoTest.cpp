/*
 * Verification, repair, packing, resizing and property reading of single tables are exercised here
 * on a live database, with the TEST_P cases run on SQLite and PostgreSQL. A case typically
 * prepares or damages a table through dm(), calls the function under test, and checks both the
 * returned result and what is left in the base. Repairs write their auxiliary files into the
 * fixture's temporary folder, and linhasAuxiliar opens those files as SQLite databases to compare
 * their rows. The last test needs no base: it checks texts and the options offered for a block
 * size.
 */
#include "BaseDeTeste.h"
#include "Catalogo.h"
#include "ModuloDados.h"
#include "Reparo.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QUuid>

namespace {

// Rows of the one table of an auxiliary file, as "col1|col2" texts in the order stored.
QStringList linhasAuxiliar(const QString& arquivo, const QString& tabela)
{
    QStringList r;
    // A fresh UUID names the connection, so repeated calls clash neither with each other nor with
    // the connection under test.
    const QString nome = QUuid::createUuid().toString();
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", nome);
        db.setDatabaseName(arquivo);
        EXPECT_TRUE(db.open());
        QSqlQuery q(db);
        EXPECT_TRUE(q.exec("SELECT * FROM " + tabela)) << q.lastError().text().toStdString();
        // There is no ORDER BY, so rows come as the file yields them. A null field turns into
        // empty text and cannot be told apart from an empty string in the result.
        while (q.next()) {
            QStringList campos;
            for (int i = 0; i < q.record().count(); ++i)
                campos << q.value(i).toString();
            r << campos.join('|');
        }
    }
    // The query and the database handle went out of scope with the block above. Qt warns that a
    // connection is still in use if removeDatabase is called while such objects live.
    QSqlDatabase::removeDatabase(nome);
    return r;
}

class Reparo : public TesteBase {
protected:
    // The count arrives as text; text that is not a number would read as 0 here.
    int contar(const QString& tabela)
    {
        QString n;
        dm().ConsultarValor("SELECT COUNT(*) FROM " + tabela, n);
        return n.toInt();
    }
    QString temp() const { return temp_.path(); }
    // Google Test builds a new fixture for each test, and QTemporaryDir deletes its folder when
    // destroyed, so auxiliary files do not leak from one test into the next.
    QTemporaryDir temp_;
};

TEST_P(Reparo, ChavesRepetidasVaoParaKeyviolEOIndiceDaChaveVolta)
{
    // The unique index has to go first, or the second row with key 1 would be refused on
    // insertion.
    dm().ExecutarComando("DROP INDEX PK_FASE");
    dm().InserirLinha("FASE", {1, QStringLiteral("Análise")});
    dm().InserirLinha("FASE", {2, "Projeto"});
    dm().InserirLinha("FASE", {1, "Repetida"});

    // The name is passed in mixed case on purpose: the lookup must not depend on case.
    const ResultadoVerificacao v = VerificarTabela(dm(), "Fase");
    EXPECT_EQ(v.status, 1);
    // Given the bare status, the message is the general one for 1. Given the whole result, further
    // down, it counts the problems instead: the missing PK_FASE and the repeated key make 2.
    EXPECT_EQ(MensagemVerificacao(v.status), QStringLiteral("Verificação concluída: verificação completa."));
    EXPECT_EQ(v.problemas.filter("PK_FASE").size(), 1) << v.problemas.join('\n').toStdString();
    EXPECT_EQ(v.problemas.filter("repetida").size(), 1);

    EXPECT_EQ(MensagemVerificacao(v), QStringLiteral("Verificação concluída: 2 problemas encontrados. Use \"Reparar\" para corrigir."));

    const ResultadoReparo r = RepararTabela(dm(), "FASE", temp());
    ASSERT_TRUE(r.sucesso) << r.erro.toStdString();
    // Three rows split into two kept and one duplicate. Of the two rows with key 1, the one
    // inserted first stays and "Repetida" is moved, while the backup still has all three.
    EXPECT_EQ(r.mantidos, 2);
    EXPECT_EQ(r.duplicados, 1);
    EXPECT_EQ(r.problemas, 0);
    EXPECT_EQ(contar("FASE"), 2);
    EXPECT_TRUE(QFileInfo(r.arquivoDuplicados).fileName().startsWith("KEYVIOL_FASE_")) << r.arquivoDuplicados.toStdString();
    EXPECT_EQ(QFileInfo(r.arquivoDuplicados).absolutePath(), QFileInfo(temp()).absoluteFilePath());
    EXPECT_EQ(linhasAuxiliar(r.arquivoDuplicados, "FASE"), QStringList{"1|Repetida"});
    EXPECT_EQ(linhasAuxiliar(r.arquivoBackup, "FASE").size(), 3);
    EXPECT_TRUE(r.arquivoProblemas.isEmpty()) << "no file for a table that received no row";
    EXPECT_EQ(MensagemReparo(r), "Tabela reparada com sucesso!\n1 registro com chave repetida movido para "
                                     + QDir::toNativeSeparators(r.arquivoDuplicados)
                                     + QStringLiteral("\nCópia da tabela antes da reparação: ")
                                     + QDir::toNativeSeparators(r.arquivoBackup));

    // The next repair, in the same second, writes files of its own and leaves those of the first as they were.
    dm().ExecutarComando("DROP INDEX PK_FASE");
    // The previous repair restored the index, hence the second drop before key 2 can be repeated.
    dm().InserirLinha("FASE", {2, "Outra repetida"});
    const ResultadoReparo segundo = RepararTabela(dm(), "FASE", temp());
    ASSERT_TRUE(segundo.sucesso) << segundo.erro.toStdString();
    EXPECT_NE(segundo.arquivoDuplicados, r.arquivoDuplicados);
    EXPECT_NE(segundo.arquivoBackup, r.arquivoBackup);
    EXPECT_EQ(linhasAuxiliar(r.arquivoDuplicados, "FASE"), QStringList{"1|Repetida"});
    EXPECT_EQ(linhasAuxiliar(segundo.arquivoDuplicados, "FASE"), QStringList{"2|Outra repetida"});
    EXPECT_EQ(linhasAuxiliar(r.arquivoBackup, "FASE").size(), 3);

    // Nothing moved: the message is the plain one.
    const ResultadoReparo limpo = RepararTabela(dm(), "FASE", temp());
    EXPECT_EQ(MensagemReparo(limpo), "Tabela reparada com sucesso!");
    // An empty path is how the result says that no duplicates file was written.
    EXPECT_TRUE(limpo.arquivoDuplicados.isEmpty());

    // The key holds again, and the verification finds nothing.
    EXPECT_THROW(dm().InserirLinha("FASE", {2, "Outra"}), ErroBanco);
    const ResultadoVerificacao depois = VerificarTabela(dm(), "FASE");
    EXPECT_EQ(depois.status, 0) << depois.problemas.join('\n').toStdString();
    EXPECT_EQ(MensagemVerificacao(0), QStringLiteral("Verificação concluída: tabela sem erros."));
}

TEST_P(Reparo, LinhaRecusadaPorOutroMotivoVaiParaProblemEALayoutVolta)
{
    // An old table without the width checks, with one column too many and one description too long.
    dm().ExecutarComando("DROP TABLE FASE");
    // The table is rebuilt by hand to differ from the catalogue in two ways: the extra column
    // SOBRA, and a DESCRICAO that accepts 200 characters, so the engine lets the long row in.
    dm().ExecutarComando("CREATE TABLE FASE (NU_FASE INTEGER, DESCRICAO VARCHAR(200), SOBRA INTEGER)");
    dm().ExecutarComando("INSERT INTO FASE VALUES (?, ?, ?)", {1, "Curta", 7});
    dm().ExecutarComando("INSERT INTO FASE VALUES (?, ?, ?)", {2, QString(60, 'x'), 8});

    const ResultadoReparo r = RepararTabela(dm(), "fase", temp());
    ASSERT_TRUE(r.sucesso) << r.erro.toStdString();
    EXPECT_EQ(r.mantidos, 1);
    EXPECT_EQ(r.problemas, 1);
    // The problems file has the catalogue's columns, so the 8 from SOBRA is gone there. The backup
    // copies the old layout, and its row still ends in "|8". No value is lost by the repair as a
    // whole.
    EXPECT_EQ(linhasAuxiliar(r.arquivoProblemas, "FASE"), QStringList{"2|" + QString(60, 'x')});
    EXPECT_EQ(linhasAuxiliar(r.arquivoBackup, "FASE"), (QStringList{"1|Curta|7", "2|" + QString(60, 'x') + "|8"}));
    EXPECT_TRUE(MensagemReparo(r).contains("\n1 registro recusado pela estrutura da tabela movido para "
                                           + QDir::toNativeSeparators(r.arquivoProblemas)))
        << MensagemReparo(r).toStdString();
    // Comparing names and order with the catalogue proves that SOBRA was dropped and the expected
    // layout restored.
    EXPECT_EQ(dm().ColunasTabela("FASE"), TabelaCatalogo("FASE")->nomesColunas());
}

// Without a catalogue entry there is no layout or key to rebuild from, so the repair must refuse
// before touching the rows. The two identical rows would expose a repair that treated them as
// duplicates: both have to remain.
TEST_P(Reparo, TabelaForaDoCatalogoNaoEReconstruidaEFicaComoEstava)
{
    dm().ExecutarComando("CREATE TABLE AVULSA (A INTEGER)");
    dm().ExecutarComando("INSERT INTO AVULSA VALUES (?)", {1});
    dm().ExecutarComando("INSERT INTO AVULSA VALUES (?)", {1});
    const ResultadoReparo r = RepararTabela(dm(), "AVULSA", temp());
    EXPECT_FALSE(r.sucesso);
    const QString mensagem = MensagemReparo(r);
    EXPECT_TRUE(mensagem.startsWith(QStringLiteral("Falha na reparação da tabela!\nMotivo: "))) << mensagem.toStdString();
    EXPECT_TRUE(mensagem.contains(QStringLiteral("A tabela AVULSA não tem estrutura conhecida"))) << mensagem.toStdString();
    EXPECT_EQ(contar("AVULSA"), 2);
    // A table that does not exist raises ErroBanco, whereas one that exists but is unknown to the
    // catalogue verifies with status 0.
    EXPECT_THROW(VerificarTabela(dm(), "NAO_EXISTE"), ErroBanco);
    EXPECT_EQ(VerificarTabela(dm(), "AVULSA").status, 0);
}

TEST_P(Reparo, PropriedadesLidasDaBase)
{
    dm().InserirLinha("APLICATI", {"APP", "Aplicação", "Usuário", "", "", QVariant()});
    const PropriedadesTabela p = LerPropriedades(dm(), "Aplicati");
    EXPECT_EQ(p.campos, "6");
    EXPECT_EQ(p.indices, "3"); // the key and the two named indexes
    EXPECT_GT(p.tamanhoRegistro.toInt(), 0);
    EXPECT_EQ(p.integridadeRestrita, "True");
    // The expected block depends on the engine: 4 KB pages for the SQLite base, 8 KB for
    // PostgreSQL.
    EXPECT_EQ(p.blocoKb, GetParam() == TipoBase::SQLite ? 4 : 8);
    EXPECT_EQ(p.tamanhoBloco, QString::number(p.blocoKb));
    EXPECT_FALSE(p.paginaCodigo.isEmpty());
    // The limit must exceed 1 TB (2 to the 40th). The cast to qint64 comes before the shift
    // because an int cannot hold that value.
    EXPECT_GT(p.tamanhoMaximo, qint64(1) << 40);
    EXPECT_THROW(LerPropriedades(dm(), "NAO_EXISTE"), ErroBanco);
    EXPECT_TRUE(TabelasDaBase(dm()).contains("APLICATI"));
}

// The lines of a pack run with each failure's cause checked and cut off: "Erro ao compactar: T (cause)".
QStringList SemCausas(const QStringList& linhas)
{
    QStringList saida;
    for (const QString& l : linhas) {
        if (!l.startsWith(QStringLiteral("Erro ao compactar: "))) {
            saida << l;
            continue;
        }
        const qsizetype abre = l.indexOf(QStringLiteral(" ("));
        // The cause must have at least one character: " (x)" takes four characters from abre on,
        // so the size exceeds abre + 3, while an empty " ()" takes three and fails. The wording of
        // the cause is left out of comparisons because it differs between engines.
        EXPECT_TRUE(abre > 0 && l.endsWith(QLatin1Char(')')) && l.size() > abre + 3) << "no cause: " << l.toStdString();
        saida << l.left(abre);
    }
    return saida;
}

TEST_P(Reparo, CompactarRelataCadaTabelaESegueAposUmaFalha)
{
    // Inserting and deleting a row leaves released space behind, which gives the pack something to
    // reclaim.
    dm().InserirLinha("FASE", {1, "Uma"});
    dm().ExecutarComando("DELETE FROM FASE");
    // The missing table sits in the middle so that CUSTO shows the run going on after a failure.
    EXPECT_EQ(SemCausas(CompactarTabelas(dm(), {"FASE", "NAO_EXISTE", "CUSTO"})),
              (QStringList{"Compactada: FASE", "Erro ao compactar: NAO_EXISTE", "Compactada: CUSTO"}));
}

TEST_P(Reparo, TabelaEmUsoPorOutraEstacaoFalhaSemMudarNada)
{
    dm().InserirLinha("FASE", {1, "Uma"});
    QSqlDatabase outra = base_.segundaConexao("outra-estacao");
    ASSERT_TRUE(outra.isOpen());
    // Reading inside an explicit transaction keeps the read lock after the last row has been
    // fetched. Outside one, the lock would end with the statement and the repair would no longer
    // be blocked.
    ASSERT_TRUE(outra.transaction());
    QSqlQuery q(outra);
    ASSERT_TRUE(q.exec("SELECT * FROM FASE"));
    while (q.next()) {
    }

    const ResultadoReparo r = RepararTabela(dm(), "FASE", temp());
    EXPECT_FALSE(r.sucesso);
    EXPECT_FALSE(r.erro.isEmpty());
    // The server packs table by table; the embedded store packs its one file, which the reader keeps busy.
    const QStringList esperado = GetParam() == TipoBase::PostgreSQL
        ? QStringList{"Erro ao compactar: FASE", "Compactada: CUSTO"}
        : QStringList{"Erro ao compactar: FASE", "Erro ao compactar: CUSTO"};
    EXPECT_EQ(SemCausas(CompactarTabelas(dm(), {"FASE", "CUSTO"})), esperado);
    outra.rollback();
    q.finish();
    outra.close();
    // Assigning an empty handle drops this variable's hold on the connection, which Qt requires
    // before removeDatabase.
    outra = QSqlDatabase();
    QSqlDatabase::removeDatabase("outra-estacao");
    // With the other connection gone, the failed repair must prove harmless: the row is there,
    // verification is clean, and the same pack now succeeds.
    EXPECT_EQ(contar("FASE"), 1);
    EXPECT_EQ(VerificarTabela(dm(), "FASE").status, 0);
    EXPECT_EQ(CompactarTabelas(dm(), {"FASE"}), QStringList{"Compactada: FASE"});
}

TEST_P(Reparo, RedimensionarMudaOBlocoEMantemAsLinhas)
{
    dm().InserirLinha("FASE", {1, "Uma"});
    // PostgreSQL fixes its block size when the server is built, so a resize has to raise an error
    // there and the rest applies to SQLite.
    if (GetParam() == TipoBase::PostgreSQL) {
        EXPECT_THROW(RedimensionarBase(dm(), BytesDoBloco(2)), ErroBanco);
        return;
    }
    RedimensionarBase(dm(), BytesDoBloco(2));
    const PropriedadesTabela p = LerPropriedades(dm(), "FASE");
    // BytesDoBloco takes the position of an option, not a size: position 2 reads back as 16 KB.
    EXPECT_EQ(p.blocoKb, 16);
    EXPECT_EQ(contar("FASE"), 1);
}

INSTANCIAR_NAS_DUAS_BASES(Reparo);

TEST(ReparoTextos, TamanhoMaximoEOpcoesDeRedimensionar)
{
    // The number is padded to three characters, so 64 gets two spaces before it and 128 gets one.
    EXPECT_EQ(TextoTamanhoMaximo(qint64(64) << 20), QStringLiteral("Tamanho máximo atual da tabela:  64 MB"));
    EXPECT_EQ(TextoTamanhoMaximo(qint64(128) << 20), QStringLiteral("Tamanho máximo atual da tabela: 128 MB"));
    EXPECT_EQ(TextoTamanhoMaximo(qint64(1) << 30), QStringLiteral("Tamanho máximo atual da tabela:   1 GB"));
    // The product is 2 to the 44th minus 8192 bytes, just short of 16 TB. The text must round it
    // rather than cut it down to 15.
    EXPECT_EQ(TextoTamanhoMaximo(qint64(4096) * 4294967294LL), QStringLiteral("Tamanho máximo atual da tabela:  16 TB"));

    struct Caso {
        int bloco;
        bool habilitadas[4];
        // Position of the option selected beforehand, or -1 for none. A block of 4 enables
        // positions 2 and 3 and selects 2; a block of 1 enables all four yet selects none.
        int escolhida;
    } casos[] = {
        {1, {true, true, true, true}, -1},   {2, {true, true, true, true}, 1}, {4, {false, false, true, true}, 2},
        {16, {false, false, false, true}, 3}, {32, {false, false, false, false}, -1}, {8, {false, false, false, false}, -1},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.bloco);
        const OpcoesRedimensionar o = OpcoesDeRedimensionamento(c.bloco);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(o.habilitadas[i], c.habilitadas[i]) << i;
        EXPECT_EQ(o.escolhida, c.escolhida);
    }
}

} // namespace
