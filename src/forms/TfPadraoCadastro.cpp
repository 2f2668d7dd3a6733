/*
 * Joins the fields of an entry page to the dataset behind the list, so that one row can be added,
 * changed, deleted and saved. Text goes from the dataset to the bound controls in carregarCampos
 * and back in coletarCampos, always by way of the list of bindings that VincularCampo fills.
 * Whether an edit is open is known only to the controller, so each command first lets it begin or
 * end the edit and then has ModoEdicao or ModoConsulta set the actions, tabs and fields from its
 * answer. SalvarRegistro collects and writes without checking required fields;
 * CamposObrigatoriosVazios does that and has to be called before it.
 */
#include "TfPadraoCadastro.h"

#include "Dialogos.h"
#include "ModuloDados.h"
#include "Utilitarios.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QChildEvent>
#include <QComboBox>
#include <QFrame>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QTabWidget>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace {
// Name and value of the dynamic property that marks a required field: VincularCampo sets it and
// CamposObrigatoriosVazios reads it back.
const char* const MarcaValidacao = "validacao";
const char* const Obrigatorio = "required";

// Reads line edits and combo boxes only. Another kind of control gives an empty string, so as a
// required field it would count as blank.
QString textoControle(const QWidget* w)
{
    if (const auto* e = qobject_cast<const QLineEdit*>(w))
        return e->text();
    if (const auto* c = qobject_cast<const QComboBox*>(w))
        return c->currentText();
    return QString();
}

// Tells a blank date from a typed one: under the date mask an untouched field still returns its
// separators ("//"), so testing for an empty text is not enough.
bool temDigito(const QString& texto)
{
    for (QChar c : texto)
        if (c.isDigit())
            return true;
    return false;
}

// An empty piece is no number, which is what makes the integer reader refuse "12,", ",0" and
// "1..000".
bool soDigitos(QStringView t)
{
    return !t.isEmpty() && std::all_of(t.begin(), t.end(), [](QChar c) { return c.isDigit(); });
}

// A whole number as typed or shown, whatever its size (beyond the integer range it comes back as a bound past it);
// nothing when the text is no whole number.
std::optional<qlonglong> lerInteiroSemFaixa(const QString& texto)
{
    // Traced with "-1.200,0": the sign is set aside, the fraction "0" is accepted and cut off, the
    // groups "1" and "200" pass, and the digits build 1200, returned as -1200. Only one sign is
    // taken off, so "--5" fails at the digit test.
    QStringView t = QStringView(texto).trimmed();
    const bool negativo = t.startsWith(QLatin1Char('-'));
    if (negativo || t.startsWith(QLatin1Char('+')))
        t = t.mid(1);
    // A decimal comma may follow only with zeros ("12,0" is twelve, "2,5" no whole number).
    const qsizetype virgula = t.indexOf(QLatin1Char(','));
    if (virgula >= 0) {
        const QStringView fracao = t.mid(virgula + 1);
        if (!soDigitos(fracao) || std::any_of(fracao.begin(), fracao.end(), [](QChar c) { return c != QLatin1Char('0'); }))
            return std::nullopt;
        t = t.left(virgula);
    }
    // Digits, or groups of three after a thousands point as the field shows them ("1.200").
    const QList<QStringView> grupos = t.split(QLatin1Char('.'));
    // Without a point the first group may have any length ("1200"); with one it has at most three
    // digits, so "1200.000" is refused here and "1.20" in the loop below.
    if (!soDigitos(grupos.first()) || (grupos.size() > 1 && grupos.first().size() > 3))
        return std::nullopt;
    for (qsizetype g = 1; g < grupos.size(); ++g)
        if (grupos.at(g).size() != 3 || !soDigitos(grupos.at(g)))
            return std::nullopt;
    // One past the largest int, 2147483648. Holding n to it after each digit keeps the next n * 10
    // + 9 far inside qlonglong, so a text of any length cannot overflow: "99999999999" comes back
    // as 2147483648.
    constexpr qlonglong Alem = qlonglong(std::numeric_limits<int>::max()) + 1;
    qlonglong n = 0;
    for (QChar c : t)
        if (c.isDigit())
            n = std::min(n * 10 + c.digitValue(), Alem);
    return negativo ? -n : n;
}

// The range of a whole-number field: its declared one, its validator's, else the integer range.
std::pair<int, int> faixaInteiro(const QWidget* w)
{
    const QVariant minimo = w->property(TfPadraoCadastro::PropriedadeMinimo);
    const QVariant maximo = w->property(TfPadraoCadastro::PropriedadeMaximo);
    // The declared range counts here only when both ends are set; one end alone falls through to
    // the validator.
    if (minimo.isValid() && maximo.isValid())
        return {minimo.toInt(), maximo.toInt()};
    if (const auto* caixa = qobject_cast<const QLineEdit*>(w))
        if (const auto* v = qobject_cast<const QIntValidator*>(caixa->validator()))
            return {v->bottom(), v->top()};
    return {std::numeric_limits<int>::min(), std::numeric_limits<int>::max()};
}

