#pragma once
// The list page shared by the registration and look-up windows: a tool bar,
// a page control with the "Lista" page (search row and grid), the query of
// select text + filter + order part, the incremental search, the order
// buttons, column choice, hidden columns and navigation.

#include "ColunasOcultas.h"
#include "ConjuntoCache.h"
#include "FiltroPesquisa.h"
#include "PlanilhaLista.h"
#include "TfFormPadrao.h"

#include <QHash>
#include <functional>

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QTabWidget;
class QTableView;
class QToolBar;
class QToolButton;
class TfdmApf;
struct DefinicaoConjunto;

class TfPadraoLista : public TfFormPadrao {
    Q_OBJECT
public:
    explicit TfPadraoLista(const QString& nomeJanela, QWidget* pai = nullptr);
    ~TfPadraoLista() override;

    // ---- set by the derived window before the first query ----
    /// The connection the query and the apply use (the data module of the run by default).
    void DefinirBaseDados(TfdmApf* dm) { dm_ = dm; }
    /// The dataset: its update statements and the tables that give column types and labels.
    void DefinirConsulta(const DefinicaoConjunto& conjunto);
    /// Select and from part of the query.
    void DefinirSelecao(const QString& selecao) { selecao_ = selecao; }
    /// The where part; values (codes of the current project, ...) reach it only as bound `valores` for its "?"
    /// markers. The search conditions grow on top of it.
    void DefinirFiltro(const QString& filtro, const QVariantList& valores = {}) { filtro_.definirFiltro(filtro, valores); }

    /// Base activation: the filter becomes the initial filter. Runs once, at the first show.
    virtual void AtivarBase();
    /// Runs select text + filter + order part; a failing query is repeated once with the initial filter.
    virtual void ExecutarConsulta();
    /// Reserved: no window sets a base filter.
    virtual void RestaurarFiltroBase() {}
    /// Adds the search box's condition to the filter; false when the query must not run.
    virtual bool AplicarPesquisa();
    /// After a save that a domain operation wrote, ends the edit with the row re-read from the store (the
    /// selection plus " where " + `condicao`, with bound `valores`) instead of re-running the whole list.
    /// False, with nothing changed, when the row cannot be read.
    bool FixarLinhaGravada(const QString& condicao, const QVariantList& valores);

    // ---- list commands ----
    void Primeiro();
    void Anterior();
    void Proximo();
    void Ultimo();
    /// "Atualizar dados": the initial filter and an empty search box.
    void AtualizarDados();
    /// "Ordem ascendente" / "Ordem descendente".
    void Ordenar(bool descendente);
    /// Enter in the search box: search with the text, or the whole list back for an empty box.
    void PesquisarTexto();
    /// Column choice by its title (`destacar`) or by a cell.
    void SelecionarColuna(int coluna, bool destacar);
    /// Hides the search column and records it in the hidden-column list.
    void OcultarColunaPesquisa();
    /// Shows again the column of the entry shown in the hidden-column list.
    void ExibirColunaOculta();
    /// Shows every hidden column again and empties the list.
    void ExibirTodasColunas();
    /// Searches with the box ordered by the search column (the search box dropped on the grid).
    void PesquisarOrdenando();
    /// Shows the search column's title and focuses the search box (the grid dropped on the search box).
    void FocarPesquisa();
    /// "Exportar para o MS Excel": asks the file name, writes the listed rows in the house style, then opens the
    /// file when "Abrir Excel ao exportar" is ticked or says "Exportação concluída!".
    void ExportarPlanilha();
    /// "Abrir Excel ao exportar"; nullptr in a window without a spreadsheet export.
    QCheckBox* CaixaAbrirPlanilha() const { return chkAbrirPlanilha_; }

