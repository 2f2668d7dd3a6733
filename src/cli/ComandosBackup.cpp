// backup-db and restore-db: the simplified backup and restore of the workstation, for unattended jobs.

#include "AndamentoTerminal.h"
#include "ComandosCli.h"
#include "ComandosContagem.h"

#include "BackupBase.h"
#include "EstruturaBase.h"
#include "Global.h"
#include "ModuloDados.h"
#include "Utilitarios.h"
#include "VerificacaoBase.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QTextStream>

namespace {

// Implements the two database commands: each reads its arguments, opens the workstation's
// database, hands the archive work to a ServicoBackup and returns 0, 1 or 2. The component's
// messages and the failures go to `erros`, which leaves `saida` for the results. The backup runs
// inside ExecutarComBase, which wants the PROJETO table and turns exceptions into code 1. The
// restore opens the base itself, because missing tables must not stop it. In both, the message
// handler is attached before the operation starts.
void MensagensParaErros(TbsBackup& componente, ContextoComando& contexto)
{
    componente.OnDisplayMessage = [&contexto](TbsBackupRestauracao*, const QString& msg, TZOperation, bool&) {
        contexto.erros << msg << Qt::endl;
    };
}

int Uso(ContextoComando& contexto, const QString& problema, const char* forma)
{
    contexto.erros << problema << "\nUso: medirix-cli [--home PASTA] " << forma << Qt::endl;
    return 2;
}

} // namespace

int ComandoBackupDb(const QStringList& argumentos, ContextoComando& contexto)
{
    const char* forma = "backup-db [--to PASTA] [--title NOME] [--sfx]";
    QString pasta, titulo;
    bool autoExtrator = false;
    for (int i = 0; i < argumentos.size(); ++i) {
        const QString& a = argumentos.at(i);
        if (a == QLatin1String("--sfx")) {
            autoExtrator = true;
        } else if (a == QLatin1String("--to") || a == QLatin1String("--title")) {
            if (i + 1 >= argumentos.size())
                return Uso(contexto, QStringLiteral("Falta o valor de %1.").arg(a), forma);
            (a == QLatin1String("--to") ? pasta : titulo) = argumentos.at(++i);
        } else {
            return Uso(contexto, QStringLiteral("Argumento desconhecido: %1").arg(a), forma);
        }
    }
    return ExecutarComBase(contexto.pastaInicial, contexto.erros, [&](TfdmApf& dm) {
        ServicoBackup servico(dm);
        MensagensParaErros(servico.Componente(), contexto);
        CancelarAoInterromper(servico.Componente());
        const QString destino = pasta.trimmed().isEmpty() ? uGlobal.PastaBackup : pasta;
        if (!QDir().mkpath(destino)) {
            contexto.erros << "Erro ao criar a pasta " << destino << Qt::endl;
            return 1;
        }
        // A damaged database is still archived (it may be the only copy), but never without a word.
        const QStringList problemas = ProblemasIntegridade(dm);
        if (!problemas.isEmpty())
            contexto.erros << "Aviso: a base de dados tem problemas e o backup a guarda como está:\n  "
                           << problemas.mid(0, 10).join(QStringLiteral("\n  "))
                           << "\nUse \"medirix-cli verify\" para o relatório completo." << Qt::endl;
        AndamentoTerminal andamento(QStringLiteral("Copiando"));
        MostrarAndamento(servico.Componente(), andamento);
        QString caminho, erro;
        const bool ok = servico.Gravar(EspecificacoesBase(PastaArquivosBase()), destino,
                                       AjustarTituloBackup(titulo, QDate::currentDate()), autoExtrator, caminho, erro);
        andamento.terminar();
        if (!erro.isEmpty())
            contexto.erros << erro << Qt::endl;
        if (!ok)
            return 1;
        contexto.saida << QDir::toNativeSeparators(caminho) << Qt::endl;
        return 0;
    });
}

int ComandoRestoreDb(const QStringList& argumentos, ContextoComando& contexto)
{
    const char* forma = "restore-db ARQUIVO [--force]";
    QString arquivo;
    bool forcar = false;
    for (const QString& a : argumentos) {
        if (a == QLatin1String("--force"))
            forcar = true;
        else if (a.startsWith(QLatin1String("--")) || !arquivo.isEmpty())
            return Uso(contexto, QStringLiteral("Argumento desconhecido: %1").arg(a), forma);
        else
            arquivo = a;
    }
    if (arquivo.isEmpty())
        return Uso(contexto, QStringLiteral("Indique o arquivo de backup."), forma);
    if (!QFileInfo(arquivo).isFile()) {
        contexto.erros << "Arquivo não encontrado: " << arquivo << Qt::endl;
        return 1;
    }
    // A database that lacks tables is what a restore mends: only the connection is required.
    std::unique_ptr<TfdmApf> base;
    try {
        base = AbrirBaseLinhaComando(contexto.pastaInicial);
    } catch (const ErroConexao& e) {
        contexto.erros << QString::fromUtf8(e.what()) << Qt::endl;
        return 1;
    }
    TfdmApf& dm = *base;
    try {
        const QStringList estacoes = EstacoesConectadas(dm);
        if (!estacoes.isEmpty() && !forcar) {
            contexto.erros << "A base de dados está em uso pelas estações: " << estacoes.join(QStringLiteral(", "))
                           << ".\nFeche o Medirix nessas estações antes de restaurar, ou use --force." << Qt::endl;
            return 1;
        }
        ServicoBackup servico(dm);
        MensagensParaErros(servico.Componente(), contexto);
        AndamentoTerminal andamento(QStringLiteral("Restaurando"));
        MostrarAndamento(servico.Componente(), andamento);
        QString erro;
        servico.SetExigirBase(true);
        const bool ok = servico.Restaurar(QFileInfo(arquivo).absoluteFilePath(), PastaArquivosBase(), rpAbsolute, erro);
        andamento.terminar();
        if (!erro.isEmpty())
            contexto.erros << erro << Qt::endl;
        if (!ok)
            return 1;
        const TbsBackup& c = servico.Componente();
        contexto.saida << TextoFimRestauracao(c.FileCount(), c.Contagem()) << Qt::endl;
        if (uGlobal.BaseReestruturada)
            contexto.saida << QString(AvisoReestruturacao).replace(QStringLiteral("\r\n"), QStringLiteral("\n")) << Qt::endl;
        return 0;
    } catch (const ErroBanco& e) {
        contexto.erros << e.mensagem() << " (" << e.detalhe() << ')' << Qt::endl;
        return 1;
    }
}
