#pragma once
// The progress of an archive run in a backup window: the bar, the wait cursor, the running mark and the
// component's events that keep the window answering (its cancel button included) while the run lasts.

#include <QString>
#include <functional>

class QProgressBar;
class QWidget;
class TbsBackup;

class AndamentoBackup {
public:
    /// Wires `componente` to `janela`: pending events after every chunk, its messages in boxes over the window,
    /// the percentage on the bar and then, when given, `aoProgredir` with the file and the percentage.
    AndamentoBackup(TbsBackup& componente, QWidget* janela,
                    std::function<void(const QString& arquivo, int percentual)> aoProgredir = {});
    AndamentoBackup(const AndamentoBackup&) = delete;
    AndamentoBackup& operator=(const AndamentoBackup&) = delete;

    /// The bar, hidden but while a run lasts; the window places it.
    QProgressBar* Barra() const { return barra_; }
    bool EmAndamento() const { return emAndamento_; }
    /// A run starts: the mark set, the wait cursor on, the bar at zero and shown.
    void Iniciar();
    /// The run ended: the bar hidden, the cursor back, the mark cleared.
    void Encerrar();
    /// Asks the running archive to stop after its current chunk.
    void Cancelar();

private:
    TbsBackup& componente_;
    QProgressBar* barra_;
    bool emAndamento_ = false;
};
