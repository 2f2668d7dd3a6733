/*
 * Keeps cells, widths, pictures and the selection in memory and turns them into an .xlsx file
 * through libxlsxwriter. An ordinary workbook is written whole at each save, by iniciar,
 * escreverCelula for each kept cell and concluir, and can be changed and saved again. A continuous
 * one runs iniciar when opened, hands over finished rows in ConcluirLinhas and runs concluir once,
 * at its save. Both fill a temporary file that takes the target's name at the end. Cell changes
 * pass only while the workbook is open and the row is not yet written out.
 */
#include "TbsExcel.h"

#include "FormatosPlanilha.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryFile>

#include <limits>
#include <sys/stat.h>

#include <xlsxwriter.h>

namespace CoresPlanilha {

int RgbPaleta(int indice)
{
    static const int paleta[56] = {
        0x000000, 0xFFFFFF, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0xFF00FF, 0x00FFFF, 0x800000, 0x008000,
        0x000080, 0x808000, 0x800080, 0x008080, 0xC0C0C0, 0x808080, 0x9999FF, 0x993366, 0xFFFFCC, 0xCCFFFF,
        0x660066, 0xFF8080, 0x0066CC, 0xCCCCFF, 0x000080, 0xFF00FF, 0xFFFF00, 0x00FFFF, 0x800080, 0x800000,
        0x008080, 0x0000FF, 0x00CCFF, 0xCCFFFF, 0xCCFFCC, 0xFFFF99, 0x99CCFF, 0xFF99CC, 0xCC99FF, 0xFFCC99,
        0x3366FF, 0x33CCCC, 0x99CC00, 0xFFCC00, 0xFF9900, 0xFF6600, 0x666699, 0x969696, 0x003366, 0x339966,
        0x003300, 0x333300, 0x993300, 0x993366, 0x333399, 0x333333};
    // Palette numbers start at 1 and the array at 0, so 19 reads element 18.
    return indice >= 1 && indice <= 56 ? paleta[indice - 1] : -1;
}

int RgbDeNumero(int numero)
{
    // Swaps the red and blue bytes: 128 is 0x000080, its low byte 0x80 is red, and the result is
    // 0x800000.
    const int r = numero & 0xFF, g = (numero >> 8) & 0xFF, b = (numero >> 16) & 0xFF;
    return (r << 16) | (g << 8) | b;
}

} // namespace CoresPlanilha

int NumeroColuna(const QString& letras)
{
    // Spaces around the letters and lower case are accepted. Two letters are the limit, so "ZZ",
    // 702, is the highest column; the 0 for anything else is refused later by livre and
    // Faixa::valida.
    const QString t = letras.trimmed().toUpper();
    if (t.isEmpty() || t.size() > 2)
        return 0;
    int n = 0;
    for (QChar c : t) {
        if (c < QLatin1Char('A') || c > QLatin1Char('Z'))
            return 0;
        // Base 26 with digits 1 to 26 and no zero: "AB" is 1 * 26 + 2 = 28.
        n = n * 26 + (c.unicode() - 'A' + 1);
    }
    return n;
}

QString LetrasColuna(int coluna)
{
    QString s;
    while (coluna > 0) {
        // The 1 is taken off because there is no zero digit: 28 gives remainder 1, "B", then 27 /
        // 26 = 1, "A", so "AB"; 26 gives "Z" and stops. Zero and negative numbers give an empty
        // string.
        const int resto = (coluna - 1) % 26;
        s.prepend(QChar('A' + resto));
        coluna = (coluna - 1) / 26;
    }
    return s;
}

QString NomeArquivoPlanilha(const QString& nome)
{
    const QFileInfo info(nome);
    const QString sufixo = info.suffix();
    // A name ending in a dot has an empty suffix too, so "lista." becomes "lista.xlsx" without a
    // second dot.
    if (sufixo.isEmpty())
        return nome.endsWith(QLatin1Char('.')) ? nome + QStringLiteral("xlsx") : nome + QStringLiteral(".xlsx");
    // Only the last three characters are replaced, so the dot stays: "lista.XLS" becomes
    // "lista.xlsx". Any other suffix is kept.
    if (sufixo.compare(QLatin1String("xls"), Qt::CaseInsensitive) == 0)
        return nome.left(nome.size() - 3) + QStringLiteral("xlsx");
    return nome;
}

