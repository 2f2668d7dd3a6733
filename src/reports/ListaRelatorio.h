#pragma once
// A list report drawn straight on the page: the rows of its table with the painter (the font metrics measured once
// per device, the lines of a cell broken between words by those widths), the page header, the column titles and
// the footer on every page, the totals after the last row. The pages are found by a pass over the rows that only
// measures them, all at once or a slice of rows at a time (a page is drawn as soon as it is known, before the
// rest are counted); a page is then drawn from its own rows alone.

#include "CatalogoRelatorios.h"
#include "DadosRelatorios.h"
#include "ModeloRelatorio.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QPagedPaintDevice;
class QPainter;

struct ColunaLista {
    QString titulo;
    QString campo;      ///< the data set's column
    double largura = 0; ///< share of the table's width; 0: what the others leave
    bool numero = false; ///< right-aligned, never broken
};

struct TotalLista {
    QString rotulo, variavel;
    bool destaque = false;
};

struct DefinicaoLista {
    QList<ColunaLista> colunas;
    QList<TotalLista> totais;
    QString vazio; ///< printed in place of the rows when there are none
};

/// The table of a list report; nothing for a report that is not a list.
std::optional<DefinicaoLista> DefinicaoListaDe(Relatorio r);

/// The rows [inicio, fim) of a list, handed over in order as the texts of its columns until `linha` returns false.
using FonteLinhas = std::function<void(int inicio, int fim, const std::function<bool(const QStringList&)>& linha)>;

class ListaRelatorio {
public:
    ListaRelatorio(DefinicaoLista definicao, int linhas, FonteLinhas fonte, QMap<QString, QString> variaveis,
                   RelatorioRenderizado moldura);
    ~ListaRelatorio();

    int Paginas(QPagedPaintDevice& dispositivo) const;
    /// Goes on counting the pages for the device over about `linhas` more rows; true once every page is known.
    /// The pages are counted in two readings of the rows (the column widths, then the page breaks).
    bool ContarPaginas(QPagedPaintDevice& dispositivo, int linhas) const;
    /// The page count for the device when it is known.
    std::optional<int> PaginasContadas(QPagedPaintDevice& dispositivo) const;
    /// Whether page `pagina` (from 1) exists, counting only as far as it.
    bool PaginaExiste(QPagedPaintDevice& dispositivo, int pagina) const;
    void Desenhar(QPagedPaintDevice& dispositivo, const std::function<void(int pagina, int paginas)>& andamento = {}) const;
    void DesenharPagina(QPagedPaintDevice& dispositivo, int pagina, QPainter& pintor) const;
    int PaginaDoTexto(QPagedPaintDevice& dispositivo, const QString& texto, int aPartirDe) const;
    /// The table and the totals as HTML (the page's head and header are the caller's), in slices of a bounded size.
    void EscreverHtml(const std::function<void(QStringView)>& parte) const;

    const DefinicaoLista& definicao() const { return def_; }
    int linhas() const { return linhas_; }
    const FonteLinhas& fonte() const { return fonte_; }
    /// The text of a total as the page prints it.
    QString valorTotal(const TotalLista& t) const { return variaveis_.value(t.variavel).trimmed(); }
    /// What the page prints when the list has no rows.
    const QString& textoVazio() const { return def_.vazio; }

private:
    struct Medidas;
    struct Plano;
    /// The plan for the device's page as counted so far (a new one when the page changed).
    Plano& plano(QPagedPaintDevice& dispositivo) const;
    void fixarLarguras(Plano& plano) const;
    /// Counts over up to `linhas` more rows, stopping once page `pagina` (0: the last) is known; true when all are.
    bool avancar(Plano& plano, int linhas, int pagina) const;
    const Plano& paginar(QPagedPaintDevice& dispositivo) const;
    void comecarPagina(QPainter& pintor, const Plano& plano, int pagina) const;
    double desenharLinha(QPainter& pintor, const Plano& plano, const QStringList& valores, double y) const;
    void terminarPagina(QPainter& pintor, QPagedPaintDevice& dispositivo, const Plano& plano, int pagina, double y) const;

    DefinicaoLista def_;
    int linhas_;
    FonteLinhas fonte_;
    QMap<QString, QString> variaveis_;
    RelatorioRenderizado moldura_; ///< header and footer
    mutable std::shared_ptr<Plano> plano_;
};
