// The report engine and the builders the subsystems register with it: what a registered builder gives is what the
// report prints, with the variables every report has; a list registered with its builder is laid out from its
// query; a report without a builder is refused with a message.

#include "BaseDeTeste.h"
#include "ConstrutoresRelatorio.h"
#include "ExportacaoRelatorio.h"
#include "ModeloRelatorio.h"
#include "ModuloDados.h"
#include "RelatoriosContagem.h"
#include "ServicoRelatorios.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// MEDIRIX_MODELOS has to be a string literal given by the build, since QStringLiteral takes
// nothing else. Only the refusal test below reads this directory; the other two write their own
// template into modelos_.
const QString Modelos = QStringLiteral(MEDIRIX_MODELOS);

// The count's builders come back when a test has replaced one of them.
struct ConstrutoresDaContagem {
    // Runs even when an ASSERT leaves a test early. It matters because the builders registered
    // below capture a test's locals by reference and must not stay registered once those locals
    // are gone.
    ~ConstrutoresDaContagem() { RegistrarRelatoriosContagem(); }
};

class ConstrutoresRelatorio : public TesteBase {
protected:
    void SetUp() override
    {
        TesteBase::SetUp();
        ASSERT_TRUE(modelos_.isValid());
        // The two codes are chosen for the queries below: "= APP" finds one row, ">= APP" finds
        // both, and ">= ZZZZ" finds none.
        dm().ExecutarComando("INSERT INTO APLICATI (CO_APLICATIVO, NO_APLICATIVO, NO_USUARIO) VALUES (?, ?, ?)",
                             {"APP", "Folha de pagamento", "Ana"});
        dm().ExecutarComando("INSERT INTO APLICATI (CO_APLICATIVO, NO_APLICATIVO, NO_USUARIO) VALUES (?, ?, ?)",
                             {"ZZZ", "Outra", "Rui"});
    }
    PedidoRelatorio pedido() const
    {
        PedidoRelatorio p;
        p.aplicacao = QStringLiteral("APP");
        p.projeto = QStringLiteral("X");
        p.categoria = QStringLiteral("D");
        p.dataEmissao = QStringLiteral("04/01/2027");
        return p;
    }
    // A template of the processes report that prints what the test's builder gives.
    void modelo(const QByteArray& html)
    {
        // The engine is later given modelos_ as its template directory, so the name must be the
        // one it looks up for Relatorio::Processos. Closing happens when f goes out of scope,
        // before the report is prepared.
        QFile f(QDir(modelos_.path()).filePath(QStringLiteral("Processos.html")));
        // A failed ASSERT here returns from this helper only; the calling test goes on.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(html);
    }
    // Exports to HTML alone and reads the file back. With no file produced, value(0) is an empty
    // name, the open fails and the result is an empty string, so an EXPECT_FALSE on the page
    // proves something only beside an EXPECT_TRUE on the same page.
    QString html(const RelatorioPreparado& r)
    {
        QStringList arquivos;
        QString erro;
        SaidasRelatorio s;
        s.html = true;
        EXPECT_TRUE(ExportarRelatorio(r, s, arquivos, erro)) << erro.toStdString();
        QFile f(arquivos.value(0));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
    QTemporaryDir modelos_, documentos_;
    ConstrutoresDaContagem restaurar_;
};

} // namespace