namespace {

// The mode of a new file under the process's file-creation mask (0644 under the usual 022).
QFileDevice::Permissions permissoesDocumento()
{
    // The mask can only be read by setting it, so the second call puts the old one back.
    const mode_t mascara = ::umask(0);
    ::umask(mascara);
    const mode_t modo = 0666 & ~mascara;
    QFileDevice::Permissions p;
    const std::pair<mode_t, QFileDevice::Permissions> bits[] = {
        {S_IRUSR, QFileDevice::ReadOwner | QFileDevice::ReadUser}, {S_IWUSR, QFileDevice::WriteOwner | QFileDevice::WriteUser},
        {S_IRGRP, QFileDevice::ReadGroup}, {S_IWGRP, QFileDevice::WriteGroup},
        {S_IROTH, QFileDevice::ReadOther}, {S_IWOTH, QFileDevice::WriteOther}};
    for (const auto& [bit, permissao] : bits)
        if (modo & bit)
            p |= permissao;
    return p;
}

bool numerico(const QVariant& v)
{
    // These types become number cells. Booleans are left out because escreverCelula handles them
    // before asking here; other types, dates among them, are written as text.
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
        return true;
    default:
        return false;
    }
}

QString mensagemErro(lxw_error e) { return QString::fromUtf8(lxw_strerror(e)); }

} // namespace

/// A workbook being written: libxlsxwriter's, into a temporary file beside the target that is renamed over it
/// when finished. Dropped unfinished, it leaves nothing behind.
struct TbsExcel::Gravacao {
    // The file to delete on destruction; empty once it has been renamed to the target.
    QString temporario;
    // Owned here until workbook_close frees it; concluir then sets it to null so that the
    // destructor does not free it again.
    lxw_workbook* livro = nullptr;
    // The first sheet, which receives all cells, widths and pictures. It belongs to the workbook.
    lxw_worksheet* folha = nullptr;
    QHash<QString, lxw_format*> formatos; ///< one per distinct style
    lxw_error falha = LXW_NO_ERROR;       ///< the first failure

    // Writing goes on after a failure; keeping the first code lets concluir report what went wrong
    // first.
    void registrar(lxw_error e)
    {
        if (falha == LXW_NO_ERROR && e != LXW_NO_ERROR)
            falha = e;
    }
    ~Gravacao()
    {
        if (livro) {
            // Not closed: freeing alone would leave the sheets' row files open.
            lxw_worksheet* f = nullptr;
            LXW_FOREACH_WORKSHEET(f, livro)
            {
                // Set only when the workbook was started in constant-memory mode.
                if (f->optimize_tmpfile)
                    fclose(f->optimize_tmpfile);
                f->optimize_tmpfile = nullptr;
            }
            lxw_workbook_free(livro);
        }
        // Done last, once the workbook no longer uses the file.
        if (!temporario.isEmpty())
            QFile::remove(temporario);
    }
};

TbsExcel::TbsExcel() = default;

// Closes without saving; changes since the last save are lost.
TbsExcel::~TbsExcel() { FecharPlanilha(); }

bool TbsExcel::AbrirPlanilha(const QString& nome, bool criarPasta)
{
    FecharPlanilha();
    erro_.clear();
    // A blank name touches no disk: the workbook lives in memory until it is saved under a name.
    if (nome.trimmed().isEmpty()) {
        aberta_ = true;
        return true;
    }
    const QString arquivo = NomeArquivoPlanilha(nome);
    const QString pasta = QFileInfo(arquivo).absolutePath();
    if (!QDir(pasta).exists()) {
        if (!criarPasta) {
            erro_ = QStringLiteral("Diretório não encontrado: ") + pasta;
            return false;
        }
        if (!QDir().mkpath(pasta)) {
            erro_ = QStringLiteral("Não foi possível criar o diretório ") + pasta;
            return false;
        }
    }
    // Set before saving because SalvarPlanilha refuses a workbook that is not open, and undone if
    // the save fails. Saving the empty workbook now shows at once whether the name can be written.
    aberta_ = true;
    arquivo_ = arquivo;
    if (!SalvarPlanilha(arquivo)) {
        aberta_ = false;
        return false;
    }
    return true;
}

