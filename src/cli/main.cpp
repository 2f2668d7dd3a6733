// medirix-cli: the workstation's command-line companion. One row of the table per command;
// each command lives in the file of its subject (ComandosArquivo.cpp, ...).

#include "ComandosCli.h"
#include "ComandosContagem.h"
#include "FiltroMensagensQt.h"
#include "Global.h"
#include "ModeloCusto.h"
#include "RelatoriosContagem.h"
#include "RelatoriosEstimativa.h"
#include "TabelasAcesso.h"
#include "Utilitarios.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QTextStream>
#include <algorithm>
#include <csignal>
#include <memory>
#include <stdexcept>

namespace {

// A signal handler may portably write only a flag of this type. Nothing sets it back to 0, so one
// signal counts for the rest of the run.
volatile std::sig_atomic_t pedidoParar = 0;

// Takes the place of the default ending of the process, so a long command has to poll
// Interrompido() and undo or clean up its own work.
void AoSinal(int) { pedidoParar = 1; }

// One command: the exact name typed, its line in the help, and the function that receives the
// remaining arguments and returns the exit code.
struct Comando {
    const char* nome;
    const char* uso;
    FuncaoComando executar;
};

// Both the dispatch in main and the help read this table, so a new row is enough for the two.
// Names must be unique, as the first match is run. The lines of import and export-functions are
// also written out in their own commands and must be changed in both places.
const Comando Comandos[] = {
    {"backup", "backup ARQUIVO [--level none|fastest|default|maximum] [--no-entry-list] [--sfx] ESPEC...",
     ComandoBackup},
    {"list", "list ARQUIVO", ComandoList},
    {"restore", "restore ARQUIVO [--to PASTA] [--rule 1-5] [--path original|relative|none]", ComandoRestore},
    {"rate", "rate TIPO PRIMEIRO ITENS", ComandoRate},
    {"count", "count APLICACAO PROJETO [--as-of \"aaaa-mm-dd[ hh:mm:ss]\"] [--json]", ComandoCount},
    {"history",
     "history APLICACAO PROJETO [--function ID] [--since DATA] [--until DATA] [--json] "
     "[--pdf|--html|--xlsx|--rtf ARQUIVO]...",
     ComandoHistory},
    {"export", "export APLICACAO PROJETO ARQUIVO", ComandoExport},
    {"check", "check", ComandoCheck},
    {"backup-db", "backup-db [--to PASTA] [--title NOME] [--sfx]", ComandoBackupDb},
    {"restore-db", "restore-db ARQUIVO [--force]", ComandoRestoreDb},
    {"verify", "verify", ComandoVerify},
    {"reset-supervisor", "reset-supervisor  (nova senha do Supervisor: digitada duas vezes ou lida da entrada padrão)",
     ComandoResetSupervisor},
    {"estimate", FormaEstimate, ComandoEstimate},
    {"estimates", FormaEstimates, ComandoEstimates},
    {"report", FormaReport, ComandoReport},
    {"finalize", "finalize APLICACAO PROJETO", ComandoFinalize},
    {"suspend", "suspend APLICACAO PROJETO", ComandoSuspend},
    {"reactivate", "reactivate APLICACAO PROJETO", ComandoReactivate},
    {"import", "import APLICACAO PROJETO ARQUIVO [--dry-run] [--sheet NOME]", ComandoImport},
    {"export-functions", "export-functions APLICACAO PROJETO ARQUIVO.csv|ARQUIVO.xlsx", ComandoExportFunctions},
    {"portfolio", FormaPortfolio, ComandoPortfolio},
    {"actuals", "actuals APLICACAO PROJETO [--environment CODIGO] --hours H --months M [--days D] [--team T] [--end DATA]",
     ComandoActuals},
    {"calibrate", "calibrate --environment CODIGO [--factor] [--scale CHAVE=VALOR]... [--multiplier CHAVE=VALOR]... "
                  "[--apply] [--json]",
     ComandoCalibrate},
};

// Joins the keys with blanks for the help, so the text follows the cost model's own lists.
QString Chaves(const QList<DefinicaoFator>& fatores)
{
    QStringList chaves;
    for (const DefinicaoFator& f : fatores)
        chaves << f.chave;
    return chaves.join(QLatin1Char(' '));
}

// The destination is chosen by the caller: the normal output when help was asked for, the error
// output when the command line was wrong.
void MostrarUso(QTextStream& destino)
{
    destino << "Uso: medirix-cli [--home PASTA] COMANDO [ARGUMENTOS]\n"
               "     medirix-cli --help | --version\n"
               "Comandos:\n";
    for (const Comando& c : Comandos)
        destino << "  " << c.uso << '\n';
    // The report names below are written by hand and have to agree with relatorioDoNome in
    // ComandosRelatorio.cpp.
    destino << "\nESPEC é um arquivo ou um curinga (pasta/*.txt); termine com \" /s\" para incluir as subpastas.\n"
            << "A base de dados da estação (Medirix.db) entra como cópia consistente, sem os arquivos de diário;\n"
            << "para o backup da base use backup-db.\n"
            << "\nRelatórios (NOME de report):\n"
            << "  funcoes-dados          funções do tipo dados do projeto\n"
            << "  funcoes-transacao      funções do tipo transação do projeto\n"
            << "  processos              estrutura de processos\n"
            << "  contagem-detalhada     contagem detalhada (desenvolvimento ou melhoria)\n"
            << "  contagem-estimada      contagem estimada (desenvolvimento)\n"
            << "  contagem-indicativa    contagem indicativa (desenvolvimento)\n"
            << "  custo-previsto         custo previsto por prazo, ou por ponto de função com --cost-basis pf\n"
            << "  detalhamento-custos    custos previstos e realizados por fase (--phase N: só a fase N)\n"
            << "  comparacao-cenarios    os cenários pessimista, médio e otimista lado a lado\n"
            << "\nOpções de estimate (report aceita as mesmas):\n"
            << "  --size detailed|indicative|estimated  tamanho pela contagem detalhada (padrão), indicativa ou estimada\n"
            << "  --factor                  aplica o fator de ajuste ao tamanho\n"
            << "  --environment CODIGO      ambiente de desenvolvimento\n"
            << "  --days N                  quantidade de dias no mês\n"
            << "  --cost-per-point VALOR    custo por ponto de função\n"
            << "  --lines                   trabalha com KSLOC/PF\n"
            << "  --reduction FATOR         redutor (projeto de melhoria)\n"
            << "  --n VALOR, --c VALOR      coeficientes N e C da equação de tempo\n"
            << "  --saved-time              N e C salvos (\"Utilizar\"), como a calibração os aplica\n"
            << "  --scale CHAVE=VALOR       fator de escala: " << Chaves(FatoresEscala()) << '\n'
            << "  --multiplier CHAVE=VALOR  multiplicador de esforço: " << Chaves(MultiplicadoresEsforco()) << '\n'
            << "  --scenario pessimista|medio|otimista  aplica o cenário aos parâmetros\n"
            << "  --all-scenarios           os três cenários lado a lado (só estimate)\n"
            << "  --cost-basis prazo|pf     custo previsto pela equipe e o prazo, ou pelos pontos de função\n"
            << "  --json                    saída em JSON (só estimate)\n"
            << "  --save TITULO             grava a estimativa com o título (só estimate; estimates lista as gravadas)\n"
            << "\nO manual: man medirix-cli\n"
            << Qt::flush;
}

// Removes the global options (--home DIR or --home=DIR) from the arguments; false (with the message) when one is incomplete.
bool LerOpcoesGlobais(QStringList& argumentos, ContextoComando& contexto)
{
    // `i` advances only over arguments that stay: after a removal the next one already sits at the
    // same index. From "count --home D A", removing two at index 1 leaves "A" there. The whole
    // list is scanned, so the option also works after the command's name, and the last one given
    // wins.
    for (int i = 0; i < argumentos.size();) {
        // "--home=" has 7 characters, so "--home=/dados" gives "/dados".
        if (argumentos.at(i).startsWith(QLatin1String("--home="))) {
            contexto.pastaInicial = argumentos.at(i).mid(7);
            argumentos.removeAt(i);
            continue;
        }
        if (argumentos.at(i) != QLatin1String("--home")) {
            ++i;
            continue;
        }
        if (i + 1 >= argumentos.size()) {
            contexto.erros << "Falta o valor de --home.\n";
            return false;
        }
        // The value is read before the pair is removed, since the removal shifts what follows.
        contexto.pastaInicial = argumentos.at(i + 1);
        argumentos.remove(i, 2);
    }
    return true;
}

} // namespace

