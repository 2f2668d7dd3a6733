#include "TfAddTools.h"

#include "Dialogos.h"
#include "FerramentasExternas.h"
#include "Global.h"
#include "LogFerramentas.h"
#include "ModuloDados.h"
#include "TabelasAcesso.h"

#include <QDir>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
QPushButton* botao(const QString& legenda, const char* nome, QWidget* pai)
{
    auto* b = new QPushButton(legenda, pai);
    b->setObjectName(QLatin1String(nome));
    // Buttons in a QDialog are auto-default unless told otherwise, and Enter typed in a field
    // would then press one of them.
    b->setAutoDefault(false);
    return b;
}

#ifdef Q_OS_WIN
const QString FiltroArquivos = QStringLiteral("Arquivos (*.*)");
#else
const QString FiltroArquivos = QStringLiteral("Arquivos (*)"); // programs here mostly have no extension
#endif
} // namespace

TfAddTools::TfAddTools(QWidget* pai) : QDialog(pai)
{
    setObjectName(QStringLiteral("fAddTools"));
    // The manual's topic that F1 opens while this dialog is shown.
    setProperty("topicoAjuda", 350);
    setWindowTitle(QStringLiteral("Configurar Ferramentas"));
    setModal(true);

    lstFerramentas_ = new QListWidget(this);
    lstFerramentas_->setObjectName(QStringLiteral("lstFerramentas"));
    lstFerramentas_->setAccessibleName(QStringLiteral("Ferramentas"));
    // Several entries can be selected at once, so Editar and Excluir each need a rule to settle on
    // one.
    lstFerramentas_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    lstFerramentas_->addItems(TitulosFerramentas());

    btnParaCima_ = botao(QStringLiteral("Move para cima"), "btnParaCima", this);
    btnParaBaixo_ = botao(QStringLiteral("Move para baixo"), "btnParaBaixo", this);
    btnNovo_ = botao(QStringLiteral("Novo"), "btnNovo", this);
    btnEditar_ = botao(QStringLiteral("Editar"), "btnEditar", this);
    btnExcluir_ = botao(QStringLiteral("Excluir"), "btnExcluir", this);
    btnCancelar_ = botao(QStringLiteral("Cancelar"), "btnCancelar", this);
    btnAdicionar_ = botao(QStringLiteral("Adicionar"), "btnAdicionar", this);
    btnSair_ = botao(QStringLiteral("Sai&r"), "btnSair", this);
    btnSelecionaPasta_ = botao(QStringLiteral("Seleciona pasta"), "btnSelecionaPasta", this);

    edtTitulo_ = new QLineEdit(this);
    edtTitulo_->setObjectName(QStringLiteral("edtTitulo"));
    edtPrograma_ = new QLineEdit(this);
    edtPrograma_->setObjectName(QStringLiteral("edtPrograma"));
    edtPrograma_->setAccessibleName(QStringLiteral("Programa"));

    auto* ordem = new QVBoxLayout;
    ordem->addWidget(btnParaCima_);
    ordem->addWidget(btnParaBaixo_);
    ordem->addStretch(1);
    auto* listas = new QHBoxLayout;
    listas->addWidget(lstFerramentas_, 1);
    listas->addLayout(ordem);

    auto* programa = new QHBoxLayout;
    programa->addWidget(edtPrograma_, 1);
    programa->addWidget(btnSelecionaPasta_);
    auto* campos = new QFormLayout;
    campos->addRow(QStringLiteral("&Título"), edtTitulo_);
    // A row of a layout gets a label without a buddy, which shows "&" as it is: this one is made with its buddy.
    auto* rotuloPrograma = new QLabel(QStringLiteral("&Programa"), this);
    rotuloPrograma->setObjectName(QStringLiteral("lblPrograma"));
    rotuloPrograma->setBuddy(edtPrograma_);
    campos->addRow(rotuloPrograma, programa);

    auto* botoes = new QHBoxLayout;
    for (QPushButton* b : {btnNovo_, btnEditar_, btnExcluir_, btnCancelar_, btnAdicionar_})
        botoes->addWidget(b);
    botoes->addStretch(1);
    botoes->addWidget(btnSair_);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(listas, 1);
    layout->addLayout(campos);
    layout->addLayout(botoes);
    resize(520, 380);

    connect(lstFerramentas_, &QListWidget::itemSelectionChanged, this, &TfAddTools::aoEscolherNaLista);
    // A click on the entry that is already selected changes no selection, but it must still end an
    // edit in progress; hence this second connection.
    connect(lstFerramentas_, &QListWidget::clicked, this, &TfAddTools::aoEscolherNaLista);
    // textChanged is also emitted by setText and clear, so code that fills the fields runs these
    // slots too, and the order of its statements matters.
    connect(edtPrograma_, &QLineEdit::textChanged, this, &TfAddTools::aoMudarPrograma);
    connect(edtTitulo_, &QLineEdit::textChanged, this, &TfAddTools::atualizarBotoes);
    connect(btnNovo_, &QPushButton::clicked, this, &TfAddTools::Novo);
    connect(btnEditar_, &QPushButton::clicked, this, &TfAddTools::Editar);
    connect(btnExcluir_, &QPushButton::clicked, this, &TfAddTools::Excluir);
    connect(btnCancelar_, &QPushButton::clicked, this, &TfAddTools::Cancelar);
    connect(btnAdicionar_, &QPushButton::clicked, this, &TfAddTools::Adicionar);
    connect(btnParaCima_, &QPushButton::clicked, this, &TfAddTools::MoverParaCima);
    connect(btnParaBaixo_, &QPushButton::clicked, this, &TfAddTools::MoverParaBaixo);
    connect(btnSelecionaPasta_, &QPushButton::clicked, this, &TfAddTools::SelecionarPrograma);
    connect(btnSair_, &QPushButton::clicked, this, &QDialog::accept);

    // Sets the first enabled states, and therefore runs after the widgets it touches have been
    // made.
    limparCampos();
}

