#include "ExportacaoRelatorio.h"

#include "DocumentoRelatorio.h"
#include "ModeloRelatorio.h"
#include "TbsExcel.h"

#include <QBuffer>
#include <QImage>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>
#include <QUrl>
#include <cmath>
#include <functional>

namespace {

// Visits the blocks and tables of a frame in document order (the cells of a table are not visited as blocks).
void percorrer(QTextFrame* quadro, const std::function<void(const QTextBlock&)>& bloco,
               const std::function<void(QTextTable*)>& tabela)
{
    for (auto it = quadro->begin(); !it.atEnd(); ++it) {
        if (QTextFrame* filho = it.currentFrame()) {
            if (auto* t = qobject_cast<QTextTable*>(filho))
                tabela(t);
            else
                percorrer(filho, bloco, tabela);
        } else if (it.currentBlock().isValid()) {
            bloco(it.currentBlock());
        }
    }
}

QString textoCelula(QTextTable* t, int linha, int coluna)
{
    const QTextTableCell c = t->cellAt(linha, coluna);
    QStringList partes;
    for (auto it = c.begin(); !it.atEnd(); ++it)
        if (it.currentBlock().isValid())
            partes << it.currentBlock().text();
    return partes.join(QLatin1Char('\n')).replace(QChar::LineSeparator, QLatin1Char('\n')).remove(QChar(QuebraOpcional)).trimmed();
}

// The picture of an image character of a block, as PNG bytes with its size on the page in pixels; empty when the
// fragment is text or its picture cannot be had.
struct ImagemBloco {
    QByteArray png;
    QSizeF tamanho;
};
ImagemBloco imagemDoFragmento(const QTextFragment& f, const QTextDocument* documento)
{
    if (!f.charFormat().isImageFormat())
        return {};
    const QTextImageFormat formato = f.charFormat().toImageFormat();
    const QString nome = formato.name();
    QImage imagem;
    static const QString Prefixo = QStringLiteral("data:image/png;base64,");
    if (nome.startsWith(Prefixo))
        imagem = QImage::fromData(QByteArray::fromBase64(nome.mid(Prefixo.size()).toLatin1()), "PNG");
    if (imagem.isNull() && documento) {
        const QVariant r = documento->resource(QTextDocument::ImageResource, QUrl(nome));
        imagem = r.canConvert<QImage>() ? r.value<QImage>() : QImage::fromData(r.toByteArray());
    }
    if (imagem.isNull())
        return {};
    QByteArray png;
    QBuffer saida(&png);
    saida.open(QIODevice::WriteOnly);
    imagem.save(&saida, "PNG");
    const QSizeF tamanho(formato.width() > 0 ? formato.width() : imagem.width(),
                         formato.height() > 0 ? formato.height() : imagem.height());
    return {png, tamanho};
}

// The pictures of a block, in order.
QList<ImagemBloco> imagensDoBloco(const QTextBlock& b)
{
    QList<ImagemBloco> imagens;
    for (auto it = b.begin(); !it.atEnd(); ++it) {
        ImagemBloco i = imagemDoFragmento(it.fragment(), b.document());
        if (!i.png.isEmpty())
            imagens << i;
    }
    return imagens;
}

// The text of a block without its image characters.
QString textoSemImagens(const QTextBlock& b)
{
    return b.text()
        .remove(QChar::ObjectReplacementCharacter)
        .remove(QChar(QuebraOpcional))
        .replace(QChar::LineSeparator, QLatin1Char('\n'))
        .trimmed();
}

// A per cent as the reports print it ("-6,72 %"): the fraction and its decimals.
bool PercentualExibido(const QString& texto, double& fracao, int& decimais)
{
    static const QRegularExpression forma(QStringLiteral("^(.*\\d)[\\s\\x{00A0}]*%$")); // the page keeps a no-break space
    const QRegularExpressionMatch m = forma.match(texto.trimmed());
    double valor = 0;
    if (!m.hasMatch() || !NumeroExibido(m.captured(1), valor, decimais))
        return false;
    fracao = valor / 100;
    return true;
}

bool celulaNegrito(QTextTable* t, int linha, int coluna)
{
    const QTextTableCell c = t->cellAt(linha, coluna);
    return c.firstCursorPosition().charFormat().fontWeight() >= QFont::Bold;
}

// ---- Spreadsheet ----

class Planilha {
public:
    explicit Planilha(TbsExcel& x) : x_(x) {}

