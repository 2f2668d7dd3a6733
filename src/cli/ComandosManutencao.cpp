// verify: the database verification's "Analisar" without the window.

#include "ComandosCli.h"
#include "ComandosContagem.h"

#include "ModuloDados.h"
#include "VerificacaoBase.h"

#include <QTextStream>

// Prints each line of AnalisarBase's report and turns its error count into the exit code: 0 for
// none, 1 for one or more. A failed connection also gives 1, with a message on `erros`; any
// argument gives 2.
int ComandoVerify(const QStringList& argumentos, ContextoComando& contexto)
{
    if (!argumentos.isEmpty()) {
        contexto.erros << "Uso: medirix-cli [--home PASTA] verify\n";
        return 2;
    }
    std::unique_ptr<TfdmApf> dm;
    try {
        dm = AbrirBaseLinhaComando(contexto.pastaInicial);
    } catch (const ErroConexao& e) {
        contexto.erros << "Falha: " << QString::fromUtf8(e.what()) << Qt::endl;
        return 1;
    }
    const RelatorioVerificacao r = AnalisarBase(*dm);
    for (const QString& linha : r.linhas)
        contexto.saida << linha << '\n';
    contexto.saida.flush();
    return r.erros > 0 ? 1 : 0;
}