bool TbsExcel::AbrirPlanilhaContinua(const QString& nome)
{
    FecharPlanilha();
    erro_.clear();
    if (nome.trimmed().isEmpty()) {
        erro_ = QStringLiteral("Nome do arquivo não informado!");
        return false;
    }
    const QString arquivo = NomeArquivoPlanilha(nome);
    // The folder is not created here: when it is missing, the temporary file cannot be opened and
    // the opening fails.
    continua_ = iniciar(arquivo, true);
    if (!continua_)
        return false;
    aberta_ = true;
    arquivo_ = arquivo;
    return true;
}

void TbsExcel::ConcluirLinhas(int linha)
{
    // The limit only moves forward, so repeating a row number or giving a lower one does nothing.
    if (!aberta_ || !continua_ || linha <= linhaLivre_)
        return;
    auto it = celulas_.begin();
    // The map is sorted by row, then column, so cells leave in the ascending row order that
    // constant-memory mode requires. ConcluirLinhas(5) on a new workbook writes rows 1 to 4 and
    // stops at the first cell of row 5.
    while (it != celulas_.end() && it.key().first < linha) {
        escreverCelula(*continua_, it.key().first, it.key().second, it.value());
        it = celulas_.erase(it);
    }
    linhaLivre_ = linha;
}

bool TbsExcel::SalvarPlanilha(const QString& nome)
{
    if (!aberta_)
        return false;
    const QString arquivo = nome.trimmed().isEmpty() ? arquivo_ : NomeArquivoPlanilha(nome);
    if (arquivo.isEmpty()) {
        erro_ = QStringLiteral("Nome do arquivo não informado!");
        return false;
    }
    if (continua_) {
        // The temporary file was made for the opening name. The refusal leaves the workbook open,
        // so it can still be saved under that name.
        if (arquivo != arquivo_) {
            erro_ = QStringLiteral("A planilha está sendo gravada em %1 e só pode ser salva com esse nome.").arg(arquivo_);
            return false;
        }
        // The largest row number writes out all rows still kept.
        ConcluirLinhas(std::numeric_limits<int>::max());
        const bool ok = concluir(*continua_, arquivo);
        // Closed whether or not it succeeded, since the libxlsxwriter workbook is used up. It must
        // follow concluir, which still reads the widths, pictures and selection; the error text
        // survives the closing.
        FecharPlanilha();
        return ok;
    }
    if (!gravar(arquivo))
        return false;
    // The name changes only after a successful save, so a failed one keeps the former name for
    // later blank saves.
    arquivo_ = arquivo;
    return true;
}

void TbsExcel::FecharPlanilha()
{
    aberta_ = false;
    // Destroys an unfinished continuous workbook, which also deletes its temporary file.
    continua_.reset();
    linhaLivre_ = 1;
    celulas_.clear();
    larguras_.clear();
    imagens_.clear();
    selecao_ = {};
}

void TbsExcel::InserirImagem(int linha, int coluna, const QByteArray& png, double escala)
{
    // The written-out rows are not checked: pictures are handed over only in concluir, so one may
    // still be placed on a row already given up.
    if (aberta_ && linha >= 1 && coluna >= 1 && !png.isEmpty())
        imagens_.append({linha, coluna, png, escala});
}

