// finalize, suspend, reactivate: the project life-cycle window's operation for any project, from a script.
#include "CicloVida.h"
#include "ComandosCli.h"
#include "ComandosContagem.h"
#include "ErroContagem.h"
#include "Projetos.h"

#include <QTextStream>

namespace {

// Runs one life-cycle operation on one project from the command line. The three public commands
// differ only in the OperacaoCiclo value and the usage text they hand to executarCiclo, which
// reads the arguments, opens the database through ExecutarComBase, loads the project and passes
// its category to ExecutarOperacaoCiclo. Arguments are checked before the database is opened, so
// wrong usage gives 2 without touching it.
constexpr int Feito = 0, Recusado = 1, UsoErrado = 2;

int executarCiclo(OperacaoCiclo operacao, const char* forma, const QStringList& argumentos, ContextoComando& contexto)
{
    QStringList resto = argumentos;
    QString pasta = contexto.pastaInicial;
    // The --home pair has to leave the list before the size test, so `--home D:/M APP1 P1` still
    // counts as two; first() and last() run only once two elements are certain.
    if (!ExtrairPastaInicial(resto, pasta) || resto.size() != 2 || resto.first().startsWith(QLatin1String("--"))
        || resto.last().startsWith(QLatin1String("--"))) {
        contexto.erros << "Informe a aplicação e o projeto." << '\n' << "Uso: medirix-cli " << forma << Qt::endl;
        return UsoErrado;
    }
    const QString app = resto.at(0).trimmed().toUpper(), proj = resto.at(1).trimmed().toUpper();
    return ExecutarComBase(pasta, contexto.erros, [&](TfdmApf& dm) {
        Projeto p;
        if (!LerProjeto(dm, app, proj, p)) {
            // Well written, but it names no project: failed, as count and import say it.
            contexto.erros << "Projeto não registrado: " << app << '/' << proj << Qt::endl;
            return Recusado;
        }
        // Only ErroContagem is caught here; an ErroBanco passes on to ExecutarComBase, which
        // prints its detail and also returns 1.
        try {
            // The same procedure, checks and progress lines as the window's "Confirmar".
            ExecutarOperacaoCiclo(dm, operacao, app, proj, p.categoria,
                                  [&contexto](const QString& linha) { contexto.saida << linha << Qt::endl; });
        } catch (const ErroContagem& e) {
            contexto.erros << e.mensagem() << Qt::endl;
            return Recusado;
        }
        return Feito;
    });
}

} // namespace

int ComandoFinalize(const QStringList& argumentos, ContextoComando& contexto)
{
    return executarCiclo(OperacaoCiclo::Finalizar, "finalize APLICACAO PROJETO", argumentos, contexto);
}

int ComandoSuspend(const QStringList& argumentos, ContextoComando& contexto)
{
    return executarCiclo(OperacaoCiclo::Suspender, "suspend APLICACAO PROJETO", argumentos, contexto);
}

int ComandoReactivate(const QStringList& argumentos, ContextoComando& contexto)
{
    return executarCiclo(OperacaoCiclo::Reativar, "reactivate APLICACAO PROJETO", argumentos, contexto);
}
