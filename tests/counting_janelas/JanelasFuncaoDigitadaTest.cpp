// The function windows on both stores with what a person types: descriptions with blanks around them and
// counts that are not whole numbers.

#include "ApoioJanelas.h"
#include "BaseDeTeste.h"
#include "ErrosBanco.h"
#include "Global.h"
#include "ModuloDados.h"
#include "TfFuncaoRegistrar.h"

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Drives the function register window by its keys and compares three things: what the fields show,
// which message boxes came up and what row was stored. Both tests go through these four variants
// in turn, and abrir puts the variant's project into uGlobal before it builds the window. The
// projects D1 and M1 have to exist by then, which SetUp sees to. A window is closed and deleted
// before the next variant opens. The box texts in caixas_ pile up until a test clears them, so a
// check on them depends on the last clear.
const VarianteFuncao Variantes[] = {{NaturezaFuncao::Dados, false},
                                    {NaturezaFuncao::Dados, true},
                                    {NaturezaFuncao::Transacao, false},
                                    {NaturezaFuncao::Transacao, true}};

// Fixture of both tests, built anew by gtest for each of them. The loop over the variants runs
// inside the test, so rows stored for one variant are still there when the next begins.
class JanelasFuncaoDigitada : public TesteBase {
protected:
    void SetUp() override
    {
        TesteBase::SetUp();
        // A skip or fatal failure in the base SetUp only returns from that function, so it is
        // tested here; otherwise the inserts would run without a base ready for them.
        if (IsSkipped() || HasFatalFailure())
            return;
        dm().InserirLinha(QStringLiteral("APLICATI"), {QStringLiteral("APP"), QStringLiteral("Aplicação"),
                                                       QStringLiteral("Maria"), QVariant(), QVariant(), QDate(2006, 3, 5)});
        // The first letter decides the category: D1 becomes a development project and M1 an
        // enhancement, the same pairing that projeto() uses.
        for (const char* p : {"D1", "M1"})
            dm().InserirLinha(QStringLiteral("PROJETO"),
                              {QStringLiteral("APP"), QString::fromLatin1(p), QStringLiteral("Projeto"),
                               p[0] == 'D' ? Codigos::Desenvolvimento : Codigos::Melhoria, QDate(2006, 1, 1), QVariant(),
                               QStringLiteral("A")});
    }

    void TearDown() override
    {
        // uGlobal outlives the fixture, so what abrir wrote there is emptied or the next test
        // would start with a current project.
        uGlobal.AplicacaoAtual.clear();
        uGlobal.ProjetoAtual.clear();
        uGlobal.CategoriaAtual.clear();
        uGlobal.SituacaoAtual.clear();
    }

    static QString projeto(const VarianteFuncao& v) { return v.melhoria ? QStringLiteral("M1") : QStringLiteral("D1"); }

    /// A function stored as an older version or another program left it, description as given.
    void funcaoGravada(const VarianteFuncao& v, int id, const QString& descricao, bool copiaDaBase)
    {
        const QString tipo = v.natureza == NaturezaFuncao::Dados ? Codigos::ALI : Codigos::SE;
        // Values go in by position. An enhancement row has two columns more than a development
        // one: the source project after the project, and the mark at the end. A copied data
        // function 1 becomes 1, APP, M1, D1, ALI, description, 1, 5, Baixa, 7.0, null.
        QVariantList linha{id, QStringLiteral("APP"), projeto(v)};
        if (v.melhoria)
            linha << (copiaDaBase ? QVariant(QStringLiteral("D1")) : QVariant());
        linha << tipo << descricao << 1 << 5 << Codigos::Baixa << (v.natureza == NaturezaFuncao::Dados ? 7.0 : 4.0);
        // The two extra columns go together: a copy of the baseline has D1 and no mark, a function
        // born in the enhancement has no source project and the mark of an inclusion.
        if (v.melhoria)
            linha << (copiaDaBase ? QVariant() : QVariant(Codigos::Inclusao));
        dm().InserirLinha(v.tabela(), linha);
    }

