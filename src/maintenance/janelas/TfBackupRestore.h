#pragma once
// "Backup / Restore (Simplificada)": the whole database folder into one dated archive, and a chosen
// archive straight back into the database folder. The work is done by ServicoBackup.

#include "AndamentoBackup.h"
#include "BackupBase.h"
#include "TfFormPadrao.h"

#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class TfdmApf;

class TfBackupRestore : public TfFormPadrao {
    Q_OBJECT
public:
    explicit TfBackupRestore(TfdmApf& dm, QWidget* pai = nullptr);

    /// Runs after a restore that changed a table's layout (the main window shows the index rebuild).
    std::function<void()> AoReestruturar;

    /// The backup folder of the window, with a trailing separator.
    const QString& PastaBackup() const { return pastaBackup_; }
    /// "Gravar": the backup of the database folder.
    void Gravar();
    /// "Recuperar": the restore of the selected title.
    void Recuperar();
    /// "Eliminar título": the selected archive to the trash, after the question.
    void EliminarTitulo();
    /// Makes `pasta` the backup folder (what the folder commands do with the chosen folder).
    void DefinirPastaBackup(const QString& pasta);

protected:
    void showEvent(QShowEvent* e) override;
    bool PodeFechar() override;

private:
    void criarLayout();
    void preparar();
    void preencherTitulos();
    void escolherTitulo();
    void abrirAutoExtrator();
    void selecionarTitulo(bool preencher);
    void iniciarAndamento();
    void encerrarAndamento();

    TfdmApf& dm_;
    ServicoBackup servico_;
    AndamentoBackup andamento_;
    QString pastaBackup_;

    QLineEdit* edtOrigem_;
    QLineEdit* edtTitulo_;
    QLineEdit* edtDestino_;
    QCheckBox* chkAutoExtrator_;
    QPushButton* btnGravar_;
    QLabel* lblBase_;
    QListWidget* lstTitulos_;
    QLineEdit* edtTituloSelecionado_;
    QLineEdit* edtDestinoRestore_;
    QPushButton* btnRecuperar_;
    QPushButton* btnSelecionarTitulo_;
    QPushButton* btnEliminarTitulo_;
    QPushButton* btnCancelar_;
};