// The message for a whole number that cannot be read or is out of the field's range.
QString mensagemInteiroInvalido(const QWidget* w, const QString& legenda, const QString& texto)
{
    // With a range of 1 to 100, "150" is read as a number above the maximum and called too large,
    // while "abc" or "2,5" gives no number at all and gets the second message.
    const auto [minimo, maximo] = faixaInteiro(w);
    const QString de = FormatarExibicao(QStringLiteral("%0.0n"), minimo), a = FormatarExibicao(QStringLiteral("%0.0n"), maximo);
    if (const std::optional<qlonglong> n = lerInteiroSemFaixa(texto); n && (*n > maximo || *n < minimo))
        return QStringLiteral("O valor \"%1\" do campo \"%2\" é %3 demais. Digite um número inteiro de %4 a %5.")
            .arg(texto, legenda, *n > maximo ? QStringLiteral("grande") : QStringLiteral("pequeno"), de, a);
    // All the strings go into one arg call, which fills the places in a single pass, so a "%2"
    // typed by the user stays plain text.
    return QStringLiteral("O valor \"%1\" do campo \"%2\" não é um número válido. Digite um número inteiro de %3 a %4, "
                          "sem casas decimais.")
        .arg(texto, legenda, de, a);
}

// How the required-field message names a field.
QString legendaCampo(const QWidget* janela, const QWidget* controle, const QString& tabela, const QString& coluna)
{
    // The caption the person reads beside the field; the catalogue's label when the field has none.
    for (const QLabel* rotulo : janela->findChildren<QLabel*>())
        if (rotulo->buddy() == controle) {
            // The mnemonic mark and the closing colon are dropped: "&Nome:" is shown in the
            // message as "Nome".
            QString texto = rotulo->text();
            texto.remove(QLatin1Char('&'));
            texto = texto.trimmed();
            if (texto.endsWith(QLatin1Char(':')))
                texto.chop(1);
            // A caption that is only the column's name says less than the catalogue's label.
            if (!texto.isEmpty() && texto.compare(coluna, Qt::CaseInsensitive) != 0)
                return texto;
        }
    // Falls back to the column's own name when the table or the column is not in the catalogue, so
    // the message still names something.
    const Tabela* t = TabelaCatalogo(tabela);
    const Coluna* cat = t ? t->coluna(coluna) : nullptr;
    return cat ? cat->rotulo : coluna;
}

} // namespace

// The controller is built on the dataset of the base class, which therefore has to exist first.
// ModoConsulta comes last because it sets the actions, the page and the status label that the two
// calls before it create. The window frees itself once a close is accepted, so callers must not
// keep a plain pointer to it past that.
TfPadraoCadastro::TfPadraoCadastro(const QString& nomeJanela, QWidget* pai)
    : TfPadraoLista(nomeJanela, pai), controle_(*Conjunto())
{
    setAttribute(Qt::WA_DeleteOnClose);
    criarAcoesCadastro();
    criarPaginaCadastro();
    ModoConsulta();
}

TfPadraoCadastro::~TfPadraoCadastro() = default;

