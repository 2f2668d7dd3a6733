#include "AndamentoTerminal.h"

#include "TbsBackupRestauracao.h"
#include "Utilitarios.h"

#include <cstdio>
#include <unistd.h>

namespace {

constexpr qint64 IntervaloMs = 100;

QString megabytes(qint64 bytes) { return FormatarExibicao(QStringLiteral("%0.1n"), double(bytes) / 1e6) + " MB"; }

} // namespace

AndamentoTerminal::AndamentoTerminal(const QString& tarefa)
    : tarefa_(tarefa), ativo_(isatty(STDERR_FILENO) != 0)
{
    relogio_.start();
}

AndamentoTerminal::~AndamentoTerminal() { terminar(); }

void AndamentoTerminal::linhas(qint64 feitas)
{
    if (!ativo_ || (mostrado_ && relogio_.elapsed() < IntervaloMs))
        return;
    mostrar(QStringLiteral("%1: %2 linhas").arg(tarefa_, FormatarExibicao(QStringLiteral("%0.0n"), double(feitas))));
}

void AndamentoTerminal::bytes(qint64 feitos, qint64 total)
{
    if (!ativo_ || (mostrado_ && relogio_.elapsed() < IntervaloMs && feitos < total))
        return;
    QString texto = tarefa_ + QStringLiteral(": ") + megabytes(feitos);
    if (total > 0)
        texto += QStringLiteral(" de %1 (%2%)").arg(megabytes(total)).arg(qMin<qint64>(100, feitos * 100 / total));
    mostrar(texto);
}

void AndamentoTerminal::mostrar(const QString& texto)
{
    relogio_.restart();
    const QByteArray linha = texto.toUtf8();
    const int largura = int(texto.size());
    std::fprintf(stderr, "\r%s%*s", linha.constData(), qMax(0, largura_ - largura), "");
    std::fflush(stderr);
    largura_ = largura;
    mostrado_ = true;
}

void AndamentoTerminal::terminar()
{
    if (!ativo_ || !mostrado_)
        return;
    std::fprintf(stderr, "\r%*s\r", largura_, "");
    std::fflush(stderr);
    mostrado_ = false;
    largura_ = 0;
}

// The bytes done on a terminal after every chunk, the line erased before a message; keeps the cancel on Ctrl+C.
void MostrarAndamento(TbsBackupRestauracao& componente, AndamentoTerminal& andamento)
{
    if (!andamento.ativo())
        return;
    componente.ProcessarEventos = [&componente, &andamento, antes = componente.ProcessarEventos] {
        if (antes)
            antes();
        andamento.bytes(componente.BytesProcessed(), componente.TotalSize());
    };
    componente.OnDisplayMessage = [&andamento, antes = componente.OnDisplayMessage](
                                      TbsBackupRestauracao* c, const QString& msg, TZOperation op, bool& acao) {
        andamento.terminar();
        if (antes)
            antes(c, msg, op, acao);
    };
}
