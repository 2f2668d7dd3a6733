// report: any report of the workstation written to files without windows, as the windows would produce it.
#include "ComandosCli.h"
#include "ComandosContagem.h"
#include "ErrosBanco.h"
#include "Global.h"
#include "LeituraOpcoesEstimativa.h"
#include "ModeloRelatorio.h"
#include "ModuloDados.h"
#include "Projetos.h"
#include "RegrasContagem.h"
#include "RelatoriosContagem.h"
#include "ServicoRelatorios.h"
#include "Utilitarios.h"

#include <QTextStream>

namespace {

// Recusado is for a well-written request that the project cannot satisfy; UsoErrado is for the
// command line itself.
constexpr int Feito = 0, Recusado = 1, UsoErrado = 2;
constexpr const char* Forma =
    "report funcoes-dados|funcoes-transacao|processos|contagem-detalhada|contagem-estimada|contagem-indicativa|"
    "custo-previsto|detalhamento-custos|comparacao-cenarios APLICACAO PROJETO [--pdf ARQUIVO] [--html ARQUIVO] "
    "[--xlsx ARQUIVO] [--rtf ARQUIVO] [--phase N] [opções de estimate]";

// What lerPedido gathers from the command line. `fase` stays empty when no phase was given, which
// keeps "no choice" apart from any number.
struct Pedido {
    QString pasta;
    QStringList posicionais;
    QMap<QString, QString> arquivos; ///< extension -> file chosen
    std::optional<int> fase;
    OpcoesEstimativa opcoes;
};

// Returns the message of the first problem, or an empty text when `p` is complete. After a problem
// `p` is only partly filled. The list comes by value because the --home option is taken out of it.
QString lerPedido(QStringList argumentos, Pedido& p)
{
    if (!ExtrairPastaInicial(argumentos, p.pasta))
        return QStringLiteral("Falta o valor de --home.");
    static const QMap<QString, QString> saidas{{"--pdf", ".pdf"}, {"--html", ".html"}, {"--xlsx", ".xlsx"},
                                                {"--rtf", ".rtf"}};
    for (int i = 0; i < argumentos.size(); ++i) {
        const QString a = argumentos.at(i);
        // Names and options may be mixed in any order; only the order among the names counts.
        if (!a.startsWith(QLatin1String("--"))) {
            p.posicionais << a;
            continue;
        }
        if (saidas.contains(a) || a == QLatin1String("--phase")) {
            // A blank value is refused too, so `--pdf ""` does not reach the export as a file
            // without a name.
            if (i + 1 >= argumentos.size() || argumentos.at(i + 1).trimmed().isEmpty()
                || argumentos.at(i + 1).startsWith(QLatin1String("--")))
                return QStringLiteral("Falta o valor de %1.").arg(a);
            const QString v = argumentos.at(++i);
            if (a != QLatin1String("--phase")) {
                p.arquivos.insert(saidas.value(a), v);
                continue;
            }
            bool ok = false;
            // On a bad number this leaves 0 in `fase`, but the message returned next stops the
            // command before it is used. Only that it is a whole number is checked here.
            p.fase = v.trimmed().toInt(&ok);
            if (!ok)
                return QStringLiteral("Número de fase inválido: %1").arg(v);
            continue;
        }
        QString problema;
        // Any other option is offered to the estimation reader, which moves `i` past a value it
        // takes. False means it does not know the option; true with a message means it knows it
        // but the value is bad.
        if (!LerOpcaoEstimativa(argumentos, i, p.opcoes, problema))
            return QStringLiteral("Opção desconhecida: %1").arg(a);
        if (!problema.isEmpty())
            return problema;
    }
    if (p.posicionais.size() != 3)
        return QStringLiteral("Informe o relatório, a aplicação e o projeto.");
    // The scenario comparison runs all three scenarios, so it is checked under the stricter rule
    // for options that a scenario would set itself. first() is valid because exactly three names
    // were required above.
    return ConflitoOpcoesEstimativa(p.opcoes, p.posicionais.first() == QLatin1String("comparacao-cenarios"));
}

// Names match exactly, lower case included. The value is only a starting point: the project's
// category, and for custo-previsto the basis of the estimate, can still change it in
// ComandoReport.
std::optional<Relatorio> relatorioDoNome(const QString& nome)
{
    static const QMap<QString, Relatorio> nomes{{"funcoes-dados", Relatorio::FuncoesDadosD},
                                                {"funcoes-transacao", Relatorio::FuncoesTransacaoD},
                                                {"processos", Relatorio::Processos},
                                                {"contagem-detalhada", Relatorio::ContagemDetalhadaD},
                                                {"contagem-estimada", Relatorio::ContagemEstimada},
                                                {"contagem-indicativa", Relatorio::ContagemIndicativa},
                                                {"custo-previsto", Relatorio::CustoPrazo},
                                                {"detalhamento-custos", Relatorio::DetalhamentoCustos},
                                                {"comparacao-cenarios", Relatorio::ComparacaoCenarios}};
    if (!nomes.contains(nome))
        return std::nullopt;
    return nomes.value(nome);
}

// The reports that need a project size. Both detailed variants are listed because the test runs
// after the category has chosen between them.
bool contagem(Relatorio r)
{
    return r == Relatorio::ContagemDetalhadaD || r == Relatorio::ContagemDetalhadaM || r == Relatorio::ContagemEstimada
        || r == Relatorio::ContagemIndicativa;
}

// Writes each chosen file (a PDF of the report's own name when none was chosen), its pages shown on a terminal.
int exportar(const RelatorioPreparado& preparado, const Pedido& p, ContextoComando& contexto)
{
    QMap<QString, QString> arquivos = p.arquivos;
    if (arquivos.isEmpty())
        arquivos.insert(QStringLiteral(".pdf"), preparado.base + QStringLiteral(".pdf"));
    return ExportarArquivosRelatorio(preparado, arquivos, true, contexto);
}

} // namespace