void TfPadraoCadastro::criarAcoesCadastro()
{
    const auto acao = [this](const char* nome, const QString& texto, const QString& dica, Qt::Key tecla,
                             QStyle::StandardPixmap icone) {
        auto* a = new QAction(style()->standardIcon(icone), texto, this);
        a->setObjectName(QLatin1String(nome));
        a->setToolTip(dica);
        a->setShortcut(QKeySequence(tecla));
        // The keys work only while the focus is within this window, so several open windows with
        // the same F2 to F6 keys do not compete for them. This context is judged by the widgets
        // that hold the action, hence the addAction on the window itself.
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        addAction(a);
        return a;
    };
    acIncluir_ = acao("acIncluir", QStringLiteral("Incluir Registro"), QStringLiteral("Incluir Registro (F2)"), Qt::Key_F2,
                      QStyle::SP_FileIcon);
    acAlterar_ = acao("acAlterar", QStringLiteral("Alterar Registro"), QStringLiteral("Alterar Registro (F3)"), Qt::Key_F3,
                      QStyle::SP_FileDialogContentsView);
    acEliminar_ = acao("acEliminar", QStringLiteral("Eliminar Registro"), QStringLiteral("Eliminar Registro (F4)"),
                       Qt::Key_F4, QStyle::SP_TrashIcon);
    acSalvar_ = acao("acSalvar", QStringLiteral("Salvar Registro"), QStringLiteral("Salvar Registro (F5)"), Qt::Key_F5,
                     QStyle::SP_DialogSaveButton);
    acCancelar_ = acao("acCancelar", QStringLiteral("Cancelar Operação"), QStringLiteral("Cancelar Operação (F6)"),
                       Qt::Key_F6, QStyle::SP_DialogCancelButton);
    connect(acIncluir_, &QAction::triggered, this, [this] { Incluir(); });
    connect(acAlterar_, &QAction::triggered, this, [this] { Alterar(); });
    connect(acEliminar_, &QAction::triggered, this, [this] { Eliminar(); });
    connect(acSalvar_, &QAction::triggered, this, [this] { Salvar(); });
    connect(acCancelar_, &QAction::triggered, this, [this] { CancelarEdicao(); });

    QToolBar* barra = BarraFerramentas();
    barra->addActions({acIncluir_, acAlterar_, acEliminar_, acSalvar_, acCancelar_});
    barra->addSeparator();
    barra->addActions({acPrimeiro_, acAnterior_, acProximo_, acUltimo_, acAtualizar_});
    barra->addSeparator();
    barra->addActions({acAscendente_, acDescendente_, acExcel_});
    barra->addSeparator();
    barra->addAction(acSair_);

    barraMenu_ = new QMenuBar(this);
    barraMenu_->setObjectName(QStringLiteral("mnuPrincipal"));
    menuCadastro_ = barraMenu_->addMenu(QStringLiteral("&Cadastro"));
    menuCadastro_->setObjectName(QStringLiteral("mnuCadastro"));
    menuCadastro_->addActions({acIncluir_, acAlterar_, acEliminar_, acSalvar_, acCancelar_});
    menuCadastro_->addSeparator();
    // A second exit action beside acSair_, with its own shortcut; definirSaida has to switch both.
    QAction* sair = menuCadastro_->addAction(QStringLiteral("&Sair"));
    sair->setObjectName(QStringLiteral("mnuSair"));
    sair->setShortcut(QKeySequence(Qt::ALT | Qt::Key_F4));
    sair->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    connect(sair, &QAction::triggered, this, [this] { Fechar(); });
    // A menu bar given to the layout is kept above its items. With another kind of layout the bar
    // stays an unplaced child of the window.
    if (auto* principal = qobject_cast<QVBoxLayout*>(layout()))
        principal->setMenuBar(barraMenu_);
}

void TfPadraoCadastro::criarPaginaCadastro()
{
    paginaCadastro_ = new QWidget(Paginas());
    paginaCadastro_->setObjectName(QStringLiteral("tabCadastro"));
    // The page copies the look of the list page so that both tabs share one background.
    paginaCadastro_->setPalette(PaginaLista()->palette());
    paginaCadastro_->setAutoFillBackground(PaginaLista()->autoFillBackground());
    // The empty panel takes all the spare height (stretch 1), which leaves the status label at its
    // natural height at the bottom.
    areaCadastro_ = new QWidget(paginaCadastro_);
    areaCadastro_->setObjectName(QStringLiteral("pnlCadastro"));
    lblSituacao_ = new QLabel(paginaCadastro_);
    lblSituacao_->setObjectName(QStringLiteral("lblSituacao"));
    lblSituacao_->setFrameShape(QFrame::StyledPanel);
    lblSituacao_->setFrameShadow(QFrame::Sunken);
    auto* l = new QVBoxLayout(paginaCadastro_);
    l->setContentsMargins(4, 4, 4, 0);
    l->addWidget(areaCadastro_, 1);
    l->addWidget(lblSituacao_);
    Paginas()->addTab(paginaCadastro_, QStringLiteral("Cadastro"));
    connect(Grade(), &QTableView::doubleClicked, this, [this] { Paginas()->setCurrentWidget(paginaCadastro_); });
    // This is tied to the selection model the grid has now. Setting another model on the grid
    // creates a new selection model, and the fields would stop following the current row. During
    // an edit the handler does nothing, so that a row change cannot overwrite what is being typed.
    connect(Grade()->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] {
        if (!EmEdicao())
            carregarCampos();
    });
    // A reset clears the current row without a currentRowChanged signal, so the fields would
    // otherwise go on showing a row that is gone.
    connect(Conjunto(), &QAbstractItemModel::modelReset, this, [this] { carregarCampos(); });
}

// ---- bound controls ----------------------------------------------------

