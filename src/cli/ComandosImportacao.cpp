// Bringing functions in from a spreadsheet or a CSV file, and writing them back in the same columns: the same
// reading, checks and save the "Importar Funções" window uses.

#include "AndamentoTerminal.h"
#include "ComandosCli.h"
#include "ComandosContagem.h"

#include "ErroContagem.h"
#include "ExportacaoFuncoes.h"
#include "ImportacaoFuncoes.h"
#include "ModuloDados.h"
#include "PlanilhaLista.h"
#include "Projetos.h"
#include "TbsExcel.h"
#include "Utilitarios.h"

#include <QDateTime>
#include <QFileInfo>
#include <QTextStream>

namespace {

// Exit codes. Every return of 2 comes before the base is opened; 1 means the request was
// understood but nothing was imported.
constexpr int Feito = 0, Falhou = 1, UsoErrado = 2;

// Returns the exit code itself, so a caller prints the problem and leaves in one statement. The
// program name is added here, so `forma` starts at the command's name.
int uso(QTextStream& erros, const QString& problema, const char* forma)
{
    erros << problema << '\n' << "Uso: medirix-cli " << forma << Qt::endl;
    return UsoErrado;
}

// Figures as the windows show them, with thousands separators.
QString pontos(double v) { return FormatarExibicao(QStringLiteral("%0.2n"), v); }
// The count is passed as a double, which holds whole numbers exactly up to 2^53.
QString quantidade(qsizetype n) { return FormatarExibicao(QStringLiteral("%0.0n"), double(n)); }

// Describes the imported rows from `v` and the whole project from `depois`. It never flushes; the
// caller's closing line does that with Qt::endl.
void escreverResumo(const VerificacaoImportacao& v, const ContagemDetalhada& depois, QTextStream& saida)
{
    saida << "Projeto: " << v.projeto.aplicativo << '/' << v.projeto.projeto << " (" << v.projeto.categoria << ")\n";
    saida << "Funções por tipo:\n";
    // The widths 10, 9 and 12 only pad and never cut: a key of 12 characters would push its row
    // two places to the right.
    for (auto it = v.porTipo.cbegin(); it != v.porTipo.cend(); ++it)
        saida << "  " << it.key().leftJustified(10) << quantidade(it->quantidade).rightJustified(9)
              << " funções " << pontos(it->pontos).rightJustified(12) << " pontos\n";
    if (v.projeto.categoria == Codigos::Melhoria) {
        saida << "Funções por melhoria:\n";
        for (auto it = v.porMelhoria.cbegin(); it != v.porMelhoria.cend(); ++it)
            saida << "  " << it.key().leftJustified(10) << quantidade(it->quantidade).rightJustified(9)
                  << " funções " << pontos(it->pontos).rightJustified(12) << " pontos\n";
    }
    saida << "Pontos não ajustados das funções importadas: " << pontos(v.naoAjustados) << '\n'
          << "Pontos não ajustados do projeto após a importação: " << pontos(depois.naoAjustados) << '\n';
}

// The file by its extension: a workbook through the windows' spreadsheet writer, anything else as CSV.
void gravarArquivo(const ArquivoFuncoes& a, const QString& nome)
{
    // Only the text after the last dot counts, in any case: "lista.XLSX" becomes a workbook, while
    // "lista.xlsx.bak" is written as CSV.
    if (QFileInfo(nome).suffix().compare(QLatin1String("xlsx"), Qt::CaseInsensitive) != 0) {
        GravarCsvFuncoes(a, nome);
        return;
    }
    DefinicaoPlanilha d;
    d.titulo = QStringLiteral("Funções");
    d.sufixo = QStringLiteral("_Funcoes");
    d.somaPontos = true;
    // The title serves both as the heading and as the field name, and the cell callback below
    // finds a column by that same title. Were two columns to share one, both would show the values
    // of the first.
    for (const ColunaArquivoFuncoes& c : a.colunas)
        d.colunas << ColunaPlanilha{c.titulo, c.pontos ? 15.0 : (c.titulo == QStringLiteral("Descrição") ? 40.0 : 15.0),
                                    c.titulo, c.pontos};
    // TbsExcel reports failure by returning false and keeping the text in UltimoErro(). Both calls
    // are turned into ErroContagem, so the caller has nothing to test.
    TbsExcel excel;
    if (!excel.AbrirPlanilha())
        throw ErroContagem(excel.UltimoErro());
    PlanilhaLista::Montar(excel, d, CabecalhoPlanilha{a.aplicativo, a.projeto, a.categoria, QDateTime::currentDateTime()},
                          static_cast<int>(a.linhas.size()), [&a](int registro, const QString& campo) {
                              // Turns the field name back into a column index, then reads the cell
                              // of that row. value(i) gives a null QVariant where the row has no
                              // such cell.
                              for (int i = 0; i < a.colunas.size(); ++i)
                                  if (a.colunas.at(i).titulo == campo)
                                      return a.linhas.at(registro).value(i);
                              return QVariant();
                          });
    if (!excel.SalvarPlanilha(nome))
        throw ErroContagem(QStringLiteral("Não foi possível gravar o arquivo %1: %2").arg(nome, excel.UltimoErro()));
}

} // namespace