// Makes the usage line, private to this file, available to the command table in main.cpp.
const char* const FormaReport = Forma;

int ComandoReport(const QStringList& argumentos, ContextoComando& contexto)
{
    Pedido p;
    QStringList todos = argumentos;
    // The global folder is put back as an argument, so lerPedido has a single way of receiving it.
    if (!contexto.pastaInicial.isEmpty())
        todos << QStringLiteral("--home") << contexto.pastaInicial;
    QString problema = lerPedido(todos, p);
    // Runs even when lerPedido found a problem, and then there may be no names at all, hence the
    // guard. In the next test first() is valid, since an empty `problema` means three names were
    // read.
    const std::optional<Relatorio> pedido = p.posicionais.isEmpty() ? std::nullopt : relatorioDoNome(p.posicionais.first());
    if (problema.isEmpty() && !pedido)
        problema = QStringLiteral("Relatório desconhecido: %1").arg(p.posicionais.first());
    if (!problema.isEmpty()) {
        contexto.erros << problema << '\n' << "Uso: medirix-cli " << Forma << Qt::endl;
        return UsoErrado;
    }
    // Codes are compared and printed in capitals without outer blanks: " app1" becomes "APP1".
    const QString app = p.posicionais.at(1).trimmed().toUpper(), proj = p.posicionais.at(2).trimmed().toUpper();
    return ExecutarComBase(p.pasta, contexto.erros, [&](TfdmApf& dm) {
        Projeto projeto;
        if (!LerProjeto(dm, app, proj, projeto)) {
            // Well written, but it names no project: failed, as every command says it.
            contexto.erros << "Projeto não registrado: " << app << '/' << proj << Qt::endl;
            return Recusado;
        }
        const bool melhoria = projeto.categoria == Codigos::Melhoria;
        // Fits the report to the project's category, which is known only now that the project has
        // been read. An empty result means that the category has no variant.
        std::optional<Relatorio> r = VarianteDaCategoria(*pedido, projeto.categoria);
        if (!r) {
            contexto.erros << "O projeto não é de DESENVOLVIMENTO nem de MELHORIA." << Qt::endl;
            return Recusado;
        }
        // These two counts exist for development projects only.
        if ((r == Relatorio::ContagemEstimada || r == Relatorio::ContagemIndicativa) && melhoria) {
            contexto.erros << "O projeto corrente não é de DESENVOLVIMENTO!" << Qt::endl;
            return Recusado;
        }
        PedidoRelatorio pr;
        pr.aplicacao = app;
        pr.projeto = proj;
        pr.categoria = projeto.categoria;
        pr.dataEmissao = DataHoje();
        pr.fase = p.fase;
        // Only these two reports need an estimate, so the others never run one, even when
        // estimation options were given.
        if (r == Relatorio::CustoPrazo || r == Relatorio::ComparacaoCenarios) {
            Estimativa e;
            // A non-zero code comes with its message already written to `erros`, so it is passed
            // on as it is.
            if (const int codigo = EstimarParaComando(dm, app, proj, projeto.categoria, p.opcoes, contexto.erros, e))
                return codigo;
            // Zero stands for a project without a size; the estimate's own refusal, carried in
            // `resultado.mensagem`, is tested after it.
            if (e.tamanho.classe == ClasseTamanho(0)) {
                contexto.erros << "Projeto sem tamanho definido!" << Qt::endl;
                return Recusado;
            }
            if (!e.resultado.mensagem.isEmpty()) {
                contexto.erros << e.resultado.mensagem << Qt::endl;
                return Recusado;
            }
            pr.linhaCusto = LinhaRelatorioCusto(e);
            pr.custoPontoFuncao = p.opcoes.custoPF;
            pr.estimativa = e;
            // custo-previsto covers two reports, and the estimate tells which: cost per function
            // point or cost by schedule. The scenario comparison keeps its kind.
            if (r == Relatorio::CustoPrazo)
                r = e.custoPorPF ? Relatorio::CustoPontoFuncao : Relatorio::CustoPrazo;
        }
        RelatorioPreparado preparado;
        // Only ErroRelatorio is turned into a message and a code here; other exceptions leave the
        // lambda.
        try {
            preparado = PrepararRelatorio(dm, *r, pr, uGlobal.PastaRelatorios, uGlobal.PastaDocumentos);
        } catch (const ErroRelatorio& erro) {
            contexto.erros << erro.mensagem() << Qt::endl;
            return Recusado;
        }
        // A warning does not stop the report.
        if (!preparado.aviso.isEmpty())
            contexto.erros << preparado.aviso << Qt::endl;
        // The size of a count is known only from the variables of the prepared report, so this
        // test comes after the preparation but before exportar is called.
        if (contagem(*r) && preparado.variaveis.value(QStringLiteral("TamanhoProjeto")) == ClasseTamanho(0)) {
            contexto.erros << "Projeto sem tamanho definido!" << Qt::endl;
            return Recusado;
        }
        return exportar(preparado, p, contexto);
    });
}
