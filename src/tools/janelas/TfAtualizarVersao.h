#pragma once
// "Atualizar Versão": asks the chosen update site which version is current
// and, when the user wants it, downloads the installation package into the
// temporary folder. Transfers run on a worker thread while the window waits.

#include "TfFormPadrao.h"

#include <atomic>

class QLabel;
class QProgressBar;
class QPushButton;
class QRadioButton;

class TfAtualizarVersao : public TfFormPadrao {
    Q_OBJECT
public:
    explicit TfAtualizarVersao(QWidget* pai = nullptr);
    ~TfAtualizarVersao() override;

    /// "Atualizar" with the chosen site.
    void Atualizar();
    bool EmAndamento() const { return emAndamento_; }

    QRadioButton* Site(int i) const { return rbSites_[i]; }
    QProgressBar* Barra() const { return pbDownload_; }
    QLabel* Linha() const { return lblDownload_; }
    QPushButton* BotaoAtualizar() const { return btnAtualizar_; }
    QPushButton* BotaoSair() const { return btnSair_; }

protected:
    bool PodeFechar() override;

private:
    /// Runs the work on a worker thread and waits for it with the window responsive.
    template <class F>
    auto emSegundoPlano(F trabalho) -> decltype(trabalho());
    void mostrarProgresso(int porcentagem);

    QString hosts_[2];
    QRadioButton* rbSites_[2];
    QProgressBar* pbDownload_;
    QLabel* lblDownload_;
    QPushButton* btnAtualizar_;
    QPushButton* btnSair_;
    bool emAndamento_ = false;
    bool fecharAoTerminar_ = false;
    std::atomic_bool cancelado_{false};
};