void TfPadraoCadastro::VincularCampo(QWidget* controle, const QString& coluna, bool obrigatorio, bool somenteLeitura)
{
    // A null control is ignored and leaves no entry. Bind each editable column to one control
    // only: values are looked up by column name and the first match wins, so the text of a second
    // control would not be collected.
    if (!controle)
        return;
    if (obrigatorio)
        controle->setProperty(MarcaValidacao, QString::fromLatin1(Obrigatorio));
    controle->setProperty("coluna", coluna.toUpper());
    campos_ << CampoVinculado{controle, coluna.toUpper(), somenteLeitura};
    if (auto* e = qobject_cast<QLineEdit*>(controle)) {
        // Length and date mask come from the catalogue entry of the table the dataset writes to; a
        // column not found there keeps the plain line edit.
        if (const Tabela* t = TabelaCatalogo(Conjunto()->atualizacao().tabela))
            if (const Coluna* c = t->coluna(coluna)) {
                if (c->tipo == TipoColuna::Texto && c->largura > 0)
                    e->setMaxLength(c->largura);
                if (c->tipo == TipoColuna::Data)
                    e->setInputMask(QStringLiteral("99/99/9999;_"));
            }
        // A line edit is made read-only rather than disabled, so its text can still be selected
        // and copied. Taking EmEdicao into account lets a field be bound while an edit is already
        // open.
        e->setReadOnly(somenteLeitura || !EmEdicao());
        if (somenteLeitura) {
            // A field nobody types into looks it (the window's colour, not the edit colour) and Tab passes it by.
            QPalette paleta = e->palette();
            paleta.setColor(QPalette::Base, paleta.color(QPalette::Window));
            e->setPalette(paleta);
            e->setFocusPolicy(Qt::ClickFocus);
        }
    } else if (controle) {
        // A combo box has no read-only state, so it is disabled instead.
        controle->setEnabled(!somenteLeitura && EmEdicao());
    }
}

void TfPadraoCadastro::showEvent(QShowEvent* e)
{
    TfPadraoLista::showEvent(e);
    // A field that neither a label nor the window names is named for a screen reader by its column's title.
    for (const CampoVinculado& c : campos_) {
        if (!c.controle)
            continue;
        // The accessibility interface is asked, not the widget's property, because it also finds a
        // name that comes from a label. Once set here, the name is no longer empty and later shows
        // leave it alone.
        QAccessibleInterface* acessivel = QAccessible::queryAccessibleInterface(c.controle);
        const int indice = Conjunto()->indiceColuna(c.coluna);
        if (acessivel && acessivel->text(QAccessible::Name).trimmed().isEmpty() && indice >= 0)
            c.controle->setAccessibleName(Conjunto()->coluna(indice).titulo);
    }
}

// The comparison ignores case, so callers may write the column as they like; null when nothing is
// bound to it.
QWidget* TfPadraoCadastro::Controle(const QString& coluna) const
{
    for (const CampoVinculado& c : campos_)
        if (c.coluna.compare(coluna, Qt::CaseInsensitive) == 0)
            return c.controle;
    return nullptr;
}

void TfPadraoCadastro::ForcarMaiusculas(QLineEdit* caixa)
{
    // textEdited comes only from typing, not from setText, so correcting the text here does not
    // call the handler again.
    QObject::connect(caixa, &QLineEdit::textEdited, caixa, [caixa](const QString& texto) {
        const QString maiusculas = texto.toUpper();
        if (maiusculas == texto)
            return;
        // setText moves the cursor to the end; without putting it back, typing in the middle of a
        // word would jump there after one letter.
        const int cursor = caixa->cursorPosition();
        caixa->setText(maiusculas);
        caixa->setCursorPosition(cursor);
    });
}

// Leaves valor untouched on failure. The accepted range is -2147483647 to 2147483647: the reader
// also returns -2147483648 for any larger negative number, so that value cannot be told from an
// overflow and is refused.
bool TfPadraoCadastro::LerInteiro(const QString& texto, int& valor)
{
    const std::optional<qlonglong> n = lerInteiroSemFaixa(texto);
    if (!n || *n > std::numeric_limits<int>::max() || *n < -qlonglong(std::numeric_limits<int>::max()))
        return false;
    valor = int(*n);
    return true;
}

int TfPadraoCadastro::indiceColuna(const QString& coluna) const { return Conjunto()->indiceColuna(coluna); }

// An empty QVariant stands for blank, unreadable and out of range alike; campoComValorInvalido
// separates the first case from the others by looking at the text too. The column's type in the
// dataset, not the kind of control, decides how the text is read.
QVariant TfPadraoCadastro::ValorCampo(const QString& coluna) const
{
    const QWidget* w = Controle(coluna);
    const int i = indiceColuna(coluna);
    if (!w || i < 0)
        return {};
    const QString texto = textoControle(w);
    const ColunaConjunto& c = Conjunto()->coluna(i);
    switch (c.tipo) {
    case TipoColuna::Data: {
        const QDate d = LerData(texto);
        return d.isValid() ? QVariant(d) : QVariant();
    }
    case TipoColuna::Inteiro: {
        int v = 0;
        if (!LerInteiro(texto, v))
            return {};
        // Each declared end is tested by itself: with a minimum of 1 and no maximum, "0" gives no
        // value and "5000" gives 5000. The range of a validator is not consulted here.
        const QVariant minimo = w->property(PropriedadeMinimo), maximo = w->property(PropriedadeMaximo);
        if ((minimo.isValid() && v < minimo.toInt()) || (maximo.isValid() && v > maximo.toInt()))
            return {};
        return v;
    }
    case TipoColuna::Numero:
    case TipoColuna::Moeda: {
        // Read as shown, thousands separators included; a text without a digit is no number.
        if (!temDigito(texto))
            return {};
        // A failed conversion becomes "no value", so that the caller can name the field in a
        // message instead of handling an exception.
        try {
            return LerNumero(texto);
        } catch (const ErroConversao&) {
            return {};
        }
    }
    case TipoColuna::Texto:
        break;
    }
    // An empty text is handed over as null, not as an empty string. Spaces are kept as typed.
    return texto.isEmpty() ? QVariant() : QVariant(texto);
}

