#pragma once
// The self-extractor's window: lists the archive appended to the program file and extracts
// all or the selected files, to their original folders or to one chosen folder.

#include "TbsBackupRestauracao.h"

#include <QFile>
#include <QMainWindow>

#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTreeWidget;

class TfAutoExtrator : public QMainWindow {
    Q_OBJECT
public:
    /// `programa` is the program file that carries the archive (normally the running program).
    explicit TfAutoExtrator(const QString& programa, QWidget* pai = nullptr);
    ~TfAutoExtrator() override;

    /// Shows a message to the user; a message box unless replaced.
    std::function<void(const QString& mensagem)> ExibirMensagem;

protected:
    void showEvent(QShowEvent* evento) override;
    void closeEvent(QCloseEvent* evento) override;

private:
    void criarLayout();
    QWidget* criarOpcoes();
    void ligarComponente();
    void carregar();
    void atualizarSelecao();
    void escolherPasta();
    void procurarPasta();
    void extrair();
    void terminarEspera();

    QString m_programa;
    QFile m_fluxo;
    qint64 m_deslocamento = 0;
    TbsBackupRestauracao m_componente{VarianteLeitor::Extrator};
    bool m_carregado = false;
    bool m_emEspera = false;
    bool m_fecharAoTerminar = false;

    QPushButton* btnMarcarTodos = nullptr;
    QPushButton* btnDesmarcarTodos = nullptr;
    QPushButton* btnExtrair = nullptr;
    QPushButton* btnSair = nullptr;
    QTreeWidget* lvArquivos = nullptr;
    QRadioButton* rbPastaOriginal = nullptr;
    QRadioButton* rbPastaIndicada = nullptr;
    QLineEdit* edPasta = nullptr;
    QPushButton* btnPasta = nullptr;
    QComboBox* cbRegra = nullptr;
    QProgressBar* pbProgresso = nullptr;
    QLabel* lblSelecao = nullptr;
    QLabel* lblTotais = nullptr;
    QLabel* lblResultado = nullptr;
    QLabel* lblContagem = nullptr;
};