// Checks all arguments first and opens the base only for a well-formed request. The code returned
// by the lambda is the outcome of the import.
int ComandoImport(const QStringList& argumentos, ContextoComando& contexto)
{
    const char* forma = "import APLICACAO PROJETO ARQUIVO [--dry-run] [--sheet NOME]";
    QTextStream& erros = contexto.erros;
    // Copies, because `argumentos` is const; `pasta` starts from the folder that main read among
    // the global options.
    QStringList resto = argumentos;
    QString pasta = contexto.pastaInicial;
    if (!ExtrairPastaInicial(resto, pasta))
        return uso(erros, QStringLiteral("Falta o valor de --home."), forma);
    bool simular = false;
    QString planilha;
    QStringList posicionais;
    for (int i = 0; i < resto.size(); ++i) {
        const QString& a = resto.at(i);
        if (a == QLatin1String("--dry-run")) {
            simular = true;
        } else if (a == QLatin1String("--sheet") || a.startsWith(QLatin1String("--sheet="))) {
            // "--sheet=" has 8 characters, so "--sheet=Plan1" gives "Plan1". An empty value after
            // the sign counts as no sheet named. The separate form takes the next argument and
            // moves `i` past it.
            if (a.startsWith(QLatin1String("--sheet=")))
                planilha = a.mid(8);
            else if (i + 1 < resto.size())
                planilha = resto.at(++i);
            else
                return uso(erros, QStringLiteral("Falta o valor de --sheet."), forma);
        } else if (a.startsWith(QLatin1String("--"))) {
            // Only a double dash marks an option; a name starting with a single dash stays
            // positional.
            return uso(erros, QStringLiteral("Opção desconhecida: %1").arg(a), forma);
        } else {
            posicionais << a;
        }
    }
    if (posicionais.size() != 3)
        return uso(erros, QStringLiteral("Informe a aplicação, o projeto e o arquivo."), forma);
    const QString app = posicionais.at(0), proj = posicionais.at(1), arquivo = posicionais.at(2);
    // A CSV file has no sheets, so a sheet name beside one is refused instead of being ignored.
    // The extension test is the same one gravarArquivo uses.
    if (!planilha.isEmpty() && QFileInfo(arquivo).suffix().compare(QLatin1String("xlsx"), Qt::CaseInsensitive) != 0)
        return uso(erros, QStringLiteral("--sheet vale só para uma planilha .xlsx; %1 é lido como CSV.").arg(arquivo),
                   forma);
    return ExecutarComBase(pasta, erros, [&](TfdmApf& dm) {
        Projeto p;
        // Looked up before the import, so that an unknown project gets its own message and the
        // file is not touched.
        if (!LerProjeto(dm, app, proj, p)) {
            erros << "Projeto não registrado: " << app << '/' << proj << Qt::endl;
            return Falhou;
        }
        // One pass: each row is checked and saved at once; a dry run, a wrong row or a stop undoes it all.
        AndamentoTerminal andamento(QStringLiteral("Importando"));
        // The last flag asks for the save, hence the negated dry run. The callback receives the
        // rows done so far and returns false once a signal has arrived, which is how Ctrl+C
        // reaches the import.
        const ResultadoImportacao r = ImportarArquivoFuncoes(dm, app, proj, arquivo, planilha, !simular,
                                                             [&andamento](int feitas, int) {
                                                                 andamento.linhas(feitas);
                                                                 return !Interrompido();
                                                             });
        // The progress display is ended before any result or error is written.
        andamento.terminar();
        const VerificacaoImportacao& v = r.verificacao;
        // Row errors are tested before the interruption, so a run that has both lists the wrong
        // rows. The summary further down is reached only when neither happened.
        if (!v.erros.isEmpty()) {
            for (const ErroImportacao& e : v.erros)
                erros << e.texto() << '\n';
            erros << "Nenhuma função foi importada: o arquivo tem " << quantidade(v.erros.size()) << " erro(s)." << Qt::endl;
            return Falhou;
        }
        if (v.interrompida) {
            erros << "Importação cancelada: nenhuma função foi gravada." << Qt::endl;
            return Falhou;
        }
        escreverResumo(v, r.depois, contexto.saida);
        // A dry run prints the same summary, including the project's size as it would be after the
        // import, and returns 0. Only the closing line tells the two apart.
        if (simular) {
            contexto.saida << "Simulação: nada foi gravado." << Qt::endl;
            return Feito;
        }
        contexto.saida << "Importação concluída: " << quantidade(r.alteracoes) << " função(ões) gravada(s)." << Qt::endl;
        return Feito;
    });
}

int ComandoExportFunctions(const QStringList& argumentos, ContextoComando& contexto)
{
    const char* forma = "export-functions APLICACAO PROJETO ARQUIVO.csv|ARQUIVO.xlsx";
    QStringList resto = argumentos;
    QString pasta = contexto.pastaInicial;
    if (!ExtrairPastaInicial(resto, pasta))
        return uso(contexto.erros, QStringLiteral("Falta o valor de --home."), forma);
    // Tested before the number of arguments, so a mistyped option is named in the message instead
    // of being counted as a file or project.
    for (const QString& a : resto)
        if (a.startsWith(QLatin1String("--")))
            return uso(contexto.erros, QStringLiteral("Opção desconhecida: %1").arg(a), forma);
    if (resto.size() != 3)
        return uso(contexto.erros, QStringLiteral("Informe a aplicação, o projeto e o arquivo."), forma);
    return ExecutarComBase(pasta, contexto.erros, [&](TfdmApf& dm) {
        const ArquivoFuncoes a = MontarArquivoFuncoes(dm, resto.at(0), resto.at(1));
        // An ErroContagem thrown here leaves the lambda, so the line below never announces a
        // workbook that could not be saved.
        gravarArquivo(a, resto.at(2));
        contexto.saida << quantidade(a.linhas.size()) << " função(ões) exportada(s) para " << resto.at(2) << Qt::endl;
        return Feito;
    });
}
