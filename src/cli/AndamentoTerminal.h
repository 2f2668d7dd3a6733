#pragma once
// The progress of long work on the command line: one line on the terminal, rewritten in place at most ten times a
// second and erased at the end; nothing at all when the error output is not a terminal.

#include <QElapsedTimer>
#include <QString>

class TbsBackupRestauracao;

class AndamentoTerminal {
public:
    /// `tarefa` opens the line ("Importando"); the output is the error output.
    explicit AndamentoTerminal(const QString& tarefa);
    ~AndamentoTerminal();
    AndamentoTerminal(const AndamentoTerminal&) = delete;
    AndamentoTerminal& operator=(const AndamentoTerminal&) = delete;

    bool ativo() const { return ativo_; }
    /// Rows done: "Importando: 12.345 linhas".
    void linhas(qint64 feitas);
    /// Bytes done of a total (0 when unknown): "Restaurando: 12,5 MB de 300,0 MB (4%)".
    void bytes(qint64 feitos, qint64 total);
    /// Erases the line.
    void terminar();

private:
    void mostrar(const QString& texto);

    QString tarefa_;
    bool ativo_;
    bool mostrado_ = false;
    int largura_ = 0;
    QElapsedTimer relogio_;
};

/// Shows the bytes an archive run has done on `andamento`'s line after every chunk, and erases the line before
/// each message of the run; nothing when `andamento` is not on a terminal.
void MostrarAndamento(TbsBackupRestauracao& componente, AndamentoTerminal& andamento);
