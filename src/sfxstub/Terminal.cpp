/*
 * Writes a one-line progress display and the yes/no question to standard error, which leaves
 * standard output to the results. avancar adds up the bytes and calls desenhar only when the
 * percent or the file name changes, so a call per chunk costs little. The progress line depends on
 * standard error being a terminal, the question on standard input being one.
 */
#include "Terminal.h"

#include <cstdio>
#include <sys/ioctl.h>
#include <unistd.h>

namespace terminal {

Progresso::Progresso(const char* acao, int64_t total)
    : ativo_(isatty(STDERR_FILENO) == 1)
    , acao_(acao)
    , total_(total)
{
}

Progresso::~Progresso()
{
    // percentual_ stays -1 until the first drawing, so an unused object clears nothing.
    if (ativo_ && percentual_ >= 0)
        std::fputs("\r\033[K", stderr);
}

void Progresso::avancar(const std::string& arquivo, int64_t bytes)
{
    if (!ativo_)
        return;
    feito_ += bytes;
    const int percentual = total_ > 0 ? int(feito_ * 100 / total_) : 100;
    if (percentual == percentual_ && arquivo == arquivo_)
        return;
    percentual_ = percentual > 100 ? 100 : percentual;
    arquivo_ = arquivo;
    desenhar(arquivo);
}

void Progresso::desenhar(const std::string& arquivo)
{
    winsize janela{};
    int largura = 80;
    if (ioctl(STDERR_FILENO, TIOCGWINSZ, &janela) == 0 && janela.ws_col > 20)
        largura = janela.ws_col;
    char inicio[64];
    const int usados = std::snprintf(inicio, sizeof inicio, "%s %3d%% ", acao_, percentual_);
    // The end of a long path says more than its start.
    const size_t cabe = size_t(largura - usados - 1);
    // With 80 columns and the 16 bytes of "Conferindo  25% ", cabe is 63: a longer path becomes
    // the ellipsis and its last 62 bytes.
    const std::string nome = arquivo.size() > cabe ? "…" + arquivo.substr(arquivo.size() - cabe + 1) : arquivo;
    std::fprintf(stderr, "\r\033[K%s%s", inicio, nome.c_str());
    std::fflush(stderr);
}

bool Confirmar(const std::string& pergunta, Resposta resposta, bool& semTerminal)
{
    semTerminal = false;
    if (resposta == Resposta::Sim)
        return true;
    if (isatty(STDIN_FILENO) != 1) {
        semTerminal = true;
        return false;
    }
    std::fprintf(stderr, "%s [s/N] ", pergunta.c_str());
    std::fflush(stderr);
    char linha[64];
    if (!std::fgets(linha, sizeof linha, stdin)) {
        std::fputc('\n', stderr);
        semTerminal = true;
        return false;
    }
    return linha[0] == 's' || linha[0] == 'S' || linha[0] == 'y' || linha[0] == 'Y';
}

} // namespace terminal