TfAddTools::~TfAddTools()
{
    // The children go after this (in ~QWidget), the list's model emptying as it goes: what they send while going
    // must not reach this dialog.
    for (QObject* filho : findChildren<QObject*>())
        disconnect(filho, nullptr, this, nullptr);
}

// Returns the dialog to rest: fields empty and disabled, with edit and removal offered only if
// something is selected. It also abandons a new tool or an edit that was not confirmed.
void TfAddTools::limparCampos()
{
    edtTitulo_->clear();
    edtPrograma_->clear();
    edtTitulo_->setEnabled(false);
    edtPrograma_->setEnabled(false);
    btnSelecionaPasta_->setEnabled(false);
    btnCancelar_->setEnabled(false);
    const bool selecionado = !lstFerramentas_->selectedItems().isEmpty();
    btnEditar_->setEnabled(selecionado);
    btnExcluir_->setEnabled(selecionado);
    atualizarBotoes();
}

void TfAddTools::atualizarBotoes()
{
    const bool campos = edtTitulo_->isEnabled() || edtPrograma_->isEnabled();
    // A title of blanks alone keeps the button off, matching the trimmed test in Adicionar.
    btnAdicionar_->setEnabled(campos && !edtTitulo_->text().trimmed().isEmpty());
    const bool comItens = lstFerramentas_->count() > 0;
    btnParaCima_->setEnabled(comItens);
    btnParaBaixo_->setEnabled(comItens);
}

void TfAddTools::aoEscolherNaLista() { limparCampos(); }

void TfAddTools::aoMudarPrograma(const QString& programa)
{
    // Only a new tool takes its title from the program; an edited one keeps the title it is found by.
    if (edtTitulo_->isEnabled())
        edtTitulo_->setText(TituloProposto(programa));
}

bool TfAddTools::PodeConfigurar()
{
    if (SessaoAtual().supervisor())
        return true;
    if (!dmApf || !dmApf->conectado())
        return true; // no database: no security level to keep
    try {
        return !NivelSegurancaAtivo(*dmApf);
    } catch (const ErroBanco& e) {
        qCWarning(LogFerramentas).noquote() << "security marker not read, taken as present:" << e.mensagemComCausa();
        return false;
    }
}

int TfAddTools::exec()
{
    if (!PodeConfigurar()) {
        MensagemAviso(QStringLiteral("Com a segurança ativa, só o supervisor configura as ferramentas externas."), this);
        return QDialog::Rejected;
    }
    return QDialog::exec();
}

void TfAddTools::Novo()
{
    // The same limit can also show up later, as a negative slot from IncluirFerramenta.
    if (lstFerramentas_->count() >= MaximoFerramentas) {
        MensagemInformacao(QStringLiteral("Limite esgotado"), this);
        return;
    }
    edtTitulo_->clear();
    edtPrograma_->clear();
    btnEditar_->setEnabled(false);
    btnExcluir_->setEnabled(false);
    btnSelecionaPasta_->setEnabled(true);
    btnCancelar_->setEnabled(true);
    edtTitulo_->setEnabled(true);
    edtPrograma_->setEnabled(true);
    atualizarBotoes();
    // Typing starts at the program, from which aoMudarPrograma proposes the title.
    edtPrograma_->setFocus();
}

void TfAddTools::Editar()
{
    const QList<QListWidgetItem*> selecionados = lstFerramentas_->selectedItems();
    if (selecionados.isEmpty())
        return;
    // With several entries selected, the current one is edited if it belongs to the selection;
    // otherwise the last one in the returned list.
    QListWidgetItem* item = lstFerramentas_->currentItem();
    if (!item || !item->isSelected())
        item = selecionados.last();
    const QString titulo = item->text();
    const std::optional<FerramentaExterna> f = LocalizarFerramenta(titulo);
    // The title is disabled before the program is filled in. With it enabled, aoMudarPrograma
    // would replace the title with a proposed one, and Adicionar would treat the edit as a new
    // tool.
    edtTitulo_->setEnabled(false);
    edtTitulo_->setText(titulo);
    edtPrograma_->setEnabled(true);
    // A title that is not found in storage leaves the program field empty.
    edtPrograma_->setText(f ? f->caminho : QString());
    btnSelecionaPasta_->setEnabled(true);
    btnCancelar_->setEnabled(true);
    atualizarBotoes();
    edtPrograma_->setFocus();
}

