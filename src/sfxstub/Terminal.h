#pragma once
// The terminal side of the self-extractor: the progress line (only on a terminal) and the questions.

#include <cstdint>
#include <string>

namespace terminal {

/// One progress line on the standard error output, rewritten in place; silent when that is not a terminal.
class Progresso {
public:
    /// `acao` is the word before the percent ("Conferindo", "Extraindo"); `total` the bytes the run expects.
    Progresso(const char* acao, int64_t total);
    /// Clears the line.
    ~Progresso();
    Progresso(const Progresso&) = delete;
    Progresso& operator=(const Progresso&) = delete;

    /// Counts bytes of the file being processed and redraws when the percent or the file changed.
    void avancar(const std::string& arquivo, int64_t bytes);

private:
    void desenhar(const std::string& arquivo);
    bool ativo_;
    const char* acao_;
    int64_t total_;
    int64_t feito_ = 0;
    int percentual_ = -1;
    std::string arquivo_;
};

/// How a question is answered: on the terminal, or by the command line's --yes.
enum class Resposta { Perguntar, Sim };

/// Asks a yes/no question on the terminal (default no). Without a terminal, or at the end of the input, the
/// answer is no and `semTerminal` says so.
bool Confirmar(const std::string& pergunta, Resposta resposta, bool& semTerminal);

} // namespace terminal
