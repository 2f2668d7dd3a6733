#pragma once
// The base of the windows that list and edit the rows of one table: the
// "Lista" page of TfPadraoLista plus a "Cadastro" page with the edit controls
// the derived window declares, the browse and edit states, F2 to F6, the
// required-field check and the messages of database errors.

#include "ControleCadastro.h"
#include "TfPadraoLista.h"

#include <QPointer>
#include <QStringList>
#include <functional>

class ErroBanco;
class QFormLayout;
class QLabel;
class QMenu;
class QComboBox;
class QLineEdit;
class QMenuBar;
class QToolButton;

/// One field of the "Cadastro" page as a registration window declares it; the base builds its row and binding.
struct CampoCadastro {
    enum Opcao : unsigned {
        Obrigatorio = 1,     ///< must hold a value to save
        Maiusculas = 2,      ///< what is typed turns to upper case
        SomenteLeitura = 4,  ///< shown, never typed into
        Inteiro = 8,         ///< whole numbers from 0 to 999999, checked on save
        Codigo = 16,         ///< whole numbers from 0 up
        Editavel = 32,       ///< a drop-down list that also takes typed text
        AoLado = 64,         ///< joins the previous row, after its button, instead of a row of its own
    };
    const char* objeto;           ///< object name of the control
    QString coluna;               ///< the bound column; empty leaves the control unbound
    QString legenda;              ///< the caption of its row
    unsigned opcoes = 0;          ///< `Opcao` values or'ed together
    QStringList itens = {};       ///< a drop-down list of these items instead of an edit box
    const char* botao = nullptr;  ///< object name of a "..." look-up button beside the field
    QString dicaBotao = {};       ///< the button's tool tip
    QStringList notas = {};       ///< lines of text shown beside the field
    QLineEdit** caixa = nullptr;  ///< where the built edit box is handed back (`guardarEm`)
    QComboBox** lista = nullptr;  ///< where the built drop-down list is handed back (`guardarEm`)
    QToolButton** botaoCriado = nullptr; ///< where the built look-up button is handed back (`guardarBotaoEm`)

    /// The window's typed handle of the control: set by DeclararCampos when it builds the field. An edit box handle
    /// on a field with `itens` (or a list handle on one without) is a programming error that DeclararCampos throws.
    CampoCadastro& guardarEm(QLineEdit*& destino) { caixa = &destino; return *this; }
    CampoCadastro& guardarEm(QComboBox*& destino) { lista = &destino; return *this; }
    /// The typed handle of the field's look-up button (`botao`).
    CampoCadastro& guardarBotaoEm(QToolButton*& destino) { botaoCriado = &destino; return *this; }
};

class TfPadraoCadastro : public TfPadraoLista {
    Q_OBJECT
public:
    static inline const QString TextoInclusao = ControleCadastro::TextoInclusao;
    static inline const QString TextoAlteracao = ControleCadastro::TextoAlteracao;
    static inline const QString MensagemObrigatorio = QStringLiteral("O campo \"%s\" deve conter valor!");
    static inline const QString PerguntaPendentes = QStringLiteral("Confirmar atualizações pendentes?");
    /// The range of an `Inteiro` field, kept as properties of its control.
    static constexpr int LimiteInteiro = 999999;
    static constexpr const char* PropriedadeMinimo = "inteiroMinimo";
    static constexpr const char* PropriedadeMaximo = "inteiroMaximo";
    static inline const QString MensagemDataInvalida =
        QStringLiteral("O valor \"%1\" do campo \"%2\" não é uma data válida. Digite a data como 31/12/2026.");

    /// Reads a whole number as typed or shown: an optional sign, digits or thousands groups ("1.200"), and a decimal
    /// comma followed only by zeros. False for anything else ("2,5", "1e3", "12a") and beyond the integer range.
    static bool LerInteiro(const QString& texto, int& valor);

    explicit TfPadraoCadastro(const QString& nomeJanela, QWidget* pai = nullptr);
    ~TfPadraoCadastro() override;

    /// The page where the derived window places its edit controls.
    QWidget* AreaCadastro() const { return areaCadastro_; }
    QWidget* PaginaCadastro() const { return paginaCadastro_; }
    /// The window's "Cadastro" menu (the main window may merge it into its own menu bar).
    QMenu* MenuCadastro() const { return menuCadastro_; }
    QMenuBar* BarraMenu() const { return barraMenu_; }

    /// Binds an edit box or drop-down list to a column; `obrigatorio` marks it "required".
    void VincularCampo(QWidget* controle, const QString& coluna, bool obrigatorio = false, bool somenteLeitura = false);
    /// Sets a column of the row being edited and the control bound to it.
    void DefinirValorCampo(const QString& coluna, const QVariant& valor);
    /// The value a bound control holds now, converted to its column's type (null when empty).
    QVariant ValorCampo(const QString& coluna) const;
    /// The control bound to a column; nullptr when none.
    QWidget* Controle(const QString& coluna) const;
    /// Makes an edit box turn what is typed into upper case.
    static void ForcarMaiusculas(QLineEdit* caixa);
    /// The key field: editable and focused only while including; a change needs a key shown, leaves the key
    /// read-only and focuses `focoAlteracao`.
    void DefinirCampoChave(QLineEdit* chave, QWidget* focoAlteracao);