void TfAddTools::Excluir()
{
    // From the last entry upwards, the first selected one whose removal is confirmed.
    for (int i = lstFerramentas_->count() - 1; i >= 0; --i) {
        QListWidgetItem* item = lstFerramentas_->item(i);
        if (!item->isSelected())
            continue;
        // A refusal moves on to the next selected entry above. With three selected, two refusals
        // and then a confirmation remove the topmost.
        if (!Confirmar(QStringLiteral("Excluir o item selecionado?"), QStringLiteral("Yes"), this))
            continue;
        // The title is read before the item is deleted. takeItem gives up ownership of the item,
        // so it has to be deleted here.
        ExcluirFerramenta(item->text());
        delete lstFerramentas_->takeItem(i);
        break;
    }
    limparCampos();
}

void TfAddTools::Cancelar() { limparCampos(); }

void TfAddTools::Adicionar()
{
    const QString titulo = edtTitulo_->text().trimmed();
    const QString programa = edtPrograma_->text().trimmed();
    if (titulo.isEmpty())
        return;
    if (edtTitulo_->isEnabled()) {
        // Each title is found by its name (menu, edit, exclusion): two tools may not share one.
        for (int i = 0; i < lstFerramentas_->count(); ++i)
            if (lstFerramentas_->item(i)->text().compare(titulo, Qt::CaseInsensitive) == 0) {
                // Case is ignored, so "calc" is refused beside "Calc". The fields stay filled for
                // a correction.
                MensagemInformacao(QStringLiteral("Já existe uma ferramenta com este título!"), this);
                edtTitulo_->setFocus();
                return;
            }
        const int slot = IncluirFerramenta(titulo, programa);
        if (slot < 0) {
            MensagemInformacao(QStringLiteral("Limite esgotado"), this);
            return;
        }
        // A slot freed before the last tool would put the new one out of the list's order: the close rewrites it.
        const QList<FerramentaExterna> todas = ListarFerramentas();
        // If slots 0, 1 and 3 are taken and the new tool lands in 2, the last slot listed is 3.
        // The window shows the tool at the end, so the order must be rewritten.
        if (!todas.isEmpty() && todas.last().slot != slot)
            ordemAlterada_ = true;
        lstFerramentas_->addItem(titulo);
    } else {
        // The title cannot change here, so the list needs no update.
        AlterarCaminhoFerramenta(titulo, programa);
    }
    limparCampos();
}

void TfAddTools::MoverParaCima()
{
    const int i = lstFerramentas_->currentRow();
    // Row 0 has nowhere to go, and -1 means there is no current entry.
    if (i <= 0 || !lstFerramentas_->currentItem()->isSelected())
        return;
    QListWidgetItem* item = lstFerramentas_->takeItem(i);
    lstFerramentas_->insertItem(i - 1, item);
    // Taking the item out loses its selection; making it current again lets repeated clicks go on
    // moving the same entry.
    lstFerramentas_->setCurrentRow(i - 1);
    // Stays set even if a later move restores the old order; that costs one more rewrite.
    ordemAlterada_ = true;
}

void TfAddTools::MoverParaBaixo()
{
    if (lstFerramentas_->count() == 0)
        return;
    const int i = lstFerramentas_->currentRow();
    // Without a selected current entry, the click only selects the first row; the next click moves
    // it.
    if (i < 0 || !lstFerramentas_->currentItem()->isSelected()) {
        lstFerramentas_->setCurrentRow(0);
        return;
    }
    if (i >= lstFerramentas_->count() - 1)
        return;
    QListWidgetItem* item = lstFerramentas_->takeItem(i);
    lstFerramentas_->insertItem(i + 1, item);
    lstFerramentas_->setCurrentRow(i + 1);
    ordemAlterada_ = true;
}

void TfAddTools::SelecionarPrograma()
{
    const QString arquivo = QFileDialog::getOpenFileName(this, QStringLiteral("Selecione o programa"),
                                                         edtPrograma_->text(), FiltroArquivos);
    // Cancelling returns an empty name and leaves the field alone.
    if (!arquivo.isEmpty())
        edtPrograma_->setText(QDir::toNativeSeparators(arquivo));
}

// Accepting, rejecting and closing the dialog all arrive here, so a new order is kept even when
// the user leaves with Esc.
void TfAddTools::done(int resultado)
{
    if (ordemAlterada_) {
        QStringList titulos;
        for (int i = 0; i < lstFerramentas_->count(); ++i)
            titulos << lstFerramentas_->item(i)->text();
        ReescreverFerramentas(titulos);
        // A second call then writes nothing.
        ordemAlterada_ = false;
    }
    QDialog::done(resultado);
}
