#pragma once
// "Backup / Restore (Avançada)": a list of files and wildcards written into an archive (or a self-extracting
// program) at a chosen level, and the archives of a folder listed and restored, all or some of their files, to
// their original folders or to one chosen folder. The work is done by ServicoBackup.

#include "AndamentoBackup.h"
#include "BackupBase.h"
#include "TfFormPadrao.h"

#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QToolButton;
class QTreeWidget;
class TfdmApf;

class Tf2QXBackup : public TfFormPadrao {
    Q_OBJECT
public:
    explicit Tf2QXBackup(TfdmApf& dm, QWidget* pai = nullptr);

    /// Runs after a restore that changed a table's layout (the main window shows the index rebuild).
    std::function<void()> AoReestruturar;

    /// The lines of "Lista de Arquivos".
    QStringList ListaArquivos() const;
    /// "Lista padrão": default title, folders and the database folder's files.
    void ListaPadrao();
    /// Adds one line (a path or a wildcard specification) unless it is listed already.
    void AdicionarLinha(const QString& linha);
    /// "&Iniciar Backup".
    void IniciarBackup();
    /// Makes `pasta` the folder of the archives and lists them.
    void DefinirLocalArquivos(const QString& pasta);
    /// Chooses an archive of the list by name, as a click does.
    void EscolherArquivo(const QString& nome);
    /// "&Recuperar Backup" (to the alternative folder when `pasta` is not empty, otherwise to the original ones).
    void RecuperarBackup();
    /// Chooses "Pasta indicada abaixo" with the given folder.
    void DefinirPastaAlternativa(const QString& pasta);

protected:
    void showEvent(QShowEvent* e) override;
    bool PodeFechar() override;

private:
    static QPushButton* Botao(const QString& texto, const QString& nome);
    static QToolButton* BotaoPasta(const QString& nome);
    void criarLayout();
    QWidget* criarPaginaBackup();
    QWidget* criarPaginaRestauracao();
    void moverSelecionado(int passo);
    void limparSelecionados();
    void adicionarArquivos();
    void preencherArquivos();
    void clicarArquivo();
    void listarConteudo();
    void atualizarSelecao();
    void opcaoDestinoMudou();
    void excluirArquivo();
    void alterarFonte();
    void aplicarFonte(const QFont& fonte, const QColor& cor);
    void lerFonte();
    void cancelar();
    void iniciarAndamento(bool backup);
    void encerrarAndamento();
    bool substituiBase(TZRestorePath caminhos) const;

    TfdmApf& dm_;
    ServicoBackup servico_;
    AndamentoBackup andamento_;
    bool fonteAlterada_ = false;
    int previstos_ = 0;

    QTabWidget* paginas_;
    QListWidget* lstArquivos_;
    QLineEdit* edtCuringas_;
    QLineEdit* edtNomeArquivo_;
    QLineEdit* edtDestino_;
    QCheckBox* chkAutoExtrator_;
    QRadioButton* rbNiveis_[4];
    QPushButton* btnIniciar_;
    QPushButton* btnCancelarBackup_;
    QLabel* lblBase_;
    QLineEdit* edtLocal_;
    QListWidget* lstBackups_;
    QLineEdit* edtArquivoBackup_;
    QLineEdit* edtConteudo_;
    QTreeWidget* grdConteudo_;
    QLabel* lblSelecao_;
    QRadioButton* rbPastaOriginal_;
    QRadioButton* rbPastaIndicada_;
    QRadioButton* rbPastaRelativa_;
    QLineEdit* edtPastaAlternativa_;
    QPushButton* btnPastaAlternativa_;
    QPushButton* btnRecuperar_;
    QPushButton* btnCancelarRestauracao_;
    QLabel* lblAndamento_;
};