void TfPadraoCadastro::DefinirValorCampo(const QString& coluna, const QVariant& valor)
{
    // The dataset gets the value first, and this happens even when no control shows the column.
    Conjunto()->definirValor(coluna, valor);
    QWidget* w = Controle(coluna);
    const int i = indiceColuna(coluna);
    if (!w || i < 0)
        return;
    const QString texto = TextoExibicao(Conjunto()->coluna(i), valor).trimmed();
    if (auto* e = qobject_cast<QLineEdit*>(w))
        e->setText(texto);
    else if (auto* cb = qobject_cast<QComboBox*>(w))
        cb->setCurrentIndex(cb->findText(texto));
}

// During an edit the edited row is shown, even if the grid's current row is another one. With no
// row (-1) or an unknown column the field is emptied, so nothing of the previous record stays on
// screen. A combo box without an entry of exactly that text gets index -1, no selection.
void TfPadraoCadastro::carregarCampos()
{
    const int linha = EmEdicao() ? Conjunto()->linhaEditada() : LinhaAtual();
    for (const CampoVinculado& c : campos_) {
        if (!c.controle)
            continue;
        const int i = indiceColuna(c.coluna);
        const QString texto = i >= 0 && linha >= 0 ? TextoExibicao(Conjunto()->coluna(i), Conjunto()->valor(linha, i)).trimmed()
                                                   : QString();
        if (auto* e = qobject_cast<QLineEdit*>(c.controle.data()))
            e->setText(texto);
        else if (auto* cb = qobject_cast<QComboBox*>(c.controle.data()))
            cb->setCurrentIndex(cb->findText(texto));
    }
}

// Does nothing outside an edit, which lets SalvarRegistro call it in either state. Read-only
// fields are left out, so their columns keep the value in the dataset rather than one read back
// from display text. An unreadable text is passed on as null.
void TfPadraoCadastro::coletarCampos()
{
    if (!EmEdicao())
        return;
    for (const CampoVinculado& c : campos_)
        if (c.controle && !c.somenteLeitura)
            Conjunto()->definirValor(c.coluna, ValorCampo(c.coluna));
}

// Follows the same rule as VincularCampo: a field bound as read-only stays closed even during an
// edit.
void TfPadraoCadastro::definirEditavel(bool editavel)
{
    for (const CampoVinculado& c : campos_) {
        if (!c.controle)
            continue;
        if (auto* e = qobject_cast<QLineEdit*>(c.controle.data()))
            e->setReadOnly(c.somenteLeitura || !editavel);
        else
            c.controle->setEnabled(!c.somenteLeitura && editavel);
    }
}

// Returns true when the save must not go on: a required field is blank or, failing that, a typed
// value cannot be read. Only fields inside the container, or the container itself, are looked at;
// a null container finds nothing.
bool TfPadraoCadastro::CamposObrigatoriosVazios(QWidget* container)
{
    // Taking the focus away makes the field finish its edit before the values are read. The
    // control is remembered so that DevolverFoco can go back to it.
    focoAntesDaGravacao_ = QApplication::focusWidget();
    if (focoAntesDaGravacao_)
        focoAntesDaGravacao_->clearFocus();
    coletarCampos();
    for (const CampoVinculado& c : campos_) {
        QWidget* w = c.controle;
        if (!w || !container || (w != container && !container->isAncestorOf(w)))
            continue;
        // A disabled field is passed over because the user could not fill it in.
        if (w->property(MarcaValidacao).toString() != QLatin1String(Obrigatorio) || !w->isEnabled())
            continue;
        const QString texto = textoControle(w);
        const int i = indiceColuna(c.coluna);
        const bool data = i >= 0 && Conjunto()->coluna(i).tipo == TipoColuna::Data;
        if (texto.trimmed().isEmpty() || (data && !temDigito(texto))) {
            MensagemFormatada(MensagemObrigatorio, legendaCampo(this, w, Conjunto()->atualizacao().tabela, c.coluna));
            DevolverFoco(w);
            return true;
        }
    }
    return campoComValorInvalido(container);
}