    void paragrafo(const QTextBlock& b)
    {
        // A chart is a picture in the workbook, on as many rows as it is high.
        for (const ImagemBloco& i : imagensDoBloco(b)) {
            x_.InserirImagem(linha_, 1, i.png, LarguraImagem / std::max(LarguraImagem, i.tamanho.width()));
            const double altura = i.tamanho.height() * LarguraImagem / std::max(LarguraImagem, i.tamanho.width());
            linha_ += int(std::ceil(altura / AlturaLinha)) + 1;
        }
        const QString texto = textoSemImagens(b);
        if (texto.isEmpty())
            return;
        TbsExcel::Estilo e;
        e.negrito = b.charFormat().fontWeight() >= QFont::Bold || b.begin().fragment().charFormat().fontWeight() >= QFont::Bold;
        escrever(linha_++, 1, texto, e);
    }

    /// `semTitulos`: the table goes on from the part before, its column titles are already written;
    /// `continua`: it goes on in the part after.
    void tabela(QTextTable* t, bool semTitulos, bool continua)
    {
        const int cabecalhos = std::max(1, t->format().headerRowCount());
        for (int l = semTitulos ? t->format().headerRowCount() : 0; l < t->rows(); ++l) {
            for (int c = 0; c < t->columns(); ++c) {
                const QTextTableCell celula = t->cellAt(l, c);
                if (celula.row() != l || celula.column() != c)
                    continue; // the rest of a merged cell
                TbsExcel::Estilo e;
                const bool titulo = !semTitulos && l < cabecalhos && (t->rows() > 1 || continua);
                e.negrito = titulo || celulaNegrito(t, l, c);
                if (titulo) {
                    e.corFundo = CoresPlanilha::ccLightYellow;
                    e.inferior = {TCellLineStyle::clsContinuous, TCellBorder::cbThin, 0};
                } else {
                    e.superior = {TCellLineStyle::clsContinuous, TCellBorder::cbHairline, 0xC0C0C0};
                }
                const QString texto = textoCelula(t, l, c);
                escrever(linha_, c + 1, texto, e);
                larguras_[c + 1] = std::max(larguras_.value(c + 1), texto.size());
            }
            ++linha_;
        }
        if (!continua)
            ++linha_; // a blank row after each table
    }

    /// A row of a table written from its texts: the column titles in the house style, or a row of values.
    /// `numeros`: the columns whose texts may be numbers (all when empty); the others are written as text.
    void linhaTabela(const QStringList& textos, bool titulo, bool negrito = false, const QList<bool>& numeros = {})
    {
        for (qsizetype c = 0; c < textos.size(); ++c) {
            TbsExcel::Estilo e;
            e.negrito = titulo || negrito;
            if (titulo) {
                e.corFundo = CoresPlanilha::ccLightYellow;
                e.inferior = {TCellLineStyle::clsContinuous, TCellBorder::cbThin, 0};
            } else {
                e.superior = {TCellLineStyle::clsContinuous, TCellBorder::cbHairline, 0xC0C0C0};
            }
            const int coluna = int(c) + 1;
            if (numeros.isEmpty() || numeros.value(c))
                escrever(linha_, coluna, textos[c], e);
            else
                x_.EscreverValor(linha_, coluna, textos[c], e);
            larguras_[coluna] = std::max(larguras_.value(coluna), textos[c].size());
        }
        ++linha_;
    }
    /// A paragraph of text on a row of its own.
    void texto(const QString& t, bool negrito)
    {
        TbsExcel::Estilo e;
        e.negrito = negrito;
        escrever(linha_++, 1, t, e);
    }
    void pularLinha() { ++linha_; }

