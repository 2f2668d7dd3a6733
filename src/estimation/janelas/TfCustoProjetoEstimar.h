#pragma once
// "Estimar Custo de Projetos": the cost model for the current project, with
// the team allocation, the model parameters and scenarios, printing and the
// appropriation of the cost to the phases. One design for development and
// enhancement projects.

#include "Contexto.h"
#include "DadosEstimativa.h"
#include "EstimativaProjeto.h"
#include "TfFormPadrao.h"

#include <QHash>

class PaginaCenarios;
class PaginaEstimativasGravadas;
class QBoxLayout;
class QCheckBox;
class QGridLayout;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableWidget;
class QToolButton;
class TfdmApf;

class TfCustoProjetoEstimar : public TfFormPadrao {
    Q_OBJECT
public:
    static inline const QString SemTamanho = QStringLiteral("Projeto sem tamanho definido!");
    static inline const QString SemRecursos = QStringLiteral("Não há recursos alocados!");
    static inline const QString SemCusto = QStringLiteral("Não existe custo a apropriar!");

    void DefinirBaseDados(TfdmApf* dm) { dm_ = dm; }
    bool Melhoria() const { return melhoria_; }

    /// Size of the project in the chosen mode; a database error keeps the size shown and clears the class.
    void CalcularTamanho();
    /// The whole calculation with the values on screen; reads the team again.
    void CalcularCusto();
    /// "Calcular": the size when none is shown yet, then the calculation.
    void Calcular();
    /// Reads the environment of the code typed, fills its fields and recalculates (leaving the field).
    void AoSairAmbiente();
    /// "Alocar", "Excluir" and "Apropriar Custos".
    void Alocar();
    void Excluir();
    void ApropriarCustos();
    /// "Imprimir" (straight to the printer) and "Visualizar" (preview), after the checks.
    void Imprimir();
    void Visualizar();
    /// "Visualizar Comparação": previews "Comparação de Cenários" after the checks of printing.
    void VisualizarCenarios();
    /// Sets a scenario's parameters and recalculates.
    void AplicarCenario(Cenario cenario);

    /// The estimate as shown, for the report and for tests.
    Estimativa EstimativaAtual() const;
    QComboBox* Fator(const QString& chave) const { return fatores_.value(chave); }
    /// The page "Comparação de Cenários".
    PaginaCenarios* Cenarios() const { return cenarios_; }

    /// "Gravar Estimativa": saves the estimate on screen, calculated first when it is not, under the title typed
    /// on the page "Estimativas Gravadas".
    void GravarEstimativa();
    /// "Comparar": the two saved estimates selected, or the one selected and the estimate on screen, side by side.
    void CompararEstimativas();
    /// "Visualizar Estimativa": the report of the selected saved estimate, exactly as it was saved.
    void VisualizarEstimativaGravada();
    /// "Excluir Estimativa": deletes the selected saved estimate after the question.
    void ExcluirEstimativaGravada();
    /// The page "Estimativas Gravadas".
    PaginaEstimativasGravadas* Gravadas() const { return gravadas_; }

protected:
    TfCustoProjetoEstimar(bool melhoria, const QString& nomeJanela, int topico, const ContextoProjeto& projeto,
                          QWidget* pai);

