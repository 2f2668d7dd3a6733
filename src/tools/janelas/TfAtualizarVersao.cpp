#include "TfAtualizarVersao.h"

#include "Cores.h"
#include "Acessibilidade.h"
#include "AtualizacaoVersao.h"
#include "Dialogos.h"
#include "Global.h"

#include <QEventLoop>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>
#include <optional>


TfAtualizarVersao::TfAtualizarVersao(QWidget* pai) : TfFormPadrao(QStringLiteral("fAtualizarVersao"), pai)
{
    setWindowTitle(QStringLiteral("Atualizar Versão"));
    DefinirTopicoAjuda(730);
    // Shown modal over the main window: assistive technology presents it as the dialog it is.
    ExporComoDialogo(this);
    resize(420, 260);

    auto* produto = new QLabel(QStringLiteral("Medirix - Análise de Pontos de Função"), this);
    produto->setObjectName(QStringLiteral("lblProduto"));
    QFont f = produto->font();
    f.setBold(true);
    produto->setFont(f);

    const SitesAtualizacao sites = LerSitesAtualizacao(uGlobal.ArquivoIni);
    hosts_[0] = sites.site1;
    hosts_[1] = sites.site2;
    auto* grupo = new QGroupBox(QStringLiteral(" Selecione um site "), this);
    grupo->setObjectName(QStringLiteral("grpSites"));
    PintarFundo(grupo, uGlobal.CorDestaque2);
    auto* ls = new QVBoxLayout(grupo);
    for (int i = 0; i < 2; ++i) {
        rbSites_[i] = new QRadioButton(QStringLiteral("Site %1 - ").arg(i + 1) + hosts_[i], grupo);
        rbSites_[i]->setObjectName(QStringLiteral("rbSite%1").arg(i + 1));
        ls->addWidget(rbSites_[i]);
    }
    rbSites_[0]->setChecked(true);

    pbDownload_ = new QProgressBar(this);
    pbDownload_->setObjectName(QStringLiteral("pbDownload"));
    pbDownload_->setRange(0, 100);
    pbDownload_->setValue(0);
    pbDownload_->setVisible(false);
    pbDownload_->setAccessibleName(QStringLiteral("Progresso do download"));
    lblDownload_ = new QLabel(this);
    lblDownload_->setObjectName(QStringLiteral("lblDownload"));
    lblDownload_->setAccessibleName(QStringLiteral("Situação do download"));
    lblDownload_->setWordWrap(true);
    lblDownload_->setVisible(false);

    btnAtualizar_ = new QPushButton(QStringLiteral("Atualizar"), this);
    btnAtualizar_->setObjectName(QStringLiteral("btnAtualizar"));
    btnAtualizar_->setDefault(true);
    btnSair_ = new QPushButton(QStringLiteral("Sair"), this);
    btnSair_->setObjectName(QStringLiteral("btnSair"));
    connect(btnAtualizar_, &QPushButton::clicked, this, &TfAtualizarVersao::Atualizar);
    connect(btnSair_, &QPushButton::clicked, this, [this] { Fechar(); });

    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(btnAtualizar_);
    botoes->addWidget(btnSair_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(produto);
    layout->addWidget(grupo);
    layout->addWidget(pbDownload_);
    layout->addWidget(lblDownload_);
    layout->addStretch();
    layout->addLayout(botoes);
}

TfAtualizarVersao::~TfAtualizarVersao() = default;

template <class F>
auto TfAtualizarVersao::emSegundoPlano(F trabalho) -> decltype(trabalho())
{
    std::optional<decltype(trabalho())> resultado;
    QEventLoop espera;
    // The lambda holds references to this frame, which is why the function may not return before
    // the thread has ended.
    QThread* t = QThread::create([&] { resultado = trabalho(); });
    // The signal comes from the worker and the loop belongs to this thread, so quit is queued:
    // work that ends before exec starts still stops the loop.
    connect(t, &QThread::finished, &espera, &QEventLoop::quit);
    t->start();
    espera.exec();
    // finished is emitted while the thread is still winding down; it must have ended before it is
    // deleted.
    t->wait();
    delete t;
    return std::move(*resultado);
}

void TfAtualizarVersao::mostrarProgresso(int porcentagem)
{
    if (porcentagem < 0)
        return;
    pbDownload_->setValue(qMin(porcentagem, 100));
    if (porcentagem >= 100)
        MostrarSituacao(lblDownload_, LinhaDownloadConcluido(uGlobal.PastaTemp));
}

void TfAtualizarVersao::Atualizar()
{
    if (emAndamento_)
        return;
    const QString host = rbSites_[1]->isChecked() ? hosts_[1] : hosts_[0];
    const QString pastaTemp = uGlobal.PastaTemp;
    emAndamento_ = true;
    cancelado_ = false;
    btnAtualizar_->setEnabled(false);
    auto terminar = [this] {
        emAndamento_ = false;
        btnAtualizar_->setEnabled(true);
        if (fecharAoTerminar_)
            QTimer::singleShot(0, this, [this] { Fechar(); });
    };

    QString causa;
    const std::optional<VersaoOferecida> oferecida
        = emSegundoPlano([&] { return ConsultarVersao(host, pastaTemp, &cancelado_, &causa); });
    if (fecharAoTerminar_) {
        terminar();
        return;
    }
    if (!oferecida) {
        MensagemErro(causa.isEmpty() ? MensagensAtualizacao::SemConexao
                                     : MensagensAtualizacao::SemConexao + QLatin1Char('\n') + causa,
                     this);
        terminar();
        return;
    }
    if (!Confirmar(PerguntaAtualizacao(*oferecida, uGlobal.VersaoArquivo, uGlobal.VersaoProduto),
                   QStringLiteral("Yes"), this)) {
        terminar();
        return;
    }

    pbDownload_->setValue(0);
    pbDownload_->setVisible(true);
    MostrarSituacao(lblDownload_, MensagensAtualizacao::EmAndamento);
    lblDownload_->setVisible(true);
    QPointer<TfAtualizarVersao> janela(this);
    auto progresso = [janela](qint64 recebidos, qint64 declarado, bool chunked) {
        const int p = PorcentagemDownload(recebidos, declarado, chunked);
        if (p >= 0)
            QMetaObject::invokeMethod(
                janela.data(), [janela, p] { if (janela) janela->mostrarProgresso(p); }, Qt::QueuedConnection);
        return true;
    };
    const ResultadoPacote r = emSegundoPlano([&] { return BaixarPacote(host, pastaTemp, progresso, &cancelado_); });
    if (!r.erroHttp.isEmpty() && !fecharAoTerminar_)
        MensagemErro(r.erroHttp, this);
    // Saved: the line says where, also for a package without a length, whose bar never reached 100.
    MostrarSituacao(lblDownload_, r.salvo ? LinhaDownloadConcluido(uGlobal.PastaTemp) : MensagensAtualizacao::SemDownload);
    terminar();
}

bool TfAtualizarVersao::PodeFechar()
{
    // A transfer in progress is stopped first; the window closes when it has ended.
    if (emAndamento_) {
        cancelado_ = true;
        fecharAoTerminar_ = true;
        // Refuses this request only: terminar calls Fechar again with emAndamento_ false, and the
        // answer is then true.
        return false;
    }
    return true;
}
