#pragma once
// "Registrar Itens de Influência": rates the fourteen general system characteristics of the current project,
// one tab each, and saves them with the adjustment factor. The rules live in ItensInfluencia.h.

#include "ItensInfluencia.h"
#include "TfFormPadrao.h"

#include <QList>
#include <array>
#include <optional>

class QAction;
class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QLabel;
class QMenu;
class QRadioButton;
class QTabWidget;
class QToolBar;
class QWidget;
class TfdmApf;

class TfItensInfluenciaRegistrar : public TfFormPadrao {
    Q_OBJECT
public:
    explicit TfItensInfluenciaRegistrar(QWidget* pai = nullptr);
    ~TfItensInfluenciaRegistrar() override;
    /// The connection the window reads and writes (the data module of the run by default).
    void DefinirBaseDados(TfdmApf* dm) { dm_ = dm; }

    /// Reads the current project's row into the controls; the first load also clears the modified mark.
    void Carregar();
    /// Recomputes the four computed levels and saves the row and the factor; false when refused or failed.
    bool Salvar();
    /// Runs the "Alterna abas" step: sets the strip from "MultiLine" and stores the opposite value.
    void AlternarAbas();

    bool Modificado() const { return modificado_; }
    /// The characteristics as shown, the computed levels included.
    const ItensInfluencia& Itens() const { return itens_; }
    bool AbasEmVariasLinhas() const { return variasLinhas_; }

    QTabWidget* Paginas() const { return paginas_; }
    /// The option of `nivel` (0 to 5) of a single-choice characteristic (0-based); nullptr otherwise.
    QRadioButton* BotaoNivel(int caracteristica, int nivel) const;
    /// Box `caixa` (0-based) of a computed characteristic; nullptr otherwise.
    QCheckBox* Caixa(int caracteristica, int caixa) const;
    /// Additional option 1 to 3 of "Eficiência do Usuário Final".
    QRadioButton* OpcaoAdicional(int opcao) const;
    QWidget* PainelAdicional() const { return pnlAdicional_; }
    QLabel* RotuloFator() const { return lblFator_; }
    QLabel* RotuloTotal() const { return lblTotal_; }

protected:
    void showEvent(QShowEvent* e) override;
    bool PodeFechar() override;
    bool eventFilter(QObject* objeto, QEvent* e) override;

private:
    void criarAcoes();
    void criarPaginas();
    QWidget* criarPagina(int caracteristica);
    QWidget* opcaoComTexto(QAbstractButton* botao, const QString& texto, QWidget* pai);
    void criarFaixaAbas();
    void distribuirAbas();
    void definirVariasLinhas(bool sim);
    void marcarModificado();
    void recalcular();
    void mostrarFator();

    TfdmApf* dm_;
    QTabWidget* paginas_ = nullptr;
    QWidget* pnlAbas_ = nullptr;       ///< the strip in several lines
    QButtonGroup* grupoAbas_ = nullptr;
    int colunasAbas_ = 0;              ///< buttons per line of the strip, as its width allows
    QToolBar* barra_ = nullptr;
    QMenu* menuRegistro_ = nullptr;
    QAction* acSalvar_ = nullptr;
    QAction* acSair_ = nullptr;
    QAction* acAlternarAbas_ = nullptr;
    std::array<QButtonGroup*, NumeroCaracteristicas> grupos_{};
    std::array<QList<QCheckBox*>, NumeroCaracteristicas> caixas_{};
    std::array<QLabel*, NumeroCaracteristicas> rotulosNivel_{};
    QButtonGroup* grupoAdicional_ = nullptr;
    QWidget* pnlAdicional_ = nullptr;
    QLabel* lblTotal_ = nullptr;
    QLabel* lblFator_ = nullptr;
    ItensInfluencia itens_;
    std::optional<ItensInfluencia> lidos_; ///< the row as last read or saved; none when the project had no row
    bool modificado_ = false;
    bool carregando_ = false;
    bool carregado_ = false;
    bool variasLinhas_ = true;
    bool conectadaAtivacao_ = false;
};