    void showEvent(QShowEvent* e) override;
    bool PodeFechar() override;
    bool eventFilter(QObject* alvo, QEvent* evento) override;

private:
    QWidget* criarPainelTamanho();
    QWidget* criarPainelParametros();
    QWidget* criarPaginaCusto();
    QWidget* criarPaginaCocomo();
    QWidget* criarPaginaCenarios();
    QWidget* criarPaginaGravadas();
    /// Reads the project's saved estimates into their page; a database error is shown.
    void carregarGravadas();
    /// Shows or hides the schedule-compression warning of the result.
    void mostrarCompressao(const ResultadoCusto& r);
    void criarComandos();
    /// Lays the parameters' label and field pairs out three in a row, or two in a narrow window (with the time
    /// equation's text above its fields and the outputs under the team).
    void disporParametros(bool estreita);
    void carregarPreferencias();
    void salvarPreferencias();
    /// Saves N or C on leaving its field, when the text reads as a number.
    void gravarParametroTempo(QLineEdit* campo, const QString& chave);
    /// False (after the message, with the focus back in the field) when the text does not read as a number.
    bool conferirNumero(QWidget* campo, const QString& texto, const QString& legenda, bool naoNegativo = false);
    /// Every number typed for the calculation reads; the first that does not is named.
    bool camposLegiveis();
    /// Ends the edit in progress (its field saves what it must) and checks every number; false after a message.
    bool terminarEdicao();
    /// Enables the multipliers only under the lines rule; `reiniciar` sets them all to "1,00".
    void ajustarMultiplicadores(bool reiniciar);
    void mostrarEquipe(const QList<MembroEquipe>& equipe);
    void mostrarResultado(const ResultadoCusto& r);
    /// Empties every output: the figures of a calculation that could not run are never left beside its inputs.
    void limparSaidas();
    /// A whole number typed in `campo`: 0 when empty; false, after saying so, when the text is not one.
    bool lerInteiro(QLineEdit* campo, const QString& legenda, int& valor);
    void trocarUtilizar(bool ligado);
    void aoSairRecurso();
    void aoSairValorDoCalculo();
    void pesquisarAmbiente();
    void pesquisarRecurso();
    bool conferirImpressao();
    /// The cost report (`cenarios` false) or the scenario comparison, printed or previewed.
    void relatorio(bool visualizar, bool cenarios = false);
    EntradaCusto entrada() const;
    ModoTamanho modo() const;

    TfdmApf* dm_;
    const bool melhoria_;
    QString aplicacao_, projeto_;
    TamanhoProjeto tamanho_;
    bool preparada_ = false;
    bool tamanhoMostrado_ = false;
    bool equipeLida_ = false;
    bool calculando_ = false;
    bool tamanhoAntigo_ = false; ///< the project's functions were saved since the size was computed
    AmbienteEscolhido ambiente_;
    QList<MembroEquipe> equipe_;
    double pontosNaoMensuraveis_ = 0;
    EntradaCusto ultimaEntrada_;
    ResultadoCusto resultado_;

    QLabel* lblTamanho_;
    QLabel* lblClasse_;
    QCheckBox* chkIndicativa_ = nullptr;
    QCheckBox* chkEstimada_ = nullptr;
    QCheckBox* chkFator_;
    QCheckBox* chkLinhas_;
    QCheckBox* chkCustoPF_;
    QLineEdit* edtAmbiente_;
    QToolButton* btnAmbiente_;
    QLabel* lblAmbiente_;
    QLineEdit* edtEsforco_;
    QLineEdit* edtProdutividade_;
    QLineEdit* edtLinhas_;
    QComboBox* cbxDias_;
    QLineEdit* edtCustoPF_;
    QComboBox* cbxRedutor_ = nullptr;
    QLineEdit* edtN_;
    QLineEdit* edtE_;
    QLineEdit* edtC_;
    QCheckBox* chkUtilizar_;
    QGridLayout* gradeParametros_ = nullptr;
    QList<std::pair<QWidget*, QWidget*>> paresParametros_; ///< label and field, in reading order
    QBoxLayout* linhaEquacao_ = nullptr;
    QBoxLayout* colunasCusto_ = nullptr;
    QTabWidget* paginas_;
    QTableWidget* grdEquipe_;
    QLineEdit* edtRecurso_;
    QToolButton* btnRecurso_;
    QLineEdit* edtQuantidade_;
    QHash<QString, QLineEdit*> saidas_;
    QLineEdit* edtFases_;
    QHash<QString, QComboBox*> fatores_;
    QLabel* lblDica_;
    QLabel* lblAvisos_; ///< the parameters typed far outside their tables, beside the figures
    PaginaCenarios* cenarios_;
    QLabel* lblCompressao_ = nullptr; ///< the team compresses the schedule below 75 % of the ideal one
    PaginaEstimativasGravadas* gravadas_ = nullptr;
};

class TfCustoProjetoDEstimar : public TfCustoProjetoEstimar {
    Q_OBJECT
public:
    /// The window of the project `projeto` (the current one when it opens).
    explicit TfCustoProjetoDEstimar(const ContextoProjeto& projeto, QWidget* pai = nullptr);
};

class TfCustoProjetoMEstimar : public TfCustoProjetoEstimar {
    Q_OBJECT
public:
    /// The window of the project `projeto` (the current one when it opens).
    explicit TfCustoProjetoMEstimar(const ContextoProjeto& projeto, QWidget* pai = nullptr);
};
