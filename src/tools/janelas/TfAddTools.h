#pragma once
// "Configurar Ferramentas": the list of the user's external tools, with their
// inclusion, change of program, exclusion and order. Shown modally.

#include <QDialog>

class QLineEdit;
class QListWidget;
class QPushButton;

class TfAddTools : public QDialog {
    Q_OBJECT
public:
    explicit TfAddTools(QWidget* pai = nullptr);
    ~TfAddTools() override;

    QListWidget* Lista() const { return lstFerramentas_; }
    /// True when the order of the list differs from the order of the slots (written when the window closes).
    bool OrdemAlterada() const { return ordemAlterada_; }

    void Novo();
    void Editar();
    void Excluir();
    void Cancelar();
    void Adicionar();
    void MoverParaCima();
    void MoverParaBaixo();
    /// "Seleciona pasta": the program chosen in a file dialog goes into the program field.
    void SelecionarPrograma();

    void done(int resultado) override;
    /// Opens the window only for whom may change the tools (PodeConfigurar); anyone else is told why and gets Rejected.
    int exec() override;
    /// Whether the signed-on user may change the external tools: anyone while security is off, only the supervisor
    /// while it is on (the tools run with his rights at every workstation). An unreadable marker counts as on.
    static bool PodeConfigurar();

private:
    void aoEscolherNaLista();
    void aoMudarPrograma(const QString& programa);
    void limparCampos();
    void atualizarBotoes();

    QListWidget* lstFerramentas_;
    QLineEdit* edtTitulo_;
    QLineEdit* edtPrograma_;
    QPushButton* btnParaCima_;
    QPushButton* btnParaBaixo_;
    QPushButton* btnNovo_;
    QPushButton* btnEditar_;
    QPushButton* btnExcluir_;
    QPushButton* btnCancelar_;
    QPushButton* btnAdicionar_;
    QPushButton* btnSair_;
    QPushButton* btnSelecionaPasta_;
    bool ordemAlterada_ = false;
};