    /// The row the next paragraph or table row goes to: the rows before it are complete.
    int proximaLinha() const { return linha_; }

    void larguras()
    {
        for (auto it = larguras_.cbegin(); it != larguras_.cend(); ++it) {
            const QString col = LetrasColuna(it.key()) + QLatin1Char('1'); // a cell of the column
            x_.LarguraColuna(std::clamp(it.value() + 2.0, 8.0, 60.0), col, col);
        }
    }

private:
    static constexpr double LarguraImagem = 720; ///< pixels: a wider picture is scaled down to it
    static constexpr double AlturaLinha = 20;    ///< pixels of a row of the default height

    void escrever(int linha, int coluna, const QString& texto, TbsExcel::Estilo e)
    {
        double valor = 0;
        int decimais = 0;
        QVariant v = texto;
        if (PercentualExibido(texto, valor, decimais)) {
            v = valor;
            e.formato = QStringLiteral("0") + (decimais > 0 ? QStringLiteral(".") + QString(decimais, QLatin1Char('0')) : QString())
                        + QLatin1Char('%');
            e.alinhado = true;
            e.alinhamento = TCellAlignment::ceaRight;
        } else if (NumeroExibido(texto, valor, decimais)) {
            v = valor;
            e.formato = decimais > 0 ? QStringLiteral("#,##0.") + QString(decimais, QLatin1Char('0')) : QStringLiteral("#,##0");
            e.alinhado = true;
            e.alinhamento = TCellAlignment::ceaRight;
        }
        x_.EscreverValor(linha, coluna, v, e);
    }