bool TfPadraoCadastro::campoComValorInvalido(QWidget* container)
{
    // A number or date that cannot be read would be stored as nothing: the edit stays, with the field in focus.
    for (const CampoVinculado& c : campos_) {
        QWidget* w = c.controle;
        if (!w || !container || c.somenteLeitura || !w->isEnabled()
            || (w != container && !container->isAncestorOf(w)))
            continue;
        const int i = indiceColuna(c.coluna);
        // A column the dataset does not have cannot be judged, and a text column accepts whatever
        // was typed.
        if (i < 0 || Conjunto()->coluna(i).tipo == TipoColuna::Texto)
            continue;
        const QString texto = textoControle(w);
        // A blank is no error at this point. With "2,5" in a whole-number field the text is not
        // blank but ValorCampo gives null, and that pair is what marks an invalid value.
        const bool vazio = Conjunto()->coluna(i).tipo == TipoColuna::Data ? !temDigito(texto) : texto.trimmed().isEmpty();
        if (vazio || !ValorCampo(c.coluna).isNull())
            continue;
        const QString legenda = legendaCampo(this, w, Conjunto()->atualizacao().tabela, c.coluna);
        const TipoColuna tipo = Conjunto()->coluna(i).tipo;
        MensagemErro(tipo == TipoColuna::Data      ? MensagemDataInvalida.arg(texto.trimmed(), legenda)
                     : tipo == TipoColuna::Inteiro ? mensagemInteiroInvalido(w, legenda, texto.trimmed())
                                                   : MensagemNumeroInvalido(legenda, texto.trimmed()),
                     this);
        DevolverFoco(w);
        return true;
    }
    return false;
}

// ---- states ------------------------------------------------------------

bool TfPadraoCadastro::EmEdicao() const { return controle_.emEdicao(); }

// The row count and current row from which the controller works out what is enabled.
PosicaoLista TfPadraoCadastro::posicao() const { return {Conjunto()->rowCount(), LinhaAtual()}; }

HabilitacaoCadastro TfPadraoCadastro::Habilitacao() const { return controle_.habilitacao(posicao()); }

void TfPadraoCadastro::aplicarHabilitacao(const HabilitacaoCadastro& h)
{
    const std::pair<QAction*, bool> acoes[] = {
        {acIncluir_, h.incluir},     {acAlterar_, h.alterar},       {acEliminar_, h.eliminar},
        {acSalvar_, h.salvar},       {acCancelar_, h.cancelar},     {acPrimeiro_, h.primeiro},
        {acAnterior_, h.anterior},   {acProximo_, h.proximo},       {acUltimo_, h.ultimo},
        {acAtualizar_, h.atualizar}, {acAscendente_, h.ascendente}, {acDescendente_, h.descendente}};
    for (const auto& [acao, ligada] : acoes)
        acao->setEnabled(ligada);
    // Leaving goes through its own method because it has two actions to switch.
    definirSaida(h.sair);
    Paginas()->setTabVisible(Paginas()->indexOf(PaginaLista()), h.listaVisivel);
    definirEditavel(h.camposEditaveis);
}

void TfPadraoCadastro::MostrarSituacao(const QString& texto) { lblSituacao_->setText(texto); }

QString TfPadraoCadastro::Situacao() const { return lblSituacao_->text(); }

// The controller ends the edit first, because Habilitacao and the row-change handler ask it for
// the state. Called once from the constructor and again after each successful save or cancel.
void TfPadraoCadastro::ModoConsulta()
{
    controle_.encerrar();
    MostrarSituacao(QString());
    Grade()->setEnabled(true);
    aplicarHabilitacao(Habilitacao());
    // Making the fields not editable only sets line edits to read-only; the key field is disabled
    // as well.
    if (campoChave_)
        campoChave_->setEnabled(false);
    // Keeps the focus on a widget that holds the commands, so F2 to F6 go on working after the
    // fields are closed.
    BarraFerramentas()->setFocus();
    emit EstadoAlterado();
}

void TfPadraoCadastro::ModoEdicao()
{
    // The controller has begun the inclusion or change; the view follows it.
    Paginas()->setCurrentWidget(paginaCadastro_);
    // The entry page is brought forward before this, because the new state may hide the list tab,
    // and hiding the current tab makes the tab widget choose another by itself.
    aplicarHabilitacao(Habilitacao());
    emit EstadoAlterado();
}

void TfPadraoCadastro::AtualizarComandos()
{
    // The enabling set by ModoEdicao has to last through the edit, so the list's own refresh is
    // held back until the edit ends.
    if (EmEdicao())
        return;
    TfPadraoLista::AtualizarComandos();
}

void TfPadraoCadastro::AoNavegar() { MostrarSituacao(QString()); }

// ---- commands ----------------------------------------------------------

