/*
 * Turns RTF bytes into the text and formats of a QTextDocument in one pass from front to back.
 * LerRtf picks the way: input without the RTF signature becomes plain text, the rest goes to a
 * Leitor, whose loop sends braces to the group stack, backslashes to the control-word parser and
 * other bytes to emitir. Control words change the current Estado or the font and colour tables.
 * Characters gather into a run that despejar inserts when the format changes or a paragraph ends,
 * so text and format must change in that order. A Leitor serves one reading, since its flags and
 * tables start from their initial values.
 */
#include "LeitorRtf.h"

#include <QColor>
#include <QFile>
#include <QHash>
#include <QList>
#include <QStringDecoder>
#include <QTextBlockFormat>
#include <QTextOption>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <limits>

namespace {

// Windows-1252 differs from Latin-1 only in 0x80..0x9F.
const char16_t Cp1252[32] = {0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                             0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD,
                             0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                             0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178};

// Bytes outside the table's range equal their Unicode code point; the five unassigned bytes inside
// it give U+FFFD.
QChar CaractereWindows1252(uchar b) { return (b >= 0x80 && b < 0xA0) ? QChar(Cp1252[b - 0x80]) : QChar(b); }

QString TextoWindows1252(const QByteArray& bytes)
{
    QString s;
    s.reserve(bytes.size());
    // Plain char may be signed, so each byte goes through uchar; otherwise 0x80 and above would
    // miss the table.
    for (char c : bytes)
        s += CaractereWindows1252(uchar(c));
    return s;
}

// Plain ASCII tests, independent of the locale: an accented byte ends a control word instead of
// joining it.
bool Letra(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool Digito(char c) { return c >= '0' && c <= '9'; }
// Returns -1 for anything but a hex digit, which is how simbolo notices a damaged escape.
int ValorHex(char c)
{
    if (Digito(c))
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Deeper groups than this are counted but share the state of the deepest kept one.
constexpr qsizetype ProfundidadeMaxima = 512;
// Indents and spacing beyond 22 inches are cut.
constexpr int TwipsMaximos = 31680;
// Twips per pixel of the document (1440 twips to the inch, 96 pixels to the inch).
constexpr double TwipsPorPixel = 15.0;

// Where emitir sends a character. Groups inherit it, so everything nested in an ignored group is
// ignored too, unless a table word switches the destination.
enum class Destino { Texto, Ignorar, TabelaFontes, TabelaCores };

// The state a group inherits and gets back when it closes.
struct Estado {
    bool negrito = false, italico = false, sublinhado = false, riscado = false;
    // The default 24 is 12 points; "\fs28" gives 14.
    int meiosPontos = 24; // "\fsN": size in half points
    int cor = 0;          // "\cfN": entry of the colour table, 0 = automatic
    int fonte = -1;       // "\fN": entry of the font table, -1 = the default font
    int ucPular = 1;      // "\ucN": fallback characters after each "\uN"
    Destino destino = Destino::Texto;
    Qt::Alignment alinhamento = Qt::AlignLeft;
    // A negative recuoPrimeira is a hanging first line.
    int recuoEsquerdo = 0, recuoDireito = 0, recuoPrimeira = 0, espacoAntes = 0, espacoDepois = 0; // twips

    // Leaves ucPular and the destination alone: they are not character formatting, and resetting
    // the destination would let skipped text into the document.
    void padraoCaractere()
    {
        negrito = italico = sublinhado = riscado = false;
        meiosPontos = 24;
        cor = 0;
        fonte = -1;
    }
    void padraoParagrafo()
    {
        alinhamento = Qt::AlignLeft;
        recuoEsquerdo = recuoDireito = recuoPrimeira = espacoAntes = espacoDepois = 0;
    }
};

// What a control word does. Several words may share one value, such as "par" and "row".
enum class Palavra {
    Destino, TabelaFontes, TabelaCores, Par, Line, Tab, Caractere, Negrito, Italico, Sublinhado,
    SemSublinhado, Riscado, Tamanho, Cor, Fonte, FontePadrao, Vermelho, Verde, Azul, Plain, Pard, Alinhar,
    RecuoEsquerdo, RecuoDireito, RecuoPrimeira, EspacoAntes, EspacoDepois, Uc, U, Bin,
};

// The constructor is implicit so that the table below can be filled with short braced entries.
struct Definicao {
    Definicao(Palavra t, char16_t c = 0, Qt::Alignment a = Qt::AlignLeft) : tipo(t), caractere(c), alinhamento(a) {}
    Palavra tipo;
    char16_t caractere;        // for Caractere
    Qt::Alignment alinhamento; // for Alinhar
};

// Built once, on the first call, and only read afterwards. Keys are case-sensitive, as control
// words are. A word added here with a new Palavra also needs its case in executar.
const QHash<QByteArray, Definicao>& Palavras()
{
    static const QHash<QByteArray, Definicao> p = [] {
        QHash<QByteArray, Definicao> h;
        // Destinations whose text is not part of the document.
        for (const char* d :
             {"stylesheet", "info", "pict", "header", "headerl", "headerr", "headerf", "footer", "footerl", "footerr",
              "footerf", "footnote", "object", "fldinst", "listtable", "listoverridetable", "rsidtbl", "generator",
              "xmlnstbl", "themedata", "colorschememapping", "latentstyles", "datastore", "filetbl", "revtbl",
              "pgdsctbl", "userprops", "docvar", "template", "nonshppict", "shppict", "shp", "shpinst", "bkmkstart",
              "bkmkend", "xe", "tc", "txe", "atnid", "atnauthor", "annotation", "mmathPr", "title", "author",
              "operator", "keywords", "comment", "subject", "doccomm", "company", "category", "manager",
              "hlinkbase", "fchars", "lchars", "private", "printim", "revtim", "buptim", "creatim", "wgrffmtfilter",
              "defchp", "defpap", "listpicture", "pnseclvl", "protusertbl", "background", "sp", "sn", "sv",
              "objdata", "objclass", "blipuid", "ftnsep", "ftnsepc", "ftncn", "aftnsep", "aftnsepc", "aftncn"})
            h.insert(d, {Palavra::Destino});
        h.insert("fonttbl", {Palavra::TabelaFontes});
        h.insert("colortbl", {Palavra::TabelaCores});
        // Tables are flattened: "\cell" becomes a tab and "\row" ends the paragraph, so each table
        // row reads as one line of tabbed text.
        for (const char* d : {"par", "sect", "page", "row"})
            h.insert(d, {Palavra::Par});
        h.insert("line", {Palavra::Line});
        h.insert("tab", {Palavra::Tab});
        h.insert("cell", {Palavra::Tab});
        const struct {
            const char* nome;
            char16_t c;
        } caracteres[] = {{"emdash", 0x2014},    {"endash", 0x2013},    {"emspace", 0x2003}, {"enspace", 0x2002},
                          {"qmspace", 0x2005},   {"bullet", 0x2022},    {"lquote", 0x2018},  {"rquote", 0x2019},
                          {"ldblquote", 0x201C}, {"rdblquote", 0x201D}};
        for (const auto& c : caracteres)
            h.insert(c.nome, {Palavra::Caractere, c.c});
        h.insert("b", {Palavra::Negrito});
        h.insert("i", {Palavra::Italico});
        // QTextCharFormat gets a single underline flag here, so the dotted, double and wavy kinds
        // all turn into it.
        for (const char* u : {"ul", "uld", "uldash", "uldashd", "uldashdd", "uldb", "ulhwave", "ulldash", "ulth",
                              "ulthd", "ulthdash", "ulthdashd", "ulthdashdd", "ulthldash", "ululdbwave", "ulw",
                              "ulwave"})
            h.insert(u, {Palavra::Sublinhado});
        h.insert("ulnone", {Palavra::SemSublinhado});
        h.insert("strike", {Palavra::Riscado});
        h.insert("fs", {Palavra::Tamanho});
        h.insert("cf", {Palavra::Cor});
        h.insert("f", {Palavra::Fonte});
        h.insert("deff", {Palavra::FontePadrao});
        h.insert("red", {Palavra::Vermelho});
        h.insert("green", {Palavra::Verde});
        h.insert("blue", {Palavra::Azul});
        h.insert("plain", {Palavra::Plain});
        h.insert("pard", {Palavra::Pard});
        h.insert("ql", {Palavra::Alinhar, 0, Qt::AlignLeft});
        h.insert("qc", {Palavra::Alinhar, 0, Qt::AlignHCenter});
        h.insert("qr", {Palavra::Alinhar, 0, Qt::AlignRight});
        h.insert("qj", {Palavra::Alinhar, 0, Qt::AlignJustify});
        h.insert("li", {Palavra::RecuoEsquerdo});
        h.insert("ri", {Palavra::RecuoDireito});
        h.insert("fi", {Palavra::RecuoPrimeira});
        h.insert("sb", {Palavra::EspacoAntes});
        h.insert("sa", {Palavra::EspacoDepois});
        h.insert("uc", {Palavra::Uc});
        h.insert("u", {Palavra::U});
        h.insert("bin", {Palavra::Bin});
        return h;
    }();
    return p;
}

class Leitor {
public:
    Leitor(const QByteArray& texto, QTextDocument& documento) : t_(texto), cursor_(&documento) {}

    LeituraRtf ler(qsizetype inicio)
    {
        pos_ = inicio;
        const qsizetype n = t_.size();
        while (pos_ < n) {
            // pos_ moves on before the dispatch, so the handlers find it on the byte after the
            // brace or backslash.
            const char c = t_[pos_++];
            switch (c) {
            case '{': abrirGrupo(); break;
            case '}': fecharGrupo(); break;
            case '\\': palavraControle(); break;
            // Raw line ends only wrap the RTF source and are not text; paragraphs come from
            // control words or an escaped line end.
            case '\r':
            case '\n':
            case '\0': break;
            case '\t': emitir(QLatin1Char('\t')); break;
            default:
                // Text after the outermost group is still kept, but marks the reading as not
                // whole. Blanks and line ends there do not count.
                if (fechado_ && c != ' ')
                    sobra_ = true;
                emitir(CaractereWindows1252(uchar(c)));
            }
        }
        // The last run has no later format change or paragraph to push it out.
        despejar();
        cursor_.setBlockFormat(formatoBloco());
        return {true, fechado_ && !sobra_ && !truncado_};
    }

private:
    void abrirGrupo()
    {
        pularAnsi_ = 0;
        if (fechado_)
            sobra_ = true;
        // Past the limit only a count grows, which bounds memory on endless opening braces. With
        // 514 open groups the stack holds 512 and excedentes_ is 2.
        if (pilha_.size() < ProfundidadeMaxima)
            pilha_.append(atual_);
        else
            ++excedentes_;
    }

    void fecharGrupo()
    {
        pularAnsi_ = 0;
        // The uncounted groups are the innermost, so they close first; popping the stack here
        // would restore the state of the wrong group.
        if (excedentes_ > 0) {
            --excedentes_;
            return;
        }
        if (pilha_.isEmpty()) {
            sobra_ = true; // a closing brace without its group
            return;
        }
        // Must come before the state is restored, as the destination tested is that of the closing
        // group. It stores a font name that lacks its final semicolon.
        if (atual_.destino == Destino::TabelaFontes)
            fimFonte();
        atual_ = pilha_.takeLast();
        // The restored state may differ in any attribute, so the next character has to compare
        // formats again.
        formatoMudou_ = true;
        if (pilha_.isEmpty())
            fechado_ = true;
    }

    // Reads a word as letters, an optional signed number and one optional blank: "\fs28 Nome"
    // calls executar with "fs" and 28 and leaves pos_ on the N.
    void palavraControle()
    {
        const qsizetype n = t_.size();
        if (pos_ >= n) {
            truncado_ = true;
            return;
        }
        const char c = t_[pos_];
        if (!Letra(c)) {
            ++pos_;
            simbolo(c);
            return;
        }
        const qsizetype inicio = pos_;
        while (pos_ < n && Letra(t_[pos_]))
            ++pos_;
        // The copy is capped at 32 bytes, more than the longest word in the table, while pos_ has
        // already passed the whole run.
        const QByteArray palavra = t_.mid(inicio, std::min<qsizetype>(pos_ - inicio, 32));
        bool negativo = false;
        // A minus sign belongs to the word only when a digit follows; otherwise it stays as text.
        if (pos_ + 1 < n && t_[pos_] == '-' && Digito(t_[pos_ + 1])) {
            negativo = true;
            ++pos_;
        }
        // Separates "\b" from "\b0": both carry the value 0, but the first switches on and the
        // second off.
        bool temParametro = false;
        qint64 valor = 0;
        // Digits beyond the limit are consumed without being added, so the value stays below 10^12
        // and qint64 cannot overflow; the clamp below then fits it to int.
        while (pos_ < n && Digito(t_[pos_])) {
            if (valor < 100000000000LL)
                valor = valor * 10 + (t_[pos_] - '0');
            temParametro = true;
            ++pos_;
        }
        if (negativo)
            valor = -valor;
        valor = std::clamp<qint64>(valor, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
        // Just one blank delimits the word; a second one is text.
        if (pos_ < n && t_[pos_] == ' ')
            ++pos_;
        executar(palavra, temParametro, int(valor));
    }

    // Handles a backslash followed by a non-letter; pos_ is already past that character.
    void simbolo(char c)
    {
        switch (c) {
        case '\\':
        case '{':
        case '}': emitir(QLatin1Char(c)); break;
        case '~': emitir(QChar(0x00A0)); break;
        case '_': emitir(QChar(0x2011)); break;
        // Holds until the group closes and fecharGrupo restores the outer destination.
        case '*': atual_.destino = Destino::Ignorar; break;
        case '\r':
        case '\n': paragrafo(); break;
        case '\'': {
            // "\'e9" gives 14 and 9, and 14 * 16 + 9 = 233 is "é". Both digits are checked before
            // pos_ moves, so in "\'4}" the 4 is dropped but the brace still closes its group.
            const int alto = pos_ < t_.size() ? ValorHex(t_[pos_]) : -1;
            const int baixo = pos_ + 1 < t_.size() ? ValorHex(t_[pos_ + 1]) : -1;
            if (alto < 0 || baixo < 0) {
                // A damaged escape: its one hex digit goes with it; nothing is shown for it.
                if (alto >= 0)
                    ++pos_;
                truncado_ = truncado_ || pos_ >= t_.size();
                break;
            }
            pos_ += 2;
            emitir(CaractereWindows1252(uchar(alto * 16 + baixo)));
            break;
        }
        default: break; // "\-" optional hyphen, "\|", "\:" and unknown symbols
        }
    }

    void executar(const QByteArray& palavra, bool temParametro, int p)
    {
        // An unknown word changes nothing and the text of its group stays. That is why a field's
        // result shows: "fldrslt" is not in the table, while the instruction "fldinst" is skipped.
        const auto it = Palavras().constFind(palavra);
        if (it == Palavras().constEnd())
            return;
        const Definicao& d = it.value();
        const bool ligado = !temParametro || p != 0;
        auto twips = [p] { return std::clamp(p, -TwipsMaximos, TwipsMaximos); };
        switch (d.tipo) {
        case Palavra::Destino: atual_.destino = Destino::Ignorar; break;
        case Palavra::TabelaFontes:
            atual_.destino = Destino::TabelaFontes;
            // With no number yet, fimFonte drops any text that comes before the first "\fN" of the
            // table.
            fonteLida_ = -1;
            nomeFonte_.clear();
            break;
        case Palavra::TabelaCores:
            atual_.destino = Destino::TabelaCores;
            cores_.clear();
            corDefinida_ = false;
            vermelho_ = verde_ = azul_ = 0;
            break;
        // A paragraph does not pass through emitir, so the destination has to be tested here;
        // otherwise skipped groups would add empty paragraphs.
        case Palavra::Par:
            if (atual_.destino == Destino::Texto)
                paragrafo();
            break;
        case Palavra::Line: emitir(QChar(QChar::LineSeparator)); break;
        case Palavra::Tab: emitir(QLatin1Char('\t')); break;
        case Palavra::Caractere: emitir(QChar(d.caractere)); break;
        case Palavra::Negrito: mudarCaractere(atual_.negrito, ligado); break;
        case Palavra::Italico: mudarCaractere(atual_.italico, ligado); break;
        case Palavra::Sublinhado: mudarCaractere(atual_.sublinhado, ligado); break;
        case Palavra::SemSublinhado: mudarCaractere(atual_.sublinhado, false); break;
        case Palavra::Riscado: mudarCaractere(atual_.riscado, ligado); break;
        case Palavra::Tamanho:
            if (temParametro && p > 0) {
                // Limits the size to 1 to 400 points.
                atual_.meiosPontos = std::clamp(p, 2, 800);
                formatoMudou_ = true;
            }
            break;
        case Palavra::Cor:
            atual_.cor = std::max(0, p);
            formatoMudou_ = true;
            break;
        case Palavra::Fonte:
            // The same word names an entry inside the font table and selects one in text. In the
            // table it also finishes the entry before it.
            if (atual_.destino == Destino::TabelaFontes) {
                fimFonte();
                fonteLida_ = p;
            } else {
                atual_.fonte = p;
                formatoMudou_ = true;
            }
            break;
        case Palavra::FontePadrao: fontePadrao_ = p; break;
        case Palavra::Vermelho: componente(vermelho_, p); break;
        case Palavra::Verde: componente(verde_, p); break;
        case Palavra::Azul: componente(azul_, p); break;
        case Palavra::Plain:
            atual_.padraoCaractere();
            formatoMudou_ = true;
            break;
        // Paragraph settings need no formatoMudou_: formatoBloco reads them when the block format
        // is set, not per character.
        case Palavra::Pard: atual_.padraoParagrafo(); break;
        case Palavra::Alinhar: atual_.alinhamento = d.alinhamento; break;
        case Palavra::RecuoEsquerdo: atual_.recuoEsquerdo = twips(); break;
        case Palavra::RecuoDireito: atual_.recuoDireito = twips(); break;
        case Palavra::RecuoPrimeira: atual_.recuoPrimeira = twips(); break;
        case Palavra::EspacoAntes: atual_.espacoAntes = std::max(0, twips()); break;
        case Palavra::EspacoDepois: atual_.espacoDepois = std::max(0, twips()); break;
        case Palavra::Uc:
            // The upper limit keeps a damaged count from swallowing long stretches of text.
            if (temParametro)
                atual_.ucPular = std::clamp(p, 0, 16);
            break;
        case Palavra::U:
            if (temParametro) {
                // Code units above 32767 are written negative; nothing else outside 1..65535 is a character.
                const int codigo = p < 0 ? p + 65536 : p;
                pularAnsi_ = 0;
                emitir(codigo > 0 && codigo <= 0xFFFF ? QChar(char16_t(codigo)) : QChar(QChar::ReplacementCharacter));
                pularAnsi_ = atual_.ucPular;
            }
            break;
        // Bytes in the data may look like braces or backslashes and would upset the nesting. The
        // jump is cut to what is left, so pos_ never passes the end.
        case Palavra::Bin:
            // Raw bytes follow; they are never text.
            if (temParametro && p > 0)
                pos_ += std::min<qsizetype>(p, t_.size() - pos_);
            break;
        }
    }

    void mudarCaractere(bool& atributo, bool valor)
    {
        atributo = valor;
        formatoMudou_ = true;
    }

    // corDefinida_ tells black from automatic: "\red0\green0\blue0;" is black, a lone ";" is
    // automatic.
    void componente(int& c, int valor)
    {
        c = std::clamp(valor, 0, 255);
        corDefinida_ = true;
    }

    void emitir(QChar c)
    {
        // Comes before the destination test, so a fallback is counted off in skipped groups and
        // tables too. A "\'hh" counts as one character.
        if (pularAnsi_ > 0) {
            --pularAnsi_;
            return;
        }
        switch (atual_.destino) {
        case Destino::Ignorar: return;
        case Destino::TabelaFontes:
            // The semicolon ends a name; the 256-character limit guards against a table that never
            // closes.
            if (c == QLatin1Char(';'))
                fimFonte();
            else if (nomeFonte_.size() < 256)
                nomeFonte_ += c;
            return;
        case Destino::TabelaCores:
            if (c == QLatin1Char(';') && cores_.size() < 4096) {
                // In ";\red255\green0\blue0;" the first semicolon stores an invalid colour as
                // entry 0, and the second stores red as entry 1.
                cores_.append(corDefinida_ ? QColor(vermelho_, verde_, azul_) : QColor());
                corDefinida_ = false;
                vermelho_ = verde_ = azul_ = 0;
            }
            return;
        case Destino::Texto: break;
        }
        // The format is built only after a change, not for every character. Words that cancel out,
        // as in "\b\b0", give an equal format and do not split the run.
        if (formatoMudou_) {
            formatoMudou_ = false;
            const QTextCharFormat f = formatoCaractere();
            if (f != formatoTexto_) {
                // The waiting run belongs to the old format, so it must go out before
                // formatoTexto_ is replaced.
                despejar();
                formatoTexto_ = f;
            }
        }
        texto_ += c;
    }

    // Called at a semicolon, at the next "\fN" and when a group closes. The name is cleared each
    // time, so a repeated call finds it empty and cannot overwrite the stored font.
    void fimFonte()
    {
        const QString nome = nomeFonte_.trimmed();
        if (fonteLida_ >= 0 && !nome.isEmpty() && fontes_.size() < 4096)
            fontes_.insert(fonteLida_, nome);
        nomeFonte_.clear();
    }

    // The settings in force at the paragraph's end apply to it, so they go to the current block
    // before a new, unformatted one is started.
    void paragrafo()
    {
        despejar();
        cursor_.setBlockFormat(formatoBloco());
        cursor_.insertBlock(QTextBlockFormat(), formatoTexto_);
    }

    void despejar()
    {
        if (texto_.isEmpty())
            return;
        cursor_.insertText(texto_, formatoTexto_);
        texto_.clear();
    }

    QTextCharFormat formatoCaractere() const
    {
        QTextCharFormat f;
        f.setFontWeight(atual_.negrito ? QFont::Bold : QFont::Normal);
        f.setFontItalic(atual_.italico);
        f.setFontUnderline(atual_.sublinhado);
        f.setFontStrikeOut(atual_.riscado);
        f.setFontPointSize(atual_.meiosPontos / 2.0);
        // Entry 0, numbers beyond the table and automatic entries set no colour, leaving the text
        // to the default one.
        if (atual_.cor > 0 && atual_.cor < cores_.size() && cores_.at(atual_.cor).isValid())
            f.setForeground(cores_.at(atual_.cor));
        // Without a "\fN" the "\deffN" font applies; a number missing from the table gives an
        // empty name, and no family is set.
        const QString familia = fontes_.value(atual_.fonte >= 0 ? atual_.fonte : fontePadrao_);
        if (!familia.isEmpty())
            f.setFontFamilies({familia});
        return f;
    }

    // Converts twips to pixels: 720 / 15 = 48. With "\li720\fi-360" the margin is 48 and the
    // indent -24, so the first line starts at 24 and its tab stop, 24 further on, meets the other
    // lines at 48.
    QTextBlockFormat formatoBloco() const
    {
        QTextBlockFormat f;
        f.setAlignment(atual_.alinhamento);
        f.setLeftMargin(atual_.recuoEsquerdo / TwipsPorPixel);
        f.setRightMargin(atual_.recuoDireito / TwipsPorPixel);
        f.setTextIndent(atual_.recuoPrimeira / TwipsPorPixel);
        // A hanging first line (a list's bullet and a tab): the tab goes to the indent of the other lines, as the
        // word processors that write it do, not to the next default stop. Tab stops count from the line's start.
        if (atual_.recuoPrimeira < 0)
            f.setTabPositions({QTextOption::Tab(-atual_.recuoPrimeira / TwipsPorPixel, QTextOption::LeftTab)});
        f.setTopMargin(atual_.espacoAntes / TwipsPorPixel);
        f.setBottomMargin(atual_.espacoDepois / TwipsPorPixel);
        return f;
    }

    // A reference: the byte array must outlive the reader.
    const QByteArray& t_;
    qsizetype pos_ = 0;
    QTextCursor cursor_;
    // The outer states, one for each open group up to ProfundidadeMaxima; empty outside the
    // outermost group.
    QList<Estado> pilha_;
    Estado atual_;
    // Above zero only while pilha_ is full.
    qsizetype excedentes_ = 0;
    bool fechado_ = false;  // the outermost group was closed
    bool sobra_ = false;    // something followed it, or a brace was out of place
    bool truncado_ = false; // the text ended inside a control word
    int pularAnsi_ = 0;     // fallback characters still to skip after "\uN"
    QString texto_;         // the run not yet in the document
    // The format of every character in texto_.
    QTextCharFormat formatoTexto_;
    // Starts true so that the first character of the text sets up formatoTexto_.
    bool formatoMudou_ = true;
    QHash<int, QString> fontes_;
    int fontePadrao_ = -1;
    int fonteLida_ = -1;
    QString nomeFonte_;
    QList<QColor> cores_;
    bool corDefinida_ = false;
    int vermelho_ = 0, verde_ = 0, azul_ = 0;
};

} // namespace

LeituraRtf LerRtf(const QByteArray& texto, QTextDocument& documento)
{
    documento.clear();
    qsizetype inicio = 0;
    // A UTF-8 byte order mark would otherwise hide the signature, or show up in plain text.
    if (texto.startsWith("\xEF\xBB\xBF"))
        inicio = 3;
    while (inicio < texto.size() && (texto[inicio] == ' ' || texto[inicio] == '\r' || texto[inicio] == '\n'
                                      || texto[inicio] == '\t'))
        ++inicio;
    if (texto.mid(inicio, 5) != "{\\rtf") {
        // UTF-8 is tried first because accented Windows-1252 text seldom forms valid UTF-8: 0xE9
        // before a plain letter is an error. The flag is set by decoding, so it is asked only
        // afterwards.
        QStringDecoder utf8(QStringConverter::Utf8);
        QString simples = utf8(texto.mid(inicio));
        if (utf8.hasError())
            simples = TextoWindows1252(texto.mid(inicio));
        documento.setPlainText(simples);
        return {false, true};
    }
    Leitor leitor(texto, documento);
    return leitor.ler(inicio);
}

bool CarregarArquivoRtf(const QString& caminho, QTextDocument& documento, LeituraRtf* leitura)
{
    QFile arquivo(caminho);
    if (!arquivo.open(QIODevice::ReadOnly))
        return false;
    const QByteArray conteudo = arquivo.readAll();
    // readAll returns whatever it got even when reading fails, so the error is checked before the
    // document is touched.
    if (arquivo.error() != QFileDevice::NoError)
        return false;
    const LeituraRtf l = LerRtf(conteudo, documento);
    if (leitura)
        *leitura = l;
    return true;
}
