#pragma once
// The report preview: pages through the laid-out report (drawing only the page shown), zooms, finds a text, changes the page set-up, prints,
// and exports to PDF, HTML, spreadsheet and RTF (proposing the Work folder). The report cannot be edited here.

#include "ServicoRelatorios.h"

#include <QDialog>
#include <memory>

class QAction;
class QLabel;
class QLineEdit;
class QPrinter;
class QScrollArea;
class QTimer;
class FolhaPrevia;

class TfVisualizarRelatorio : public QDialog {
    Q_OBJECT
public:
    enum class Formato { Pdf, Html, Planilha, Rtf };

    TfVisualizarRelatorio(RelatorioPreparado relatorio, QWidget* pai = nullptr);
    ~TfVisualizarRelatorio() override;

    int PaginaAtual() const;
    /// The page count (counted now if the count under way has not ended).
    int TotalPaginas() const;
    /// The pages of a list are counted while the preview is open, a slice of rows at each turn of the event loop;
    /// the first page is shown before. True while that count goes on.
    bool Contando() const;
    /// Rows counted at each turn (for every preview opened afterwards).
    static void DefinirLinhasPorPasso(int linhas);
    void IrParaPagina(int pagina);
    /// Finds the text from the page after the current one (wrapping to the first); false when absent.
    bool Localizar(const QString& texto);
    /// Writes the report in the format; false (message shown) when the file cannot be written.
    bool Exportar(Formato formato, const QString& arquivo);
    /// The file name the export dialog proposes: the Work folder and the report's base name.
    QString ArquivoProposto(Formato formato) const;
    QPrinter* Impressora() const { return impressora_.get(); }

signals:
    /// The count of the pages has ended.
    void PaginasContadas(int paginas);

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void criarBarra();
    /// Sizes the sheet for the zoom (fitting the whole page in the view when `ajustar_`).
    void dimensionarFolha();
    void atualizarPagina();
    void exportarComDialogo(Formato formato);
    void imprimir();
    void configurarPagina();
    /// Starts counting the pages for the printer's page, unless they are known.
    void contarPaginas();

    RelatorioPreparado relatorio_;
    std::unique_ptr<QPrinter> impressora_;
    QScrollArea* previa_ = nullptr;
    FolhaPrevia* folha_ = nullptr; ///< the page shown, drawn when it is painted
    double zoom_ = 1;              ///< screen pixels per millimetre of paper
    bool ajustar_ = true;
    QLabel* lblPagina_ = nullptr;
    QLineEdit* edtLocalizar_ = nullptr;
    QTimer* contagem_ = nullptr; ///< counts a slice of the pages at each turn while they are not known
};