    TbsExcel& x_;
    int linha_ = 1;
    QMap<int, qsizetype> larguras_;
};

// ---- RTF ----

QString escaparRtf(const QString& texto)
{
    QString s;
    for (const QChar ch : texto) {
        const ushort u = ch.unicode();
        if (u == QuebraOpcional)
            continue; // the page's break opportunity, not text
        if (ch == QLatin1Char('\\') || ch == QLatin1Char('{') || ch == QLatin1Char('}'))
            s += QLatin1Char('\\') + ch;
        else if (ch == QLatin1Char('\t'))
            s += QStringLiteral("\\tab ");
        else if (ch == QChar::LineSeparator || ch == QLatin1Char('\n'))
            s += QStringLiteral("\\line ");
        else if (u < 0x80)
            s += ch;
        else
            s += QStringLiteral("\\u%1?").arg(short(u));
    }
    return s;
}

// A picture as RTF: the PNG bytes in hexadecimal, with its size in pixels and on the page in twips (15 per pixel).
QString imagemRtf(const ImagemBloco& i)
{
    const int largura = qRound(i.tamanho.width()), altura = qRound(i.tamanho.height());
    QImage lida = QImage::fromData(i.png, "PNG");
    return QStringLiteral("{\\pict\\pngblip\\picw%1\\pich%2\\picwgoal%3\\pichgoal%4\n%5}")
        .arg(lida.width())
        .arg(lida.height())
        .arg(largura * 15)
        .arg(altura * 15)
        .arg(QString::fromLatin1(i.png.toHex()));
}

QString runs(const QTextBlock& b)
{
    QString s;
    for (auto it = b.begin(); !it.atEnd(); ++it) {
        const QTextFragment f = it.fragment();
        if (!f.isValid())
            continue;
        const ImagemBloco imagem = imagemDoFragmento(f, b.document());
        if (!imagem.png.isEmpty()) {
            s += imagemRtf(imagem);
            continue;
        }
        const QTextCharFormat c = f.charFormat();
        QString abre = QStringLiteral("{");
        if (c.fontWeight() >= QFont::Bold)
            abre += QStringLiteral("\\b");
        if (c.fontItalic())
            abre += QStringLiteral("\\i");
        if (c.fontUnderline())
            abre += QStringLiteral("\\ul");
        const double pontos = c.fontPointSize() > 0 ? c.fontPointSize() : 9;
        abre += QStringLiteral("\\fs%1 ").arg(qRound(pontos * 2));
        s += abre + escaparRtf(f.text()) + QLatin1Char('}');
    }
    return s;
}

QString alinhamento(const QTextBlock& b)
{
    const Qt::Alignment a = b.blockFormat().alignment();
    if (a & Qt::AlignRight)
        return QStringLiteral("\\qr");
    if (a & Qt::AlignHCenter)
        return QStringLiteral("\\qc");
    return QStringLiteral("\\ql");
}

// `semTitulos` and `continua` as in the spreadsheet.
QString tabelaRtf(QTextTable* t, bool semTitulos, bool continua)
{
    constexpr int LarguraTotal = 9600; // twips of an A4 line within the margins
    QString s;
    const int colunas = std::max(1, t->columns());
    for (int l = semTitulos ? t->format().headerRowCount() : 0; l < t->rows(); ++l) {
        s += QStringLiteral("\\trowd\\trgaph70");
        if (l < t->format().headerRowCount())
            s += QStringLiteral("\\trhdr");
        for (int c = 1; c <= colunas; ++c)
            s += QStringLiteral("\\clbrdrb\\brdrs\\brdrw5\\cellx%1").arg(LarguraTotal * c / colunas);
        for (int c = 0; c < colunas; ++c) {
            const QTextTableCell celula = t->cellAt(l, c);
            QString conteudo;
            if (celula.row() == l && celula.column() == c)
                for (auto it = celula.begin(); !it.atEnd(); ++it)
                    if (it.currentBlock().isValid())
                        conteudo += QStringLiteral("\\pard\\intbl%1 %2").arg(alinhamento(it.currentBlock()), runs(it.currentBlock()));
            if (conteudo.isEmpty())
                conteudo = QStringLiteral("\\pard\\intbl ");
            s += conteudo + QStringLiteral("\\cell ");
        }
        s += QStringLiteral("\\row\n");
    }
    return continua ? s : s + QStringLiteral("\\pard\\par\n");
}

// Visits the blocks and top-level tables of a part of a report, telling each table whether it goes on from the
// part before or in the part after.
void percorrerParte(const DocumentoRelatorio::ParteCorpo& parte, const std::function<void(const QTextBlock&)>& bloco,
                    const std::function<void(QTextTable*, bool, bool)>& tabela)
{
    const QList<QTextFrame*> quadros = parte.documento.rootFrame()->childFrames();
    percorrer(parte.documento.rootFrame(), bloco, [&](QTextTable* t) {
        tabela(t, parte.continuaAnterior && t == quadros.first(), parte.continuaSeguinte && t == quadros.last());
    });
}

QString cabecalhoRtf()
{
    return QStringLiteral("{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}\n"
                          "\\paperw11906\\paperh16838\\margl850\\margr850\\margt850\\margb850\n");
}

void acrescentarRtf(QString& s, const DocumentoRelatorio::ParteCorpo& parte)
{
    percorrerParte(
        parte, [&s](const QTextBlock& b) { s += QStringLiteral("\\pard%1 %2\\par\n").arg(alinhamento(b), runs(b)); },
        [&s](QTextTable* t, bool semTitulos, bool continua) { s += tabelaRtf(t, semTitulos, continua); });
}

} // namespace

bool NumeroExibido(const QString& texto, double& valor, int& decimais)
{
    static const QRegularExpression forma(QStringLiteral("^-?\\d{1,3}(\\.\\d{3})*(,(\\d+))?$|^-?\\d+(,(\\d+))?$"));
    const QString t = texto.trimmed();
    const QRegularExpressionMatch m = forma.match(t);
    if (!m.hasMatch())
        return false;
    const QString fracao = !m.captured(3).isEmpty() ? m.captured(3) : m.captured(5);
    decimais = int(fracao.size());
    bool ok = false;
    valor = QString(t).remove(QLatin1Char('.')).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
    return ok;
}