std::unique_ptr<TbsExcel::Gravacao> TbsExcel::iniciar(const QString& arquivo, bool continua)
{
    const QFileInfo destino(arquivo);
    // In the target's own folder, so that the final rename stays within one file system.
    QTemporaryFile temporario(destino.absolutePath() + QStringLiteral("/.medirix_XXXXXX.xlsx"));
    if (!temporario.open()) {
        erro_ = QStringLiteral("Não foi possível gravar o arquivo ") + arquivo;
        return nullptr;
    }
    auto g = std::make_unique<Gravacao>();
    // From here on Gravacao deletes the file instead of QTemporaryFile, so each early return below
    // still cleans up.
    temporario.setAutoRemove(false);
    g->temporario = temporario.fileName();
    // Closed so that libxlsxwriter can open the file by its name.
    temporario.close();

    // Written row after row, libxlsxwriter keeps one row in memory and the rest in its own temporary file.
    lxw_workbook_options opcoes{};
    opcoes.constant_memory = continua ? LXW_TRUE : LXW_FALSE;
    g->livro = workbook_new_opt(QFile::encodeName(g->temporario).constData(), &opcoes);
    if (!g->livro) {
        erro_ = QStringLiteral("Não foi possível gravar o arquivo ") + arquivo;
        return nullptr;
    }
    // At least one sheet is made even when InitialSheets is 0 or negative. Only the first gets
    // cells; with 3, the other two stay empty.
    for (int i = 0; i < qMax(1, InitialSheets); ++i) {
        lxw_worksheet* f = workbook_add_worksheet(g->livro, nullptr);
        if (!g->folha)
            g->folha = f;
    }
    if (!g->folha) {
        erro_ = QStringLiteral("Não foi possível gravar o arquivo ") + arquivo;
        return nullptr;
    }
    return g;
}

void TbsExcel::escreverCelula(Gravacao& g, int linhaCelula, int colunaCelula, const Celula& c)
{
    // Cells count from 1 here and from 0 in libxlsxwriter: row 1, column 1 becomes 0, 0.
    const auto linha = lxw_row_t(linhaCelula - 1);
    const auto coluna = lxw_col_t(colunaCelula - 1);
    // A reference into the hash: a new style inserts a null pointer, which the next lines fill,
    // and later cells of equal style reuse that format.
    lxw_format*& formato = g.formatos[ChaveEstiloPlanilha(c.estilo)];
    if (!formato)
        formato = CriarFormatoPlanilha(g.livro, c.estilo);
    lxw_worksheet* folha = g.folha;
    // Tested first because a formula cell also has a value, its cached result. That result is
    // stored as a number, so one that cannot be read as a number becomes 0.
    if (!c.formula.isEmpty()) {
        g.registrar(worksheet_write_formula_num(folha, linha, coluna, c.formula.toUtf8().constData(), formato,
                                                c.valor.toDouble()));
    } else if (!c.valor.isValid() || c.valor.isNull()) {
        // A blank cell is still written so that its borders and colour appear.
        g.registrar(worksheet_write_blank(folha, linha, coluna, formato));
    } else if (c.valor.typeId() == QMetaType::Bool) {
        g.registrar(worksheet_write_boolean(folha, linha, coluna, c.valor.toBool(), formato));
    } else if (numerico(c.valor)) {
        g.registrar(worksheet_write_number(folha, linha, coluna, c.valor.toDouble(), formato));
    } else {
        const QString texto = c.valor.toString();
        // Empty text is treated like no value: a blank cell with its style.
        if (texto.isEmpty())
            g.registrar(worksheet_write_blank(folha, linha, coluna, formato));
        else
            g.registrar(worksheet_write_string(folha, linha, coluna, texto.toUtf8().constData(), formato));
    }
}

bool TbsExcel::concluir(Gravacao& g, const QString& arquivo)
{
    // Widths wait until here, so they can be set after rows have been written out. The null format
    // leaves the cells' own styles alone.
    for (auto it = larguras_.cbegin(); it != larguras_.cend(); ++it)
        g.registrar(worksheet_set_column(g.folha, lxw_col_t(it.key() - 1), lxw_col_t(it.key() - 1), it.value(), nullptr));
    if (selecao_.valida())
        worksheet_set_selection(g.folha, lxw_row_t(selecao_.linha1 - 1), lxw_col_t(selecao_.coluna1 - 1),
                                lxw_row_t(selecao_.linha2 - 1), lxw_col_t(selecao_.coluna2 - 1));
    for (const Imagem& i : std::as_const(imagens_)) {
        lxw_image_options opcoes{};
        opcoes.x_scale = opcoes.y_scale = i.escala;
        g.registrar(worksheet_insert_image_buffer_opt(g.folha, lxw_row_t(i.linha - 1), lxw_col_t(i.coluna - 1),
                                                      reinterpret_cast<const unsigned char*>(i.png.constData()),
                                                      size_t(i.png.size()), &opcoes));
    }
    g.registrar(workbook_close(g.livro)); // frees the workbook
    // Cleared even when closing failed, as the workbook is freed in either case.
    g.livro = nullptr;
    // Checked after the closing so that errors of single cells and of the final file both count.
    // The target has not been touched yet.
    if (g.falha != LXW_NO_ERROR) {
        erro_ = QStringLiteral("Não foi possível gravar o arquivo %1: %2").arg(arquivo, mensagemErro(g.falha));
        return false;
    }
    // QFile::rename does not overwrite, so the old file has to go first, and only once the new one
    // is complete.
    if (QFile::exists(arquivo) && !QFile::remove(arquivo)) {
        erro_ = QStringLiteral("Não foi possível substituir o arquivo ") + arquivo;
        return false;
    }
    if (!QFile::rename(g.temporario, arquivo)) {
        erro_ = QStringLiteral("Não foi possível gravar o arquivo ") + arquivo;
        return false;
    }
    g.temporario.clear(); // renamed: nothing left to remove
    // The temporary file was private; the workbook is a document like the other exports, made as any new file.
    QFile::setPermissions(arquivo, permissoesDocumento());
    return true;
}

