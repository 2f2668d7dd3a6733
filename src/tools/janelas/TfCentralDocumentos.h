#pragma once
// "Central de Documentos": lists the documents folder, opens and discards
// documents, picks some of them and mails them as attachments of one message
// from a mail-client account or one of the alternative accounts. The sending
// runs on a worker thread; the window stays responsive and can cancel it.

#include "ContasEmail.h"
#include "TfFormPadrao.h"

#include <QStringList>
#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class CancelamentoEnvio;

class TfCentralDocumentos : public TfFormPadrao {
    Q_OBJECT
public:
    explicit TfCentralDocumentos(QWidget* pai = nullptr);
    ~TfCentralDocumentos() override;

    /// Opens a file with its associated program; true when it could.
    using AbridorArquivo = std::function<bool(const QString& caminho)>;
    /// Replaces how documents are opened (the desktop's associated program by default).
    void DefinirAbridor(AbridorArquivo abridor) { abridor_ = std::move(abridor); }
    /// A PEM file of certificates to trust for the mail server instead of the system's store.
    void DefinirArquivoCA(const QString& arquivo) { arquivoCA_ = arquivo; }

    /// Loads the alternative accounts and fills "E-mail de origem" for the mode in "Carregar".
    void CarregarModoConta();
    /// Lists the documents matching the filter text.
    void Filtrar(const QString& filtro);
    /// "Atualizar lista de documentos": every file, whatever the filter.
    void AtualizarLista();
    /// "Selecionar todos" / "Desmarcar todos".
    void AlternarSelecao();
    /// ">": adds the selected documents, skipping names already there.
    void IncluirSelecionados();
    /// ">>": all listed documents replace the picked ones.
    void IncluirTodos();
    /// "[*]": empties the picked documents.
    void LimparSelecionados();
    /// "[x]": removes the picked documents that are selected.
    void RemoverSelecionados();
    /// Opens each selected document.
    void AbrirSelecionados();
    /// Asks, then moves the selected documents to the trash and lists again.
    void EnviarSelecionadosLixeira();
    /// Checks the fields and the account and starts the sending.
    void Enviar();
    /// Stops a sending in progress at once, whatever the server does.
    void CancelarEnvio();
    bool EmEnvio() const { return cancelamento_ != nullptr; }
    /// Shows page "E-mails alternativos", where the sending accounts are made.
    void IrParaContas();
    /// Page "E-mails alternativos" shown again from the settings file.
    void MostrarContasAlternativas();
    /// "Aplicar": writes the complete rows and reloads the account mode.
    void AplicarContasAlternativas();

    QComboBox* Origem() const { return cbOrigem_; }
    QLineEdit* Senha() const { return edtSenha_; }
    QCheckBox* Alternativos() const { return chkAlternativos_; }
    QCheckBox* Autenticacao() const { return chkAutenticacao_; }
    QRadioButton* Prioridade(int i) const { return rbPrioridade_[i]; }
    QTabWidget* Paginas() const { return paginas_; }
    QListWidget* Documentos() const { return lstDocumentos_; }
    QListWidget* Selecionados() const { return lstSelecionados_; }
    QComboBox* Filtro() const { return cbFiltro_; }
    QPushButton* BotaoSelecionar() const { return btnSelecionar_; }
    QLabel* Lixeira() const { return lblLixeira_; }
    QLineEdit* Assunto() const { return edtAssunto_; }
    QLineEdit* Destinatario() const { return edtDestinatario_; }
    QLineEdit* Copia() const { return edtCopia_; }
    QPlainTextEdit* Texto() const { return mmoTexto_; }
    QPushButton* BotaoEnviar() const { return btnEnviar_; }
    QPushButton* BotaoCancelar() const { return btnCancelar_; }
    QLabel* Status() const { return lblStatus_; }
    QLineEdit* Servidor(int linha) const { return edtServidor_[linha]; }
    QLineEdit* Conta(int linha) const { return edtConta_[linha]; }
    QLineEdit* Porta(int linha) const { return edtPorta_[linha]; }
    QComboBox* AutenticacaoConta(int linha) const { return cbAutenticacao_[linha]; }

signals:
    /// Every text the status line shows during a sending.
    void statusEnvio(const QString& texto);
    /// A sending ended (sent or not).
    void envioConcluido(bool enviado);

protected:
    void showEvent(QShowEvent* e) override;
    bool PodeFechar() override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    QWidget* criarPaginaArquivos();
    QWidget* criarPaginaMensagem();
    QWidget* criarPaginaAlternativos();
    void escolherOrigem(int indice);
    void preencherLinhas(const ContasAlternativas& contas);
    void mostrarStatus(const QString& texto);
    void terminarEnvio(const std::shared_ptr<CancelamentoEnvio>& envio, bool enviado);
    QStringList nomesSelecionados() const;
    /// The names in the list of chosen documents, the attachments of the message.
    QStringList documentosEscolhidos() const;
    void listar(const QString& filtro);

    QComboBox* cbOrigem_;
    QLineEdit* edtSenha_;
    QCheckBox* chkAlternativos_;
    QCheckBox* chkAutenticacao_;
    QRadioButton* rbPrioridade_[3];
    QTabWidget* paginas_;
    QListWidget* lstDocumentos_;
    QListWidget* lstSelecionados_;
    QComboBox* cbFiltro_;
    QPushButton* btnSelecionar_;
    QLabel* lblLixeira_;
    QLineEdit* edtAssunto_;
    QLineEdit* edtDestinatario_;
    QLineEdit* edtCopia_;
    QPlainTextEdit* mmoTexto_;
    QPushButton* btnEnviar_;
    QPushButton* btnCancelar_;
    QLabel* lblStatus_;
    QLineEdit* edtServidor_[NumeroContasAlternativas];
    QLineEdit* edtConta_[NumeroContasAlternativas];
    QLineEdit* edtPorta_[NumeroContasAlternativas];
    QComboBox* cbAutenticacao_[NumeroContasAlternativas];

    QList<ContaCliente> contasCliente_;
    ContaEnvio contaCliente_; ///< settings of the chosen mail-client account
    AbridorArquivo abridor_;
    QString arquivoCA_;
    /// The sending in progress (null when none). Its worker thread ends by itself; nothing ever waits for it.
    std::shared_ptr<CancelamentoEnvio> cancelamento_;
};