QString RtfDoDocumento(const QList<const QTextDocument*>& documentos)
{
    QString s = cabecalhoRtf();
    for (const QTextDocument* d : documentos)
        acrescentarRtf(s, {*d, false, false});
    return s + QLatin1Char('}');
}

bool ExportarRtf(const DocumentoRelatorio& documento, const QString& arquivo, QString& erro)
{
    // Written part by part: the text of a part is encoded and written before the next is laid out.
    QSaveFile saida(arquivo);
    bool ok = saida.open(QIODevice::WriteOnly);
    auto gravar = [&saida, &ok](const QString& s) { ok = ok && saida.write(s.toLatin1()) >= 0; };
    QString s = cabecalhoRtf();
    acrescentarRtf(s, {*documento.Cabecalho(), false, false});
    gravar(s);
    documento.PercorrerCorpo([&](const DocumentoRelatorio::ParteCorpo& parte) {
        QString texto;
        acrescentarRtf(texto, parte);
        gravar(texto);
    });
    gravar(QStringLiteral("}"));
    if (!ok || !saida.commit()) {
        erro = QStringLiteral("Não foi possível gravar o arquivo %1").arg(arquivo);
        return false;
    }
    return true;
}

bool ExportarPlanilha(const DocumentoRelatorio& documento, const QString& arquivo, QString& erro)
{
    // Written part by part: the rows of a part go to the workbook before the next part is laid out; the
    // column widths, known only at the end, are set when it is finished.
    TbsExcel x;
    if (!x.AbrirPlanilhaContinua(arquivo)) {
        erro = x.UltimoErro();
        return false;
    }
    Planilha p(x);
    if (const ListaRelatorio* lista = documento.lista()) {
        // A list goes from its rows to the workbook, a bounded number of rows kept at a time.
        percorrerParte({*documento.Cabecalho(), false, false}, [&p](const QTextBlock& b) { p.paragrafo(b); },
                       [&p](QTextTable* t, bool semTitulos, bool continua) { p.tabela(t, semTitulos, continua); });
        QStringList titulos;
        QList<bool> numeros;
        for (const ColunaLista& c : lista->definicao().colunas) {
            titulos << c.titulo;
            numeros << c.numero;
        }
        p.linhaTabela(titulos, lista->linhas() > 0, false, QList<bool>(numeros.size(), false));
        int escritas = 0;
        lista->fonte()(0, lista->linhas(), [&](const QStringList& valores) {
            p.linhaTabela(valores, false, false, numeros);
            if (++escritas % 500 == 0)
                x.ConcluirLinhas(p.proximaLinha());
            return true;
        });
        p.pularLinha();
        if (lista->linhas() == 0)
            p.texto(lista->textoVazio(), false);
        p.texto(QStringLiteral("Totais"), true);
        bool primeira = true; // the totals table has no column titles: its first row took their style
        for (const TotalLista& t : lista->definicao().totais) {
            p.linhaTabela({t.rotulo, lista->valorTotal(t)}, primeira, t.destaque);
            primeira = false;
        }
        x.ConcluirLinhas(p.proximaLinha());
        p.larguras();
        if (!x.SalvarPlanilha()) {
            erro = x.UltimoErro();
            return false;
        }
        return true;
    }
    auto escrever = [&p, &x](const DocumentoRelatorio::ParteCorpo& parte) {
        percorrerParte(
            parte, [&p](const QTextBlock& b) { p.paragrafo(b); },
            [&p](QTextTable* t, bool semTitulos, bool continua) { p.tabela(t, semTitulos, continua); });
        x.ConcluirLinhas(p.proximaLinha());
    };
    escrever({*documento.Cabecalho(), false, false});
    documento.PercorrerCorpo(escrever);
    p.larguras();
    if (!x.SalvarPlanilha()) {
        erro = x.UltimoErro();
        return false;
    }
    return true;
}