bool TbsExcel::gravar(const QString& arquivo)
{
    // Written beside the target and renamed over it, so a failure leaves no half-written workbook.
    const std::unique_ptr<Gravacao> g = iniciar(arquivo, false);
    if (!g)
        return false;
    // The cells are only read, so they stay in memory for further changes and saves.
    for (auto it = celulas_.cbegin(); it != celulas_.cend(); ++it)
        escreverCelula(*g, it.key().first, it.key().second, it.value());
    return concluir(*g, arquivo);
}

// Creates an empty cell when there is none. Code that only looks should use CelulaEm, which adds
// nothing.
TbsExcel::Celula& TbsExcel::celula(int linha, int coluna) { return celulas_[qMakePair(linha, coluna)]; }

// The pointer must not be kept past ConcluirLinhas or FecharPlanilha, which erase cells.
const TbsExcel::Celula* TbsExcel::CelulaEm(int linha, int coluna) const
{
    const auto it = celulas_.constFind(qMakePair(linha, coluna));
    return it == celulas_.cend() ? nullptr : &it.value();
}

void TbsExcel::EscreverCelula(int linha, int coluna, TCellLineStyle estiloLinha, TCellBorder pesoLinha,
                              TCellStyle padrao, int corFundo, TFontStyle estiloFonte, int corFonte,
                              double tamanhoFonte, const QString& fonte, TCellAlignment alinhamento,
                              const QString& formato, const QVariant& valor)
{
    if (!livre(linha, coluna))
        return;
    // The style is set before the value is offered to OnBeforeWriteCell, so a cancelled write
    // still leaves the cell formatted. Diagonal borders keep what they had.
    Estilo& e = celula(linha, coluna).estilo;
    e.formato = formato;
    e.alinhado = true;
    e.alinhamento = alinhamento;
    e.fonte = fonte;
    e.tamanho = tamanhoFonte;
    e.corFonte = corFonte;
    e.negrito = estiloFonte == TFontStyle::fsBold || estiloFonte == TFontStyle::fsBoldItalic;
    e.italico = estiloFonte == TFontStyle::fsItalic || estiloFonte == TFontStyle::fsBoldItalic;
    e.corFundo = corFundo;
    e.padrao = padrao;
    const Borda borda{estiloLinha, pesoLinha, 0};
    e.superior = e.inferior = e.esquerda = e.direita = borda;
    EscreverValor(linha, coluna, valor);
}

void TbsExcel::EscreverValor(int linha, int coluna, const QVariant& valor)
{
    if (!livre(linha, coluna))
        return;
    // A copy, because the handler may change it. When it cancels, no cell is created.
    QVariant v = valor;
    bool cancelar = false;
    if (OnBeforeWriteCell)
        OnBeforeWriteCell(linha, coluna, v, cancelar);
    if (cancelar)
        return;
    Celula& c = celula(linha, coluna);
    // A leftover formula would win over the new value in escreverCelula. The style is kept.
    c.formula.clear();
    c.valor = v;
    if (OnAfterWriteCell)
        OnAfterWriteCell(linha, coluna, v);
}

