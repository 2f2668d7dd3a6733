/*
 * Lets the user browse a settings file by section and key and change one value at a time. The
 * first show loads the file into the section list; choosing a section fills the key list, and
 * choosing a key line splits it into the key and value fields. These steps are chained by the
 * lists' current-row signals, so selecting a row from code refreshes the fields just as a click
 * does. Saving takes its section and key from those fields, then lists the section again to show
 * the result.
 */
#include "TfConfig.h"

#include "ArquivoConfiguracao.h"
#include "Dialogos.h"
#include "Global.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

TfConfig::TfConfig(QWidget* pai)
    : TfFormPadrao(QStringLiteral("fConfig"), pai), arquivo_(std::make_unique<ArquivoConfiguracao>(uGlobal.ArquivoIni))
{
    setWindowTitle(QStringLiteral("Arquivo de Configuração"));
    DefinirTopicoAjuda(345);

    lblArquivo_ = new QLabel(arquivo_->arquivo(), this);
    lblArquivo_->setObjectName(QStringLiteral("lblArquivo"));
    lblArquivo_->setTextInteractionFlags(Qt::TextSelectableByMouse);

    lstSecoes_ = new QListWidget(this);
    lstSecoes_->setObjectName(QStringLiteral("lstSecoes"));
    lstSecoes_->setAccessibleName(QStringLiteral("Seções"));
    lstChaves_ = new QListWidget(this);
    lstChaves_->setObjectName(QStringLiteral("lstChaves"));
    lstChaves_->setAccessibleName(QStringLiteral("Chaves"));

    edtSecao_ = new QLineEdit(this);
    edtSecao_->setObjectName(QStringLiteral("edtSecao"));
    // Read-only, like the key field: saving uses both texts to find the entry, so they have to
    // follow the list selection.
    edtSecao_->setReadOnly(true);
    edtChave_ = new QLineEdit(this);
    edtChave_->setObjectName(QStringLiteral("edtChave"));
    edtChave_->setReadOnly(true);
    edtValor_ = new QLineEdit(this);
    edtValor_->setObjectName(QStringLiteral("edtValor"));

    auto* salvar = new QPushButton(QStringLiteral("Salvar"), this);
    salvar->setObjectName(QStringLiteral("btnSalvar"));
    auto* sair = new QPushButton(QStringLiteral("Sair"), this);
    sair->setObjectName(QStringLiteral("btnSair"));
    connect(salvar, &QPushButton::clicked, this, &TfConfig::Salvar);
    connect(sair, &QPushButton::clicked, this, [this] { Fechar(); });

    auto* listas = new QGridLayout;
    listas->addWidget(new QLabel(QStringLiteral("Seções"), this), 0, 0);
    listas->addWidget(new QLabel(QStringLiteral("Chaves"), this), 0, 1);
    listas->addWidget(lstSecoes_, 1, 0);
    listas->addWidget(lstChaves_, 1, 1);
    listas->setColumnStretch(0, 1);
    listas->setColumnStretch(1, 2);

    auto* campos = new QFormLayout;
    campos->addRow(QStringLiteral("Seção corrente"), edtSecao_);
    campos->addRow(QStringLiteral("Chave corrente"), edtChave_);
    campos->addRow(QStringLiteral("Valor atual"), edtValor_);

    auto* botoes = new QHBoxLayout;
    botoes->addStretch(1);
    botoes->addWidget(salvar);
    botoes->addWidget(sair);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblArquivo_);
    layout->addLayout(listas, 1);
    layout->addLayout(campos);
    layout->addLayout(botoes);

    connect(lstSecoes_, &QListWidget::currentTextChanged, this, &TfConfig::mostrarSecao);
    connect(lstChaves_, &QListWidget::currentTextChanged, this, &TfConfig::mostrarLinha);
}

// Defined where ArquivoConfiguracao is a complete type, which the unique_ptr needs in order to
// delete it.
TfConfig::~TfConfig() = default;

void TfConfig::showEvent(QShowEvent* e)
{
    TfFormPadrao::showEvent(e);
    // Show events repeat whenever the window is hidden and shown again; loading each time would
    // drop the selection and any value typed but not saved.
    if (!carregado_) {
        carregado_ = true;
        Carregar();
    }
}

void TfConfig::Carregar()
{
    lstSecoes_->clear();
    lstChaves_->clear();
    edtSecao_->clear();
    edtChave_->clear();
    edtValor_->clear();
    // The lists and fields are already empty here, so a failed read leaves no entries from an
    // earlier load on display.
    if (!arquivo_->carregar()) {
        MensagemErro(QStringLiteral("Erro na leitura do arquivo"), this);
        return;
    }
    lstSecoes_->addItems(arquivo_->secoes());
}

void TfConfig::mostrarSecao(const QString& secao)
{
    // Has to come before any call to mostrarLinha, which reads this field to decide whether the
    // key is protected.
    edtSecao_->setText(secao);
    lstChaves_->clear(); // empties the key fields through mostrarLinha
    // Clearing a list without a current row emits no signal, so the fields are reset directly as
    // well.
    mostrarLinha(QString());
    if (secao.isEmpty())
        return;
    lstChaves_->addItems(arquivo_->linhas(secao));
    // Making the first row current fires mostrarLinha; a section without lines keeps the fields
    // empty.
    if (lstChaves_->count() > 0)
        lstChaves_->setCurrentRow(0);
}

void TfConfig::mostrarLinha(const QString& linha)
{
    const auto [chave, valor] = ArquivoConfiguracao::DividirLinha(linha);
    edtChave_->setText(chave);
    edtValor_->setText(valor);
    // A secret of the installation is shown masked and cannot be typed over.
    edtValor_->setReadOnly(ArquivoConfiguracao::ChaveProtegida(edtSecao_->text(), chave));
}

void TfConfig::Salvar()
{
    // Copies are taken because listing the section again overwrites both fields, and the key is
    // still needed to find its row.
    const QString secao = edtSecao_->text();
    const QString chave = edtChave_->text();
    // Every outcome except Gravada returns early, leaving the typed value in the field.
    switch (arquivo_->gravar(secao, chave, edtValor_->text())) {
    case GravacaoConfiguracao::Ignorada:
        return;
    case GravacaoConfiguracao::Protegida:
        MensagemAviso(QStringLiteral("A senha do supervisor não pode ser alterada aqui."), this);
        return;
    case GravacaoConfiguracao::Inexistente:
        MensagemAviso(QStringLiteral("A chave %1 não existe na seção %2; novas chaves não são criadas aqui.")
                          .arg(chave, secao),
                      this);
        return;
    case GravacaoConfiguracao::Falha:
        MensagemErro(QStringLiteral("Erro na gravação do arquivo"), this);
        return;
    case GravacaoConfiguracao::Gravada:
        break;
    }
    // The section again, on the key just saved.
    mostrarSecao(secao);
    // Row 0 is current after the relisting. If the saved key is at row 2, the loop moves there and
    // mostrarLinha shows its value. Case is ignored, and the first match wins.
    for (int i = 0; i < lstChaves_->count(); ++i)
        if (ArquivoConfiguracao::DividirLinha(lstChaves_->item(i)->text()).first.compare(chave, Qt::CaseInsensitive) == 0) {
            lstChaves_->setCurrentRow(i);
            break;
        }
}
