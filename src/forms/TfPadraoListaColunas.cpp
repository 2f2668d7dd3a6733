/*
 * Moves the list's search column around and keeps the filter, the grid and the label in line with
 * it. One index addresses the dataset, the grid and colunasLista_, whose pairs hold a field name
 * and a caption. The shared state is colunaPesquisa_: selecting, sorting, hiding and showing set
 * it, and ordering turns it into a field name through nomeQualificado. Hidden columns are kept in
 * ocultas_ by caption and width, and the combo box is rebuilt from there after each change.
 */
#include "TfPadraoLista.h"

#include "ConjuntoCache.h"
#include "FiltroPesquisa.h"
#include "PerfisJanela.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>

// The columns of the list: their names and captions, the search column, sorting, hiding and showing them again.


QString TfPadraoLista::NomeColuna(int coluna) const
{
    // An index out of range, such as the -1 that stands for no column, gives an empty name, so
    // callers need not check first.
    return coluna >= 0 && coluna < colunasLista_.size() ? colunasLista_.at(coluna).first : QString();
}

QString TfPadraoLista::TituloColuna(int coluna) const
{
    return coluna >= 0 && coluna < colunasLista_.size() ? colunasLista_.at(coluna).second : QString();
}

QString TfPadraoLista::nomeQualificado(int coluna) const
{
    if (coluna < 0 || coluna >= conjunto_->quantidadeColunas())
        return QString();
    // The prefix comes from the column's search mark in the dataset, the name from colunasLista_.
    // The same index must therefore mean the same column in both.
    return DecodificarMarcaPesquisa(conjunto_->coluna(coluna).marcaPesquisa).prefixo + NomeColuna(coluna);
}

int TfPadraoLista::primeiraColunaVisivel() const
{
    // With columns 0 and 1 hidden this returns 2. When all are hidden it falls back to 0, and only
    // a dataset without columns gives -1.
    for (int i = 0; i < conjunto_->quantidadeColunas(); ++i)
        if (!grade_->isColumnHidden(i))
            return i;
    return conjunto_->quantidadeColunas() > 0 ? 0 : -1;
}

void TfPadraoLista::mostrarTituloPesquisa()
{
    lblColunaPesquisa_->setText(TituloColuna(colunaPesquisa_));
    edtPesquisa_->setAccessibleName(QStringLiteral("Pesquisar por ") + TituloColuna(colunaPesquisa_));
}

void TfPadraoLista::SelecionarColuna(int coluna, bool destacar)
{
    if (coluna < 0 || coluna >= conjunto_->quantidadeColunas())
        return;
    if (destacar)
        conjunto_->definirColunaDestacada(coluna);
    colunaPesquisa_ = coluna;
    // The caption is refreshed only while the list page is in front; FocarPesquisa writes it again
    // when the search is used.
    if (paginas_->currentWidget() == paginaLista_)
        mostrarTituloPesquisa();
    edtPesquisa_->clear();
    if (destacar)
        edtPesquisa_->setFocus();
    AtualizarComandos();
}

void TfPadraoLista::Ordenar(bool descendente)
{
    // A blank search box means no search is wanted, so the filter returns to its initial state
    // before the order is set.
    if (edtPesquisa_->text().trimmed().isEmpty())
        filtro_.restaurarInicial();
    // Nothing is loaded yet, so the query runs first and the first visible column becomes the
    // ascending order; `descendente` plays no part on this path.
    if (conjunto_->vazio()) {
        ExecutarConsulta();
        if (!conjunto_->vazio()) {
            colunaPesquisa_ = primeiraColunaVisivel();
            filtro_.definirOrdem(nomeQualificado(colunaPesquisa_), false);
            conjunto_->definirColunaDestacada(colunaPesquisa_);
            mostrarTituloPesquisa();
        }
        return;
    }
    // The highlighted column wins over the search column. It is kept in a local and highlighted
    // again at the end, after the query has run.
    const int coluna = conjunto_->colunaDestacada() >= 0 ? conjunto_->colunaDestacada() : colunaPesquisa_;
    filtro_.definirOrdem(nomeQualificado(coluna), descendente);
    colunaPesquisa_ = coluna;
    if (AplicarPesquisa())
        ExecutarConsulta();
    conjunto_->definirColunaDestacada(coluna);
}