    // The context is set before the window is built and activated, so whichever of the two steps
    // reads it finds the variant's project.
    TfFuncaoRegistrar* abrir(const VarianteFuncao& v)
    {
        uGlobal.AplicacaoAtual = QStringLiteral("APP");
        uGlobal.ProjetoAtual = projeto(v);
        uGlobal.CategoriaAtual = v.categoria();
        uGlobal.SituacaoAtual = Codigos::Ativo;
        auto* j = new TfFuncaoRegistrar(v);
        Ativar(j);
        return j;
    }

    static void fechar(TfFuncaoRegistrar* j)
    {
        j->Fechar();
        // No event loop runs between the steps of a test, so the deferred deletion is delivered by
        // hand; without it the closed window would live on beside the next one.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Reads one column by the full key of id, application and project. A row that is not there
    // gives "<ausente>", which keeps it apart from a row whose column is null.
    QVariant gravado(const VarianteFuncao& v, int id, const QString& coluna)
    {
        auto q = dm().AbrirConsulta(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? AND CO_APLICATIVO = 'APP' AND CO_PROJETO = ?")
                                        .arg(coluna, v.tabela(), TabelasDaNatureza(v.natureza).colunaId),
                                    {id, projeto(v)});
        return q->next() ? q->value(0) : QVariant(QStringLiteral("<ausente>"));
    }

    // Counts the whole table, whatever the project, so callers compare the number before and after
    // a step.
    int linhas(const VarianteFuncao& v)
    {
        QString n;
        dm().ConsultarValor(QStringLiteral("SELECT COUNT(*) FROM %1").arg(v.tabela()), n);
        return n.toInt();
    }

    // Gives null when no field has that object name; callers use the result directly, so the name
    // must match the window's.
    static QLineEdit* caixa(QWidget* j, const char* nome) { return j->findChild<QLineEdit*>(QLatin1String(nome)); }

    // Looks the row up by id, so tests do not depend on the order of the list. When the id is not
    // listed the current row stays as it was.
    static void selecionar(TfFuncaoRegistrar* j, int id)
    {
        const QString coluna = TabelasDaNatureza(j->Variante().natureza).colunaId;
        for (int linha = 0; linha < j->Conjunto()->rowCount(); ++linha)
            if (j->Conjunto()->valor(linha, coluna).toInt() == id)
                j->DefinirLinhaAtual(linha);
    }

    /// Types into a field key by key, as a person does.
    static void digitar(QLineEdit* e, const QString& texto)
    {
        // Key events pass through whatever filters the field's input, which setText would go
        // around. The old content is deleted first, so the field ends with just the text given.
        e->setFocus();
        e->selectAll();
        QTest::keyClick(e, Qt::Key_Delete);
        QTest::keyClicks(e, texto);
    }

    // Gathers the message boxes' texts in textos and gives the answers queued with proximas, so a
    // box does not hold up the test.
    RespostaCaixas caixas_;
};

TEST_P(JanelasFuncaoDigitada, DescricaoComBrancosSeAlteraEElimina)
{
    // Stored with blanks after it, the description shows without them; the checked change and delete compare in that
    // one form and find the row, and what is saved is stored without the blanks.
    for (const VarianteFuncao& v : Variantes) {
        SCOPED_TRACE(v.nomeJanela().toStdString());
        // In an enhancement both rows are stored as copies of the baseline, so the delete further
        // down marks the row instead of removing it.
        funcaoGravada(v, 1, QStringLiteral("Teste  "), v.melhoria);
        funcaoGravada(v, 2, QStringLiteral("  Outro  "), v.melhoria);
        QPointer<TfFuncaoRegistrar> j = abrir(v);
        selecionar(j, 1);
        EXPECT_EQ(caixa(j, "edtDescricao")->text(), QStringLiteral("Teste"));
        Teclar(j, Qt::Key_F3);
        ASSERT_TRUE(j->EmEdicao());
        digitar(caixa(j, "edtDescricao"), QStringLiteral("Teste novo   "));
        Teclar(j, Qt::Key_F5);
        // An empty list shows that the save raised no box, in particular not the one about a
        // record changed meanwhile, although "Teste" on screen and "Teste  " in the table differ.
        EXPECT_EQ(caixas_.textos, QStringList()) << caixas_.textos.join('|').toStdString();
        EXPECT_FALSE(j->EmEdicao());
        EXPECT_EQ(gravado(v, 1, QStringLiteral("DESCRICAO")).toString(), QStringLiteral("Teste novo"));
        caixas_.textos.clear();

        selecionar(j, 2);
        EXPECT_EQ(caixa(j, "edtDescricao")->text(), QStringLiteral("Outro"));
        // Only the development variants ask before deleting. A baseline copy is marked without a
        // question, so no answer is queued for it.
        if (!v.melhoria)
            caixas_.proximas({QMessageBox::Yes});
        Teclar(j, Qt::Key_F4);
        EXPECT_FALSE(caixas_.textos.contains(MensagemRegistroAlterado)) << caixas_.textos.join('|').toStdString();
        // The same key leaves two different results: the copy stays in the table marked as
        // excluded, the development row is gone.
        if (v.melhoria)
            EXPECT_EQ(gravado(v, 2, QStringLiteral("MELHORIA")).toString(), Codigos::Exclusao);
        else
            EXPECT_EQ(gravado(v, 2, QStringLiteral("DESCRICAO")).toString(), QStringLiteral("<ausente>"));
        caixas_.verificarUsadas();
        caixas_.textos.clear();

        // A new function typed with blanks around its description is stored without them.
        Teclar(j, Qt::Key_F2);
        ASSERT_TRUE(j->EmEdicao());
        digitar(caixa(j, "edtDescricao"), QStringLiteral("  Nova  "));
        digitar(caixa(j, "edtContagem"), QStringLiteral("1"));
        digitar(caixa(j, "edtItens"), QStringLiteral("4"));
        Teclar(j, Qt::Key_F5);
        EXPECT_EQ(caixas_.textos, QStringList()) << caixas_.textos.join('|').toStdString();
        QString nova;
        // The id given to the new function is not assumed; the highest one is taken as the latest
        // row.
        dm().ConsultarValor(QStringLiteral("SELECT DESCRICAO FROM %1 WHERE CO_PROJETO = ? ORDER BY %2 DESC")
                                .arg(v.tabela(), TabelasDaNatureza(v.natureza).colunaId),
                            nova, {projeto(v)});
        EXPECT_EQ(nova, QStringLiteral("Nova"));
        caixas_.textos.clear();
        fechar(j);
    }
}

TEST_P(JanelasFuncaoDigitada, ContagemIlegivelRecusadaComOCampoEMantida)
{
    // What is typed stays as typed; a count that is not a whole number from 0 to 999.999 is refused naming its
    // field, with the field in focus and nothing stored.
    // A whole number out of the range is told so with the range ("grande", "pequeno"); anything else is no number.
    struct Caso {
        const char* texto;
        bool aceito;
        int valor;
        // Chooses the expected message: null means the text is no number, otherwise it is the word
        // for the side of the range it falls on. valor counts only when aceito is true.
        const char* foraDaFaixa = nullptr;
    };
    // A point must separate three digits, so "1.200" is 1200 and "1.20" is refused; a decimal part
    // of zero is accepted, so "12,0" is 12 but "2,5" is not. "1000000" is one above the limit, and
    // "2147483648" is one more than a signed 32-bit int holds yet must still be called too large,
    // not unreadable.
    const Caso casos[] = {{"2,5", false, 0},           {"1,2,3abc", false, 0},          {"1e3", false, 0},
                          {"99999999999", false, 0, "grande"}, {"1000000", false, 0, "grande"}, {"-3", false, 0, "pequeno"},
                          {"3-", false, 0},            {"1.20", false, 0},              {"2147483648", false, 0, "grande"},
                          {"1.200", true, 1200},       {"12,0", true, 12},              {" 7 ", true, 7}};
    for (const VarianteFuncao& v : Variantes) {
        SCOPED_TRACE(v.nomeJanela().toStdString());
        QPointer<TfFuncaoRegistrar> j = abrir(v);
        // The first count has another caption and column in data and transactional functions; the
        // item count has the same ones in both.
        const QString legendaContagem = v.natureza == NaturezaFuncao::Dados ? QStringLiteral("Tipos de Registro")
                                                                           : QStringLiteral("Arquivos Referenciados");
        for (const char* campo : {"edtContagem", "edtItens"}) {
            const QString legenda = QLatin1String(campo) == QLatin1String("edtItens") ? QStringLiteral("Tipos de Dados")
                                                                                       : legendaContagem;
            const QString coluna = QLatin1String(campo) == QLatin1String("edtItens") ? QStringLiteral("ITENS_DADOS")
                                                                                      : TabelasDaNatureza(v.natureza).colunaContagem;
            for (const Caso& c : casos) {
                SCOPED_TRACE(std::string(campo) + " " + c.texto);
                // Taken afresh for each case, because the accepted ones leave a row behind.
                const int antes = linhas(v);
                caixas_.textos.clear();
                Teclar(j, Qt::Key_F2);
                ASSERT_TRUE(j->EmEdicao());
                digitar(caixa(j, "edtDescricao"), QStringLiteral("Consulta"));
                digitar(caixa(j, "edtContagem"), QStringLiteral("1"));
                digitar(caixa(j, "edtItens"), QStringLiteral("4"));
                // Both counts get valid values first and then the one under test is overwritten,
                // so a refusal can only come from that field.
                digitar(caixa(j, campo), QString::fromUtf8(c.texto));
                EXPECT_EQ(caixa(j, campo)->text(), QString::fromUtf8(c.texto)) << "no key is dropped";
                Teclar(j, Qt::Key_F5);
                if (c.aceito) {
                    EXPECT_EQ(caixas_.textos, QStringList()) << caixas_.textos.join('|').toStdString();
                    EXPECT_FALSE(j->EmEdicao());
                    ASSERT_EQ(linhas(v), antes + 1);
                    QString gravadoNovo;
                    dm().ConsultarValor(QStringLiteral("SELECT %1 FROM %2 WHERE CO_PROJETO = ? ORDER BY %3 DESC")
                                            .arg(coluna, v.tabela(), TabelasDaNatureza(v.natureza).colunaId),
                                        gravadoNovo, {projeto(v)});
                    EXPECT_EQ(gravadoNovo.toInt(), c.valor);
                    // The save has already ended the edit, so the checks of a refusal and the
                    // cancelling key do not apply.
                    continue;
                }
                ASSERT_EQ(caixas_.textos.size(), 1) << caixas_.textos.join('|').toStdString();
                const QString texto = QString::fromUtf8(c.texto).trimmed();
                // For "-3" in edtItens this gives: O valor "-3" do campo "Tipos de Dados" é
                // pequeno demais, followed by the range.
                const QString esperado = !c.foraDaFaixa
                    ? QStringLiteral("O valor \"%1\" do campo \"%2\" não é um número válido. Digite um número inteiro de "
                                     "0 a 999.999, sem casas decimais.").arg(texto, legenda)
                    : QStringLiteral("O valor \"%1\" do campo \"%2\" é %3 demais. Digite um número inteiro de 0 a 999.999.")
                          .arg(texto, legenda, QString::fromUtf8(c.foraDaFaixa));
                EXPECT_EQ(caixas_.textos.first(), esperado);
                EXPECT_TRUE(j->EmEdicao());
                EXPECT_EQ(caixa(j, campo)->text(), QString::fromUtf8(c.texto)) << "the edit is kept";
                EXPECT_EQ(QApplication::focusWidget(), caixa(j, campo)) << "the field at fault has the focus";
                EXPECT_EQ(linhas(v), antes);
                // A refused save leaves the window in edit; cancelling lets the next case begin
                // with a new inclusion.
                Teclar(j, Qt::Key_F6);
            }
        }
        fechar(j);
    }
}

} // namespace

// The bodies written with TEST_P run only when the suite is instantiated with its parameters.
INSTANCIAR_NAS_DUAS_BASES(JanelasFuncaoDigitada);