void TfPadraoCadastro::Incluir()
{
    if (EmEdicao())
        return;
    // A new start by command is the user's own; MarcarInclusaoAutomatica has to be called after
    // this to mark it otherwise.
    inclusaoAutomatica_ = false;
    Paginas()->setCurrentWidget(paginaCadastro_);
    if (Conjunto()->vazio())
        ExecutarConsulta();
    // The controller has to begin the inclusion before ModoEdicao, which only shows the state it
    // finds. It returns the row that was added.
    const int linha = controle_.incluir(LinhaAtual());
    MostrarSituacao(controle_.textoSituacao());
    ModoEdicao();
    // The search column may be negative, and an index with a negative column would be invalid. The
    // row change this causes does not load the fields while an edit is open, hence the explicit
    // call below.
    Grade()->setCurrentIndex(Conjunto()->index(linha, qMax(0, ColunaPesquisa())));
    carregarCampos();
    // Only an inclusion opens the key field; Alterar keeps it disabled.
    if (campoChave_) {
        campoChave_->setEnabled(true);
        campoChave_->setFocus();
    }
}

void TfPadraoCadastro::DefinirCampoChave(QLineEdit* chave, QWidget* focoAlteracao)
{
    // The key control must not be null. The focus control may be, in which case Alterar leaves the
    // focus where it is.
    campoChave_ = chave;
    focoAlteracao_ = focoAlteracao;
    chave->setEnabled(false);
}

void TfPadraoCadastro::Alterar()
{
    if (EmEdicao() || Conjunto()->vazio() || LinhaAtual() < 0)
        return;
    inclusaoAutomatica_ = false;
    // A blank key means there is no record on the page to change.
    if (campoChave_ && campoChave_->text().trimmed().isEmpty())
        return;
    Paginas()->setCurrentWidget(paginaCadastro_);
    // The controller may refuse the change; the entry page is then already in front, but the
    // window stays in consultation.
    if (!controle_.alterar(LinhaAtual()))
        return;
    MostrarSituacao(controle_.textoSituacao());
    ModoEdicao();
    // Loaded after the edit has begun, so the fields are filled from the edited row.
    carregarCampos();
    if (campoChave_)
        campoChave_->setEnabled(false);
    if (focoAlteracao_)
        focoAlteracao_->setFocus();
}

void TfPadraoCadastro::Eliminar()
{
    if (EmEdicao() || Conjunto()->vazio())
        return;
    ExcluirRegistro();
}

// Returns false when there was nothing to delete, no database, or the controller failed; only the
// last shows a message. The optional step in antes is handed to the controller, not run here.
bool TfPadraoCadastro::ExcluirRegistro(const std::function<void()>& antes)
{
    const int linha = LinhaAtual();
    if (Conjunto()->vazio() || linha < 0 || !BaseDados())
        return false;
    if (const ResultadoCadastro r = controle_.excluir(*BaseDados(), linha, antes); !r) {
        MostrarFalha(r);
        return false;
    }
    // The same row number now holds the next record. Deleting row 4 of five leaves four rows, and
    // qMin(4, 3) moves to row 3; deleting the only row gives -1.
    DefinirLinhaAtual(qMin(linha, Conjunto()->rowCount() - 1));
    // Called directly because the row number may be the same as before, and then no row-change
    // signal loads the fields.
    carregarCampos();
    AtualizarComandos();
    return true;
}

void TfPadraoCadastro::Salvar() { SalvarRegistro(); }

bool TfPadraoCadastro::SalvarRegistro(const std::function<void()>& antes)
{
    if (!BaseDados())
        return false;
    coletarCampos();
    const int linha = EmEdicao() ? Conjunto()->linhaEditada() : LinhaAtual();
    // The id is taken before the save because the row may have another number afterwards;
    // linhaDoId finds it again.
    const qint64 id = Conjunto()->idLinha(linha);
    if (const ResultadoCadastro r = controle_.salvar(*BaseDados(), antes); !r) {
        // Returning before ModoConsulta leaves the edit and the typed values in place for another
        // try. PodeFechar relies on this to notice that a save failed.
        MostrarFalha(r);
        return false;
    }
    ModoConsulta();
    DefinirLinhaAtual(Conjunto()->linhaDoId(id));
    carregarCampos();
    return true;
}

void TfPadraoCadastro::CancelarEdicao()
{
    // The controller returns the row to go back to, negative when there is none. The state has to
    // change before carregarCampos, which would otherwise look for the edited row.
    const int linha = controle_.cancelar();
    ModoConsulta();
    if (linha >= 0)
        DefinirLinhaAtual(linha);
    carregarCampos();
}

void TfPadraoCadastro::TraduzirErroBanco(const ErroBanco& erro) { MostrarFalha(ResultadoCadastro::Falha(erro)); }

void TfPadraoCadastro::MostrarFalha(const ResultadoCadastro& falha)
{
    // The message comes first, since its box takes the focus that is then given back.
    MostrarErroBanco(falha.mensagem);
    DevolverFoco();
}