void TfPadraoLista::reocultarColunas()
{
    for (int i = 0; i < conjunto_->quantidadeColunas(); ++i)
        grade_->setColumnHidden(i, ocultas_.contem(TituloColuna(i)));
}

void TfPadraoLista::atualizarListaOcultas()
{
    cbxColunasOcultas_->clear();
    for (const QString& e : ocultas_.entradas())
        cbxColunasOcultas_->addItem(e);
    cbxColunasOcultas_->setCurrentIndex(cbxColunasOcultas_->count() > 0 ? 0 : -1);
}

void TfPadraoLista::OcultarColunaPesquisa()
{
    const int coluna = colunaPesquisa_;
    if (coluna < 0 || coluna >= conjunto_->quantidadeColunas() || grade_->isColumnHidden(coluna))
        return;
    // The width must be read before hideColumn, because Qt reports 0 for a hidden column.
    const ColunaOculta entrada{TituloColuna(coluna), coluna, grade_->columnWidth(coluna)};
    ocultas_.acrescentar(entrada);
    atualizarListaOcultas();
    cbxColunasOcultas_->setCurrentText(entrada.texto());
    grade_->hideColumn(coluna);
    if (conjunto_->colunaDestacada() == coluna)
        conjunto_->definirColunaDestacada(-1);
    // Has to follow hideColumn, otherwise the column just hidden could be picked again.
    colunaPesquisa_ = primeiraColunaVisivel();
    mostrarTituloPesquisa();
}

void TfPadraoLista::ExibirColunaOculta()
{
    if (cbxColunasOcultas_->currentIndex() < 0)
        return;
    // The combo text is the stored entry itself, so it is read before atualizarListaOcultas
    // rebuilds the box.
    const ColunaOculta entrada = ColunaOculta::Ler(cbxColunasOcultas_->currentText());
    ocultas_.remover(entrada.titulo);
    int coluna = -1;
    for (int i = 0; i < conjunto_->quantidadeColunas(); ++i)
        if (TituloColuna(i) == entrada.titulo)
            coluna = i;
    // The entry leaves ocultas_ even when no column carries its caption any more; only the grid
    // work is skipped then.
    if (coluna >= 0) {
        grade_->showColumn(coluna);
        grade_->setColumnWidth(coluna, entrada.largura > 0 ? entrada.largura : LarguraPadraoColuna);
        colunaPesquisa_ = coluna;
        mostrarTituloPesquisa();
    }
    atualizarListaOcultas();
}

void TfPadraoLista::ExibirTodasColunas()
{
    for (const QString& e : ocultas_.entradas()) {
        const ColunaOculta entrada = ColunaOculta::Ler(e);
        for (int i = 0; i < conjunto_->quantidadeColunas(); ++i)
            if (TituloColuna(i) == entrada.titulo) {
                grade_->showColumn(i);
                grade_->setColumnWidth(i, entrada.largura > 0 ? entrada.largura : LarguraPadraoColuna);
            }
    }
    // Cleared only after the loop, which still needs the stored widths.
    ocultas_.limpar();
    atualizarListaOcultas();
    colunaPesquisa_ = conjunto_->quantidadeColunas() > 0 ? 0 : -1;
    mostrarTituloPesquisa();
}

void TfPadraoLista::PesquisarOrdenando()
{
    if (edtPesquisa_->text().trimmed().isEmpty())
        filtro_.restaurarInicial();
    filtro_.definirOrdem(nomeQualificado(colunaPesquisa_), false);
    if (AplicarPesquisa())
        ExecutarConsulta();
}

void TfPadraoLista::FocarPesquisa()
{
    mostrarTituloPesquisa();
    edtPesquisa_->setFocus();
}