TEST_P(ConstrutoresRelatorio, ORelatorioImprimeOQueSeuConstrutorDaComAsVariaveisDeTodos)
{
    struct Caso {
        const char* nome;
        bool defineTotal;
        QString totalEsperado;
    };
    for (const Caso& caso : {Caso{"total contado pelo motor", false, "1"}, Caso{"total do construtor", true, "7"}}) {
        SCOPED_TRACE(caso.nome);
        std::optional<Relatorio> visto;
        // Starts at the opposite of the expected value, as visto starts empty, so a builder that
        // is never called fails the checks.
        bool semLinhas = true;
        // Captures this pass's locals by reference. The second pass replaces the builder, and
        // restaurar_ replaces the last one after the test.
        RegistrarConstrutorRelatorio(Relatorio::Processos, [&](const ContextoRelatorio& c, DadosRelatorio& d) {
            visto = c.relatorio;
            semLinhas = c.semLinhasDaLista;
            EXPECT_EQ(d.variaveis.value("titulo"), "Processos") << "the common variables come first";
            EXPECT_EQ(d.conjunto, "frxDBProcessos");
            d.linhas = LerLinhasDados(c.dm,
                                      "SELECT CO_APLICATIVO AS FUNCAO, NO_APLICATIVO AS DESCRICAO FROM APLICATI "
                                      "WHERE CO_APLICATIVO = ?",
                                      {c.pedido.aplicacao}, {"APLICATI"});
            d.variaveis.insert("Marca", "do construtor");
            // One row is read, so the engine's own count is "1"; "7" cannot come from counting and
            // shows that the builder's total is kept.
            if (caso.defineTotal)
                d.variaveis.insert("TotalRegistros", "7");
        });
        const DadosRelatorio dados = ColetarDados(dm(), Relatorio::Processos, pedido());
        EXPECT_EQ(visto, Relatorio::Processos);
        EXPECT_FALSE(semLinhas);
        EXPECT_EQ(dados.variaveis.value("subtitulo"), "Aplicação: APP - Projeto: X - Categoria: D");
        EXPECT_EQ(dados.variaveis.value("dtEmissao"), "04/01/2027");
        EXPECT_EQ(dados.variaveis.value("TotalRegistros"), caso.totalEsperado);
        // An ASSERT, because at(0) below needs a row.
        ASSERT_EQ(dados.linhas.size(), 1);
        EXPECT_EQ(dados.linhas.at(0).value("DESCRICAO"), "Folha de pagamento");

        modelo("<html><body><h1>{{titulo}}</h1>{{#frxDBProcessos}}<p>{{FUNCAO}}: {{DESCRICAO}}</p>{{/frxDBProcessos}}"
               "<p>Total {{TotalRegistros}} {{Marca}}</p></body></html>");
        // Calls the same builder a second time, now through the template, whose section repeats
        // for each row and names the query's aliases FUNCAO and DESCRICAO.
        const QString pagina = html(PrepararRelatorio(dm(), Relatorio::Processos, pedido(), modelos_.path(),
                                                      documentos_.path()));
        EXPECT_TRUE(pagina.contains("APP: Folha de pagamento")) << pagina.toStdString();
        EXPECT_TRUE(pagina.contains("Total " + caso.totalEsperado + " do construtor")) << pagina.toStdString();
        EXPECT_FALSE(pagina.contains("ZZZ")) << "the builder's bound code chose the rows";
    }
}