void TfPadraoCadastro::DevolverFoco(QWidget* campo)
{
    // The save took the focus away to close the edit in progress; a box closed on some platforms also leaves the
    // window inactive. Without both back, keys go nowhere until a click.
    const auto aceita = [this](const QWidget* w) {
        // Visibility is judged within this window, so a field on the tab not in front is refused,
        // as is a read-only line edit.
        return w && isAncestorOf(w) && w->isEnabled() && w->isVisibleTo(this) && w->focusPolicy() != Qt::NoFocus
            && !(qobject_cast<const QLineEdit*>(w) && qobject_cast<const QLineEdit*>(w)->isReadOnly());
    };
    // The choice goes from the named field to the control that had the focus before the save, then
    // to the first editable field that can take it.
    QWidget* alvo = aceita(campo) ? campo : aceita(focoAntesDaGravacao_) ? focoAntesDaGravacao_.data() : nullptr;
    for (qsizetype i = 0; !alvo && i < campos_.size(); ++i)
        if (!campos_.at(i).somenteLeitura && aceita(campos_.at(i).controle))
            alvo = campos_.at(i).controle;
    // A named field that failed the full test, a read-only one for instance, is still better than
    // the bare window as long as it is enabled.
    if (!alvo && campo && isAncestorOf(campo) && campo->isEnabled())
        alvo = campo;
    if (!alvo)
        alvo = this;
    // The window is activated first because a focus set in an inactive window receives no keys
    // until it becomes active.
    window()->activateWindow();
    alvo->setFocus(Qt::OtherFocusReason);
}

void TfPadraoCadastro::childEvent(QChildEvent* e)
{
    TfPadraoLista::childEvent(e);
    // A box over the window (a question, a notice) gives the keyboard back, as it closes, to the control it was on.
    if (e->type() != QEvent::ChildPolished)
        return;
    // The test waits for the polished event because a child is announced as added while still
    // under construction, when it cannot yet be recognised as a message box.
    auto* caixa = qobject_cast<QMessageBox*>(e->child());
    if (!caixa)
        return;
    // The application's focus may be nowhere or in another window by now; the window's own
    // focusWidget still remembers its last control.
    QWidget* foco = QApplication::focusWidget();
    if (!foco || !isAncestorOf(foco))
        foco = focusWidget();
    if (!foco || !isAncestorOf(foco))
        return;
    // The guarded pointer covers a control destroyed while the box was open, and its state is
    // tested again because the answer may have disabled or hidden it.
    connect(caixa, &QDialog::finished, this, [this, campo = QPointer<QWidget>(foco)] {
        if (!campo || !campo->isEnabled() || !campo->isVisibleTo(this))
            return;
        window()->activateWindow();
        campo->setFocus(Qt::OtherFocusReason);
    });
}

void TfPadraoCadastro::definirSaida(bool habilitada)
{
    acSair_->setEnabled(habilitada);
    if (auto* sair = menuCadastro_->findChild<QAction*>(QStringLiteral("mnuSair")))
        sair->setEnabled(habilitada);
}

// A control that is gone adds an empty string, so the list keeps one entry for each binding and
// two snapshots can be compared position by position.
QStringList TfPadraoCadastro::textosCampos() const
{
    QStringList textos;
    for (const CampoVinculado& c : campos_)
        textos << (c.controle ? textoControle(c.controle) : QString());
    return textos;
}

// Call it after Incluir and after filling in any starting values: the texts of this moment are
// what PodeFechar later takes as untouched. Outside an edit it sets no mark.
void TfPadraoCadastro::MarcarInclusaoAutomatica()
{
    inclusaoAutomatica_ = EmEdicao();
    textosInclusaoAutomatica_ = textosCampos();
}

bool TfPadraoCadastro::PodeFechar()
{
    // An inclusion the window started by itself, still untouched, holds nothing of the user's: it goes silently.
    if (EmEdicao() && inclusaoAutomatica_ && textosCampos() == textosInclusaoAutomatica_)
        CancelarEdicao();
    // Cleared even when the close is refused further down, so the next attempt asks about the row.
    inclusaoAutomatica_ = false;
    // A row being typed is never dropped silently: the window asks, as for pending changes.
    if (EmEdicao()) {
        // A "no" drops the row and goes on closing; a "yes" saves it and closes only if the save
        // ended the edit.
        if (!Confirmar(PerguntaPendentes, QStringLiteral("Yes"), this)) {
            CancelarEdicao();
        } else {
            fechando_ = true;
            Salvar();
            fechando_ = false;
            // Salvar returns nothing, so an edit still open is the sign that the save failed or
            // was stopped by a check.
            if (EmEdicao())
                return false;
        }
    }
    // Tested after the edit is settled, so that changes left pending by the save above are
    // included in this question.
    if (Conjunto()->temPendencias()) {
        if (Confirmar(PerguntaPendentes, QStringLiteral("Yes"), this)) {
            if (const ResultadoCadastro r = controle_.aplicarPendencias(*BaseDados()); !r) {
                MostrarFalha(r);
                return false;
            }
        }
    }
    Conjunto()->cancelarEdicao();
    return true;
}

void TfPadraoCadastro::AoPressionarEsc()
{
    // While a row is being edited Esc belongs to the edit controls.
    if (EmEdicao())
        return;
    Fechar();
}
