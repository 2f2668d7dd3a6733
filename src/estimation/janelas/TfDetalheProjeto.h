#pragma once
// The frame of the project detail windows ("Detalhar Fases", "Detalhar Custos"):
// an upper panel, a tool bar, a list page and an "Operação" page that is shown
// only while a row is being included or changed, with "Confirmar" and "Retornar".

#include "Contexto.h"
#include "TfFormPadrao.h"

class QAction;
class QFormLayout;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QTabWidget;
class QTableWidget;
class QToolBar;
class TfdmApf;

class TfDetalheProjeto : public TfFormPadrao {
    Q_OBJECT
public:
    static inline const QString Inclusao = QStringLiteral("INCLUIR");
    static inline const QString Alteracao = QStringLiteral("ALTERAR");
    static inline const QString FaseNaoRegistrada = QStringLiteral("Fase não registrada!");

    void DefinirBaseDados(TfdmApf* dm) { dm_ = dm; }
    QTableWidget* Lista() const { return grade_; }
    /// "INCLUIR", "ALTERAR", or empty while the operation page is hidden.
    QString Operacao() const;

    virtual void Incluir() = 0;
    virtual void Alterar() = 0;
    virtual void Excluir() = 0;
    virtual void Confirmar() = 0;
    /// Shows the list page again and reads the list.
    void Retornar();
    /// Reads the list (and whatever the window shows with it).
    virtual void LerLista() = 0;

protected:
    TfDetalheProjeto(const QString& nomeJanela, const QString& titulo, int topico, const QString& paginaLista,
                     const QStringList& colunas, const ContextoProjeto& projeto, QWidget* pai);

    void showEvent(QShowEvent* e) override;

    /// Adds a tool-bar command before "Sair".
    QAction* AdicionarComando(const char* nome, const QString& texto, const char* icone);
    /// The panel above the pages and the form of the operation page.
    QHBoxLayout* PainelSuperior() const { return painel_; }
    QFormLayout* FormularioOperacao() const { return formulario_; }
    /// Shows the operation page with its caption.
    void AbrirOperacao(const QString& operacao);
    /// Fills the list; each row is the texts of the columns, numbers already formatted.
    void MostrarLinhas(const QList<QStringList>& linhas, const QList<int>& colunasNumericas);
    /// The text of a column of the current row; empty without one.
    QString TextoAtual(int coluna) const;
    bool TemLinha() const;
    /// Leaving a phase number: shows its description (cleared for an empty number), or says "Fase não
    /// registrada!" and gives the focus back to the number (false).
    bool ConferirFase(QLineEdit* numero, QLineEdit* descricao);
    /// True while the message of ConferirFase is open.
    bool Conferindo() const { return verificando_; }

    TfdmApf* dm_;
    QString aplicacao_, projeto_;

private:
    QTabWidget* paginas_;
    QWidget* paginaOperacao_;
    QTableWidget* grade_;
    QToolBar* barra_;
    QAction* sair_ = nullptr;
    QHBoxLayout* painel_;
    QFormLayout* formulario_;
    QLabel* lblOperacao_;
    bool preparada_ = false;
    bool verificando_ = false;
};