// The only view other files have of the flag; commands call it between steps of their work.
bool Interrompido() { return pedidoParar != 0; }

// The order matters: message filter and signals, then the kind of Qt application, then the report
// registrations, the global options, --version and --help, the protection of the program folder,
// and last the command.
int main(int argc, char** argv)
{
    // Installed before the application object exists, so that messages from its creation pass
    // through the filter too.
    InstalarFiltroMensagensQt(true);
    std::signal(SIGINT, AoSinal);
    std::signal(SIGTERM, AoSinal);
#ifdef SIGHUP
    // A closed terminal stops a run the same way: its unfinished files are removed on the way out.
    std::signal(SIGHUP, AoSinal);
#endif
    // Reports lay out text with fonts and draw their charts with Qt Charts (graphics widgets), which need a
    // QApplication; no display is used.
    const auto tem = [argc, argv](std::initializer_list<const char*> nomes) {
        // Searches the raw argv because the application object, whose class depends on the answer,
        // does not exist yet. A word matches in any position, so a project called "report" merely
        // brings in the graphical class.
        return std::find_if(argv + 1, argv + argc, [nomes](const char* a) {
                   return std::any_of(nomes.begin(), nomes.end(), [a](const char* n) { return qstrcmp(a, n) == 0; });
               }) != argv + argc;
    };
    // history needs graphics only when it writes a report file; its text and JSON output do
    // without.
    const bool relatorio = tem({"report", "portfolio"})
        || (tem({"history"}) && tem({"--pdf", "--html", "--xlsx", "--rtf"}));
    // Must happen before QApplication is built, which reads the variable then. A platform the user
    // has already set is respected.
    if (relatorio && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Held through the common base class, whose virtual destructor ends either kind correctly. Qt
    // keeps a reference to `argc`, which is fine here because it lives as long as main.
    std::unique_ptr<QCoreApplication> aplicacao =
        relatorio ? std::make_unique<QApplication>(argc, argv) : std::make_unique<QCoreApplication>(argc, argv);
    QCoreApplication& app = *aplicacao;
    // Both registrations come before any command runs, so the reports are known by the time one is
    // requested.
    RegistrarRelatoriosContagem();
    RegistrarRelatoriosEstimativa();
    // The streams are buffered, so each way out of main has to flush them or let them be
    // destroyed.
    QTextStream saida(stdout), erros(stderr);
    ContextoComando contexto{QString(), saida, erros};
    QStringList argumentos = app.arguments().mid(1);
    if (!LerOpcoesGlobais(argumentos, contexto))
        return 2;
    // Answered before the program folder is touched, as is --help, so neither changes any file
    // protection.
    if (!argumentos.isEmpty() && (argumentos.first() == QLatin1String("--version") || argumentos.first() == QLatin1String("-V"))) {
        LerVersaoPrograma();
        saida << "medirix-cli " << uGlobal.VersaoProduto << '\n' << Qt::flush;
        return 0;
    }
    // Without arguments the usage goes to the error output with code 2; when asked for, it goes to
    // the normal output with code 0.
    if (argumentos.isEmpty() || argumentos.first() == QLatin1String("--help") || argumentos.first() == QLatin1String("-h")) {
        MostrarUso(argumentos.isEmpty() ? erros : saida);
        return argumentos.isEmpty() ? 2 : 0;
    }
    // Taken off the list, so the command sees only its own arguments.
    const QString nome = argumentos.takeFirst();
    // The user's own program folder holds the access tables' digests: what this run creates there is private, and,
    // as the workstation does at its start, a settings file holding the supervisor's initial password is the owner's.
    const QString pastaPrograma = PastaPrograma(contexto.pastaInicial);
    ProtegerPastaPrograma(pastaPrograma);
    // A warning is shown but does not stop the run. This happens before the name is looked up, so
    // it also applies to an unknown command.
    const QString aviso = ProtegerArquivoSenhaSupervisor(QDir(pastaPrograma).filePath(QStringLiteral("Medirix.ini")));
    if (!aviso.isEmpty())
        erros << aviso << Qt::endl;
    for (const Comando& c : Comandos) {
        if (nome == QLatin1String(c.nome)) {
            // Starts as failure: when the command throws, the assignment never happens and the
            // program returns 1.
            int codigo = 1;
            try {
                codigo = c.executar(argumentos, contexto);
            } catch (const std::exception& e) {
                // No failure of a command ends the program without its message.
                erros << QString::fromUtf8(e.what()) << '\n';
            }
            // Needed because messages ending in '\n' may still be in the buffers, among them the
            // one written by the handler above.
            saida.flush();
            erros.flush();
            return codigo;
        }
    }
    // Reached only when no row matched, since a match returns from inside the loop.
    erros << "Comando desconhecido: " << nome << '\n';
    MostrarUso(erros);
    return 2;
}