    /// The file-name question of the export: gets the proposed name, false when cancelled. The default is the
    /// input box "Medirix" / "Nome do arquivo"; window tests answer it here (an empty function restores it).
    using PerguntaArquivoPlanilha = std::function<bool(QWidget* pai, QString& nome)>;
    static void DefinirPerguntaArquivoPlanilha(PerguntaArquivoPlanilha pergunta);
    /// Opens an exported file with the desktop's program; false when it cannot. Replaceable like the question.
    using AbridorArquivo = std::function<bool(const QString& arquivo)>;
    static void DefinirAbridorArquivo(AbridorArquivo abridor);

    // ---- state ----
    ConjuntoCache* Conjunto() const { return conjunto_; }
    TfdmApf* BaseDados() const { return dm_; }
    FiltroPesquisa& Filtro() { return filtro_; }
    int ColunaPesquisa() const { return colunaPesquisa_; }
    int LinhaAtual() const;
    void DefinirLinhaAtual(int linha);
    /// Column name of a grid column, from the column list.
    QString NomeColuna(int coluna) const;
    /// Title of a grid column, from the column list.
    QString TituloColuna(int coluna) const;
    const ColunasOcultas& ListaColunasOcultas() const { return ocultas_; }
    QTableView* Grade() const { return grade_; }
    QLineEdit* CaixaPesquisa() const { return edtPesquisa_; }
    QTabWidget* Paginas() const { return paginas_; }
    QWidget* PaginaLista() const { return paginaLista_; }
    QToolBar* BarraFerramentas() const { return barra_; }

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    int LarguraParaSalvar(QTableView* grade, int coluna) const override;

    /// After a move to another row (the registration window clears its status text).
    virtual void AoNavegar() {}
    /// Enables the list commands by the rows and the position.
    virtual void AtualizarComandos();
    /// Shows the spreadsheet button and, on the list page, "Abrir Excel ao exportar", remembered in "Preferences"
    /// under "Excel" + window name.
    void HabilitarPlanilha();
    /// The sheet of the list export; windows with a spreadsheet export describe theirs.
    virtual DefinicaoPlanilha DescreverPlanilha() const { return {}; }
    /// Shows a database error (beep and message).
    void MostrarErroBanco(const QString& mensagem);
    /// Beep and a message with one text argument in place of "%s".
    void MensagemFormatada(const QString& modelo, const QString& argumento);

    QAction* acPrimeiro_;
    QAction* acAnterior_;
    QAction* acProximo_;
    QAction* acUltimo_;
    QAction* acAtualizar_;
    QAction* acAscendente_;
    QAction* acDescendente_;
    QAction* acExcel_;
    QAction* acSair_;

private:
    void criarLayout();
    void criarAcoes();
    void aplicarAparencia();
    void executarConsulta(bool repetida);
    void irPara(int linha);
    void mostrarTituloPesquisa();
    void reocultarColunas();
    void atualizarListaOcultas();
    int primeiraColunaVisivel() const;
    QString nomeQualificado(int coluna) const;
    void menuTitulos(const QPoint& ponto);

    TfdmApf* dm_;
    QString tabelaPrincipal_; ///< main table of the dataset: its key is the natural order
    ConjuntoCache* conjunto_;
    QString selecao_;
    FiltroPesquisa filtro_;
    int colunaPesquisa_ = -1;
    QList<QPair<QString, QString>> colunasLista_; ///< column name, title
    ColunasOcultas ocultas_;
    QHash<QString, int> larguras_; ///< widths by column name, kept across queries
    bool ativada_ = false;
    bool largurasLidas_ = false;

    QToolBar* barra_;
    QTabWidget* paginas_;
    QWidget* paginaLista_;
    QLabel* lblPesquisarPor_;
    QLabel* lblColunaPesquisa_;
    QLineEdit* edtPesquisa_;
    QLabel* lblColunasOcultas_;
    QComboBox* cbxColunasOcultas_;
    QCheckBox* chkAbrirPlanilha_ = nullptr;
    QToolButton* btnOcultar_;
    QToolButton* btnExibir_;
    QToolButton* btnExibirTodas_;
    QTableView* grade_;
};