void TbsExcel::EscreverValor(int linha, int coluna, const QVariant& valor, const Estilo& estilo)
{
    EscreverValor(linha, coluna, valor);
    // A cancelled write may have left no cell, and none is made just for the style; a cell that
    // already existed gets the style even then.
    if (aberta_ && celulas_.contains({linha, coluna}))
        celula(linha, coluna).estilo = estilo;
}

void TbsExcel::EscreverValorColuna(const QString& letras, int linha, const QVariant& valor)
{
    // Invalid letters give column 0, which EscreverValor ignores.
    EscreverValor(linha, NumeroColuna(letras), valor);
}

void TbsExcel::EscreverFormula(int linha, int coluna, const QString& formula, const QVariant& resultado)
{
    if (!livre(linha, coluna))
        return;
    QString f = formula;
    bool cancelar = false;
    if (OnBeforeWriteFormula)
        OnBeforeWriteFormula(linha, coluna, f, cancelar);
    if (cancelar)
        return;
    // Removed after the handler has run, so a formula it supplies may start with "=" too. If
    // nothing remains, the cell counts as a plain value holding the result.
    if (f.startsWith(QLatin1Char('=')))
        f.remove(0, 1);
    Celula& c = celula(linha, coluna);
    c.formula = f;
    c.valor = resultado;
    if (OnAfterWriteFormula)
        OnAfterWriteFormula(linha, coluna, f);
}

QVariant TbsExcel::LerValor(int linha, int coluna)
{
    if (!aberta_)
        return {};
    bool cancelar = false;
    if (OnBeforeReadCell)
        OnBeforeReadCell(linha, coluna, cancelar);
    if (cancelar)
        return {};
    const Celula* c = CelulaEm(linha, coluna);
    // A formula cell gives its cached result, as nothing is calculated here. OnAfterReadCell
    // changes only the returned copy.
    QVariant v = c ? c->valor : QVariant();
    if (OnAfterReadCell)
        OnAfterReadCell(linha, coluna, v);
    return v;
}

TbsExcel::Faixa TbsExcel::faixa(const QString& inicio, const QString& fim)
{
    static const QRegularExpression nome(QStringLiteral("^\\s*([A-Za-z]{1,2})([0-9]+)\\s*$"));
    // An empty end means a single cell. Addresses with "$" or three letters do not match and give
    // an invalid range, which the callers ignore.
    const auto m1 = nome.match(inicio), m2 = nome.match(fim.isEmpty() ? inicio : fim);
    if (!m1.hasMatch() || !m2.hasMatch())
        return {};
    Faixa f{m1.captured(2).toInt(), NumeroColuna(m1.captured(1)), m2.captured(2).toInt(), NumeroColuna(m2.captured(1))};
    // The corners may come in any order: "C5" to "A2" becomes rows 2 to 5 and columns 1 to 3.
    if (f.linha1 > f.linha2)
        std::swap(f.linha1, f.linha2);
    if (f.coluna1 > f.coluna2)
        std::swap(f.coluna1, f.coluna2);
    // Catches row 0 and row numbers too large for an int, which toInt turns into 0.
    if (f.linha1 < 1 || f.coluna1 < 1)
        return {};
    return f;
}

void TbsExcel::paraCada(const Faixa& f, const std::function<void(Celula&)>& acao)
{
    if (!aberta_ || !f.valida())
        return;
    // Starts at the first row not written out. Missing cells are created, so formatting an empty
    // range yields blank cells with a style.
    for (int l = std::max(f.linha1, linhaLivre_); l <= f.linha2; ++l)
        for (int c = f.coluna1; c <= f.coluna2; ++c)
            acao(celula(l, c));
}

