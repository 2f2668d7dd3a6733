// The sending of TfCentralDocumentos: the checks of the message's fields and account, and the mail sent on a
// worker thread that the window follows and can cancel.

#include "TfCentralDocumentos.h"

#include "Acessibilidade.h"

#include "Dialogos.h"
#include "DocumentosPasta.h"
#include "EnvioEmail.h"
#include "Global.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QThread>

void TfCentralDocumentos::mostrarStatus(const QString& texto)
{
    MostrarSituacao(lblStatus_, texto);
    emit statusEnvio(texto);
}

void TfCentralDocumentos::Enviar()
{
    if (cancelamento_)
        return;
    lblStatus_->clear();
    const auto falha = VerificarCampos(cbOrigem_->currentText(), edtSenha_->text(), edtDestinatario_->text());
    if ((!falha || falha->campo == CampoEnvio::Destinatario) && edtAssunto_->text().trimmed().isEmpty())
        edtAssunto_->setText(AssuntoPadrao);
    auto recusar = [this](const FalhaEnvio& f) {
        MensagemAviso(f.mensagem, this);
        QWidget* campo = f.campo == CampoEnvio::Origem ? static_cast<QWidget*>(cbOrigem_)
            : f.campo == CampoEnvio::Senha             ? static_cast<QWidget*>(edtSenha_)
                                                       : static_cast<QWidget*>(edtDestinatario_);
        if (f.campo == CampoEnvio::Destinatario)
            paginas_->setCurrentIndex(1);
        // No account to choose from: the page where accounts are made.
        if (f.campo == CampoEnvio::Origem && cbOrigem_->count() == 0) {
            IrParaContas();
            return;
        }
        campo->setFocus();
    };
    if (falha) {
        recusar(*falha);
        return;
    }

    ContaEnvio conta;
    if (chkAlternativos_->isChecked()) {
        conta = ContaDeEntradaAlternativa(cbOrigem_->currentText());
    } else {
        conta = contaCliente_;
        conta.enderecoRemetente = cbOrigem_->currentText();
    }
    if (const auto f = VerificarConta(conta)) {
        recusar(*f);
        return;
    }
    CompletarConta(conta);

    MensagemEmail m;
    m.servidor = conta.servidor;
    m.porta = conta.porta.trimmed().toInt();
    m.usuario = conta.usuario;
    m.senha = edtSenha_->text();
    m.enderecoRemetente = conta.enderecoRemetente;
    m.nomeRemetente = conta.nomeRemetente;
    m.destinatarios = edtDestinatario_->text();
    m.copias = edtCopia_->text();
    m.assunto = edtAssunto_->text();
    m.texto = mmoTexto_->toPlainText();
    m.anexos = CaminhosDocumentos(uGlobal.PastaDocumentos, documentosEscolhidos());
    m.prioridade = rbPrioridade_[0]->isChecked() ? PrioridadeEmail::Alta
        : rbPrioridade_[2]->isChecked()          ? PrioridadeEmail::Baixa
                                                 : PrioridadeEmail::Normal;
    // The box shows the chosen account's flag and may be changed for this sending: what it shows is what is done.
    m.autenticacao = chkAutenticacao_->isChecked();
    m.arquivoCA = arquivoCA_;

    btnEnviar_->setEnabled(false);
    btnCancelar_->setEnabled(true);
    auto cancelamento = std::make_shared<CancelamentoEnvio>();
    cancelamento_ = cancelamento;
    // The worker holds the message and the cancel, never the window: the window may close while it runs. What it
    // reports goes through the application object, and reaches the window only while it exists.
    QPointer<TfCentralDocumentos> janela(this);
    QThread* trabalho = QThread::create([janela, cancelamento, m = std::move(m)]() mutable {
        auto status = [janela](const QString& texto) {
            QMetaObject::invokeMethod(
                QCoreApplication::instance(), [janela, texto] { if (janela) janela->mostrarStatus(texto); }, Qt::QueuedConnection);
        };
        const bool enviado = EnviarEmail(m, status, cancelamento.get()).enviado;
        m.senha.fill(QLatin1Char('\0'));
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [janela, cancelamento, enviado] { if (janela) janela->terminarEnvio(cancelamento, enviado); },
            Qt::QueuedConnection);
    });
    connect(trabalho, &QThread::finished, trabalho, &QObject::deleteLater);
    trabalho->start();
}

void TfCentralDocumentos::terminarEnvio(const std::shared_ptr<CancelamentoEnvio>& envio, bool enviado)
{
    if (envio != cancelamento_)
        return;
    cancelamento_.reset();
    btnEnviar_->setEnabled(true);
    btnCancelar_->setEnabled(false);
    emit envioConcluido(enviado);
}

void TfCentralDocumentos::CancelarEnvio()
{
    if (cancelamento_)
        cancelamento_->cancelar();
}