    // ---- commands ----
    /// F2: appends a row and enters the edit state.
    virtual void Incluir();
    /// F3: edits the current row.
    virtual void Alterar();
    /// F4: deletes the current row and applies at once.
    virtual void Eliminar();
    /// F5: posts and applies the row being edited; the base checks nothing.
    virtual void Salvar();
    /// F6: drops the edit and returns to the bookmarked row.
    virtual void CancelarEdicao();

    /// Browse state: list commands on, save and cancel off, "Lista" visible.
    virtual void ModoConsulta();
    /// Edit state: bookmark the current row, only save and cancel on, "Lista" hidden.
    virtual void ModoEdicao();
    /// Required-field check of the bound controls inside a container, then a check that every number and date typed
    /// there can be read; true (after the message, with the field focused) when one failed.
    virtual bool CamposObrigatoriosVazios(QWidget* container);

    bool EmEdicao() const;
    /// The browse and edit life of the window: its state, pending row and bookmark.
    const ControleCadastro& ControleEdicao() const { return controle_; }
    /// The enabling of the commands for the state and the list's position.
    HabilitacaoCadastro Habilitacao() const;
    /// Sets and shows the status text of the "Cadastro" page.
    void MostrarSituacao(const QString& texto);
    QString Situacao() const;
    /// Shows the message of a database error (after a beep), then gives the keyboard back to the edit (DevolverFoco).
    void TraduzirErroBanco(const ErroBanco& erro);
    /// Shows the message of a failed write (after a beep), then gives the keyboard back to the edit (DevolverFoco).
    void MostrarFalha(const ResultadoCadastro& falha);
    /// After a message box: makes the window active again and puts the focus on `campo`, or, when it is not given or
    /// cannot take it, on the field that had it when the save began, else on the first field that can be typed into.
    void DevolverFoco(QWidget* campo = nullptr);

    QAction* AcaoIncluir() const { return acIncluir_; }
    QAction* AcaoAlterar() const { return acAlterar_; }
    QAction* AcaoEliminar() const { return acEliminar_; }
    QAction* AcaoSalvar() const { return acSalvar_; }
    QAction* AcaoCancelar() const { return acCancelar_; }

signals:
    /// The window entered the browse or the edit state (`ControleEdicao().estado()` tells which).
    void EstadoAlterado();

protected:
    /// An edit box on the "Cadastro" page with the given object name.
    QLineEdit* CaixaCampo(const char* objeto);
    /// Builds the declared fields in order (their look-up buttons after them all, as the tab order runs), binds
    /// them, hands each control to its typed handle and returns their form, installed as the page's layout when the
    /// page has none yet.
    QFormLayout* DeclararCampos(const QList<CampoCadastro>& campos);
    /// Shows the current row (or the row being edited) in the bound controls.
    void MostrarLinhaAtual() { carregarCampos(); }
    /// Posts and applies the edit, running `antes` first inside the same transaction; false on a database error.
    bool SalvarRegistro(const std::function<void()>& antes = {});
    /// Deletes the current row, running `antes` first inside the same transaction; false on a database error.
    bool ExcluirRegistro(const std::function<void()>& antes = {});

    bool PodeFechar() override;
    /// True while closing saves the row being typed: a save then never starts the next inclusion.
    bool Fechando() const { return fechando_; }
    /// Called right after the window itself started an inclusion ("Permanecer em inclusão"): closing while its
    /// fields still hold what the window put there drops it without asking.
    void MarcarInclusaoAutomatica();
    void AoPressionarEsc() override;
    void AoNavegar() override;
    void AtualizarComandos() override;
    void showEvent(QShowEvent* e) override;
    void childEvent(QChildEvent* e) override;

private:
    void definirSaida(bool habilitada);
    void aplicarHabilitacao(const HabilitacaoCadastro& h);
    PosicaoLista posicao() const;
    struct CampoVinculado {
        QPointer<QWidget> controle;
        QString coluna;
        bool somenteLeitura = false;
    };

    void criarAcoesCadastro();
    void criarPaginaCadastro();
    void carregarCampos();
    void coletarCampos();
    void definirEditavel(bool editavel);
    bool campoComValorInvalido(QWidget* container);
    int indiceColuna(const QString& coluna) const;

    QAction* acIncluir_;
    QAction* acAlterar_;
    QAction* acEliminar_;
    QAction* acSalvar_;
    QAction* acCancelar_;
    QMenuBar* barraMenu_;
    QMenu* menuCadastro_;
    QWidget* paginaCadastro_;
    QWidget* areaCadastro_;
    QLabel* lblSituacao_;
    QList<CampoVinculado> campos_;
    QPointer<QLineEdit> campoChave_;
    QPointer<QWidget> focoAlteracao_;
    QPointer<QWidget> focoAntesDaGravacao_;
    ControleCadastro controle_;
    bool fechando_ = false;
    bool inclusaoAutomatica_ = false;
    QStringList textosInclusaoAutomatica_;
    /// The texts of the bound controls, in binding order.
    QStringList textosCampos() const;
};