TEST_P(ConstrutoresRelatorio, ListaRegistradaComOConstrutorEDesenhadaDeSuaConsulta)
{
    int consultas = 0;
    QStringList camposPedidos;
    ListaDeRelatorio lista{
        DefinicaoLista{{{QStringLiteral("Código"), QStringLiteral("CO_APLICATIVO"), 0.2, false},
                        {QStringLiteral("Nome"), QStringLiteral("NO_APLICATIVO"), 0, false}},
                       {{QStringLiteral("Aplicações"), QStringLiteral("Quantas"), true}},
                       QStringLiteral("Nenhuma aplicação a partir desta.")},
        [&](const PedidoRelatorio& p, const QStringList& campos) {
            ++consultas;
            camposPedidos = campos;
            // Column names cannot be bound, so they are joined into the text: "SELECT
            // CO_APLICATIVO, NO_APLICATIVO FROM APLICATI ...". The application code is bound to
            // the placeholder.
            return ConsultaLista{QStringLiteral("APLICATI"),
                                 QStringLiteral("SELECT %1 FROM APLICATI WHERE CO_APLICATIVO >= ? ORDER BY CO_APLICATIVO")
                                     .arg(campos.join(QStringLiteral(", "))),
                                 {p.aplicacao}};
        }};
    bool semLinhas = false;
    RegistrarConstrutorRelatorio(
        Relatorio::Processos,
        [&](const ContextoRelatorio& c, DadosRelatorio& d) {
            semLinhas = c.semLinhasDaLista;
            // The builder reads no rows and states the total itself: two codes are >= "APP", none
            // is >= "ZZZZ".
            d.variaveis.insert("TotalRegistros", c.pedido.aplicacao == "APP" ? "2" : "0");
            // "Quantas" is the variable named by the total in the list's definition above.
            d.variaveis.insert("Quantas", "duas");
        },
        lista);
    ASSERT_TRUE(DefinicaoListaDe(Relatorio::Processos).has_value());
    EXPECT_EQ(DefinicaoListaDe(Relatorio::Processos)->colunas.size(), 2);

    // The template has no section for rows, so the rows found in the page come from the registered
    // list.
    modelo("<html><body><h1>{{titulo}}</h1></body></html>");
    const RelatorioPreparado r = PrepararRelatorio(dm(), Relatorio::Processos, pedido(), modelos_.path(),
                                                   documentos_.path());
    EXPECT_TRUE(semLinhas) << "a list's rows stay in the database";
    // The fields arrive in the order of the definition's columns.
    EXPECT_EQ(camposPedidos, QStringList({"CO_APLICATIVO", "NO_APLICATIVO"}));
    EXPECT_GE(consultas, 1);
    const QString pagina = html(r);
    EXPECT_TRUE(pagina.contains("Folha de pagamento")) << pagina.toStdString();
    EXPECT_TRUE(pagina.contains("Outra")) << "the rows of the registered query, read again for the export";
    EXPECT_TRUE(pagina.contains("duas")) << "the list's total";
    EXPECT_FALSE(pagina.contains("Nenhuma aplicação"));

    PedidoRelatorio depois = pedido();
    // "ZZZZ" sorts after "ZZZ", so the query returns nothing and the definition's empty-list text
    // is printed.
    depois.aplicacao = QStringLiteral("ZZZZ");
    const QString vazia = html(PrepararRelatorio(dm(), Relatorio::Processos, depois, modelos_.path(),
                                                 documentos_.path()));
    EXPECT_TRUE(vazia.contains("Nenhuma aplicação a partir desta.")) << vazia.toStdString();
    EXPECT_FALSE(vazia.contains("Folha de pagamento"));
}

TEST_P(ConstrutoresRelatorio, RelatorioSemConstrutorERecusadoComMensagem)
{
    ASSERT_TRUE(ConstrutorRegistrado(Relatorio::Processos));
    // An empty function takes the builder's place, and the report then counts as having none.
    RegistrarConstrutorRelatorio(Relatorio::Processos, {});
    EXPECT_FALSE(ConstrutorRegistrado(Relatorio::Processos));
    EXPECT_TRUE(ConstrutorRegistrado(Relatorio::FuncoesDadosM)) << "the others stay";
    try {
        // Uses the real templates, so a missing template cannot be the cause of the error.
        PrepararRelatorio(dm(), Relatorio::Processos, pedido(), Modelos, documentos_.path());
        FAIL() << "a report without a builder";
    } catch (const ErroRelatorio& e) {
        EXPECT_EQ(e.mensagem(), "O relatório \"Processos\" não está disponível nesta instalação.");
    }
    RegistrarRelatoriosContagem();
    EXPECT_TRUE(ConstrutorRegistrado(Relatorio::Processos));
    // The same request now succeeds, which shows that the builder was all it lacked.
    EXPECT_NO_THROW(PrepararRelatorio(dm(), Relatorio::Processos, pedido(), Modelos, documentos_.path()));
}

INSTANCIAR_NAS_DUAS_BASES(ConstrutoresRelatorio);