void TbsExcel::BordaFaixa(TCellBorderItem item, TCellBorder peso, const QString& inicio, const QString& fim,
                          TCellLineStyle estilo, int corRgb)
{
    const Faixa f = faixa(inicio, fim);
    if (!aberta_ || !f.valida())
        return;
    const Borda b{estilo, peso, corRgb};
    for (int l = std::max(f.linha1, linhaLivre_); l <= f.linha2; ++l)
        for (int c = f.coluna1; c <= f.coluna2; ++c) {
            // Only the cells that get an edge are touched.
            const bool toca = (item != TCellBorderItem::cbiEdgeTop || l == f.linha1)
                && (item != TCellBorderItem::cbiEdgeBottom || l == f.linha2)
                && (item != TCellBorderItem::cbiEdgeLeft || c == f.coluna1)
                && (item != TCellBorderItem::cbiEdgeRight || c == f.coluna2)
                && (item != TCellBorderItem::cbiInsideHorizontal || f.linha1 < f.linha2)
                && (item != TCellBorderItem::cbiInsideVertical || f.coluna1 < f.coluna2);
            if (!toca)
                continue;
            Estilo& e = celula(l, c).estilo;
            switch (item) {
            case TCellBorderItem::cbiEdgeTop:
                if (l == f.linha1)
                    e.superior = b;
                break;
            case TCellBorderItem::cbiEdgeBottom:
                if (l == f.linha2)
                    e.inferior = b;
                break;
            case TCellBorderItem::cbiEdgeLeft:
                if (c == f.coluna1)
                    e.esquerda = b;
                break;
            case TCellBorderItem::cbiEdgeRight:
                if (c == f.coluna2)
                    e.direita = b;
                break;
            case TCellBorderItem::cbiInsideHorizontal:
                // A shared line is set on both neighbours so that they agree: in A1:A3, row 1 gets
                // it below, row 2 on both sides and row 3 above.
                if (l < f.linha2)
                    e.inferior = b;
                if (l > f.linha1)
                    e.superior = b;
                break;
            case TCellBorderItem::cbiInsideVertical:
                if (c < f.coluna2)
                    e.direita = b;
                if (c > f.coluna1)
                    e.esquerda = b;
                break;
            case TCellBorderItem::cbiDiagonalDown:
                // Diagonals belong to no edge, so each cell of the range gets one.
                e.diagonalDescendo = b;
                break;
            case TCellBorderItem::cbiDiagonalUp:
                e.diagonalSubindo = b;
                break;
            }
        }
}

void TbsExcel::CorFaixa(int corPaleta, const QString& inicio, const QString& fim)
{
    paraCada(faixa(inicio, fim), [corPaleta](Celula& c) { c.estilo.corFundo = corPaleta; });
}

void TbsExcel::PadraoFaixa(TCellStyle padrao, const QString& inicio, const QString& fim)
{
    paraCada(faixa(inicio, fim), [padrao](Celula& c) { c.estilo.padrao = padrao; });
}

void TbsExcel::LarguraColuna(double largura, const QString& inicio, const QString& fim)
{
    const Faixa f = faixa(inicio, fim);
    if (!aberta_ || !f.valida())
        return;
    // Only the columns of the range count, and written-out rows do not matter. The last width set
    // for a column is used at the save.
    for (int c = f.coluna1; c <= f.coluna2; ++c)
        larguras_[c] = largura;
}

void TbsExcel::FonteFaixa(const QString& fonte, const QString& inicio, const QString& fim)
{
    paraCada(faixa(inicio, fim), [&fonte](Celula& c) { c.estilo.fonte = fonte; });
}

void TbsExcel::TamanhoFonteFaixa(double tamanho, const QString& inicio, const QString& fim)
{
    paraCada(faixa(inicio, fim), [tamanho](Celula& c) { c.estilo.tamanho = tamanho; });
}

void TbsExcel::EstiloFonteFaixa(TFontStyle estilo, const QString& inicio, const QString& fim)
{
    paraCada(faixa(inicio, fim), [estilo](Celula& c) {
        // Both flags are assigned, so fsBold also removes italics and fsNormal clears both.
        c.estilo.negrito = estilo == TFontStyle::fsBold || estilo == TFontStyle::fsBoldItalic;
        c.estilo.italico = estilo == TFontStyle::fsItalic || estilo == TFontStyle::fsBoldItalic;
    });
}

void TbsExcel::SelecionarFaixa(const QString& inicio, const QString& fim)
{
    // An invalid address clears the selection, and concluir then sets none.
    if (aberta_)
        selecao_ = faixa(inicio, fim);
}
