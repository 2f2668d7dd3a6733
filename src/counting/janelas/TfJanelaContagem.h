#pragma once
// The frame shared by the count windows: the "Pontos" menu and the tool bar
// ("Calcular", "Imprimir", "Visualizar", "Exit"), labelled figures in groups,
// the fourteen characteristics, and the size check before printing.

#include "CatalogoRelatorios.h"
#include "GraficoBarras.h"
#include "TfFormPadrao.h"

#include <QHash>

struct ItensInfluencia;
struct PedidoRelatorio;
struct PontosDesenvolvimento;
class QAction;
class QFormLayout;
class QHBoxLayout;
class QGroupBox;
class QLabel;
class QTabWidget;
class QuadroGrafico;
class QVBoxLayout;
class TbsMenu;
class TfdmApf;

/// One labelled figure of a group.
struct LinhaContagem {
    const char* legenda;
    const char* nome; ///< object name of the value label
};

class TfJanelaContagem : public TfFormPadrao {
    Q_OBJECT
public:
    /// The connection the count uses (the data module of the run by default).
    void DefinirBaseDados(TfdmApf* dm) { dm_ = dm; }

    /// Recomputes the count of the current project and shows it.
    virtual void Calcular() = 0;
    /// Refuses a project without size; otherwise prints, or previews, the window's count report.
    void Imprimir();
    void Visualizar();

    /// The value label of a figure by its object name (nullptr when the window has none).
    QLabel* Valor(const QString& nome) const { return valores_.value(nome); }
    /// The label that shows the size class.
    QLabel* Tamanho() const { return tamanho_; }
    /// The chart page's chart (nullptr when the window has none).
    QuadroGrafico* QuadroDoGrafico() const { return grafico_; }

protected:
    /// `sair` is the caption of the menu's last entry ("Sair" or "Sai&r"); `relatorio` is the report it prints.
    TfJanelaContagem(const QString& nomeJanela, const QString& titulo, int topico, const QString& sair,
                     Relatorio relatorio, QWidget* pai);

    void showEvent(QShowEvent* e) override;
    /// What the window adds to its report's request (nothing by default).
    virtual void CompletarPedido(PedidoRelatorio& pedido) const;

    /// Adds a group with one value label per line, in order; the labels start with the placeholder.
    QGroupBox* AdicionarGrupo(const QString& titulo, std::initializer_list<LinhaContagem> linhas);
    /// Adds " Funções " with one line per development type ("lbl" + type code); `conversaoUnica` gives the
    /// indicative count's single "Conversão de Dados" line instead of the two conversion types.
    void AdicionarFuncoes(bool conversaoUnica = false);
    /// Adds "Pontos de Função (detalhe)": "Não Ajustados", "Fator de Ajuste", "Total de Pontos".
    void AdicionarDetalhe();
    /// Adds the fourteen characteristics and their "Total".
    void AdicionarCaracteristicas();
    /// Adds the size group with the given caption.
    void AdicionarTamanho(const QString& titulo, const QString& legenda);

    /// Writes a figure through the display formatter.
    void Mostrar(const QString& nome, const QString& formato, double valor);
    /// Writes the totals of the given development types.
    void MostrarTipos(const PontosDesenvolvimento& pontos, const QStringList& tipos);
    /// Writes "Não Ajustados", "Fator de Ajuste" and "Total de Pontos".
    void MostrarDetalhe(double naoAjustados, double fator, double ajustados);
    /// Writes the fourteen levels and their total.
    void MostrarCaracteristicas(const ItensInfluencia& itens);
    void MostrarTamanho(const QString& classe);
    /// Puts the figures on a page "Contagem" and adds the page "Gráfico" beside it.
    void AdicionarGrafico();
    /// Shows the chart on the chart page.
    void MostrarGrafico(const Grafico& grafico);

    TfdmApf* dm_;

private:
    /// A value label (starting with the placeholder) on a line of the group's form.
    void adicionarValor(QFormLayout* formulario, const QString& legenda, const QString& nome);
    /// The label's accessible name and description follow the figure it shows.
    static void anunciarValor(QLabel* valor);
    static constexpr char PropriedadeLegenda[] = "legendaValor";
    void relatorio(bool visualizar);
    /// Reads the count again when the functions of the project it shows were saved elsewhere.
    void aoMudarFuncoes(const QString& aplicativo, const QString& projeto);

    QVBoxLayout* principal_;
    QWidget* paginaContagem_;
    QTabWidget* paginas_ = nullptr;
    QuadroGrafico* grafico_ = nullptr;
    QHBoxLayout* colunas_;
    QVBoxLayout* corpo_;
    QHash<QString, QLabel*> valores_;
    QLabel* tamanho_ = nullptr;
    Relatorio relatorio_;
    TbsMenu* pintorMenu_;
    bool conectadaAtivacao_ = false;
};
