/*
 * Translates a cell style of the workbook into a libxlsxwriter format and gives that style a text
 * key. The two public functions read the same fields of the style, so styles with equal keys ask
 * for the same formatting and can share one format. Both go through estiloBorda for the borders,
 * while the fill pattern enters the key untranslated. A property added to the format has to be
 * added to the key as well, or different styles would be taken as equal.
 */
#include "FormatosPlanilha.h"

// A cell style of the workbook turned into a format of libxlsxwriter.

namespace {

// Weight picks the line for continuous borders and the heavier variant for dashed ones: clsDash
// with cbThin gives DASHED, with cbThick MEDIUM_DASHED. Dotted, double and slanted lines ignore
// it. A continuous border of unlisted weight falls through to no border.
uint8_t estiloBorda(const TbsExcel::Borda& b)
{
    const bool grossa = b.peso == TCellBorder::cbMedium || b.peso == TCellBorder::cbThick;
    switch (b.estilo) {
    case TCellLineStyle::clsContinuous:
        switch (b.peso) {
        case TCellBorder::cbHairline: return LXW_BORDER_HAIR;
        case TCellBorder::cbThin: return LXW_BORDER_THIN;
        case TCellBorder::cbMedium: return LXW_BORDER_MEDIUM;
        case TCellBorder::cbThick: return LXW_BORDER_THICK;
        }
        break;
    case TCellLineStyle::clsDash: return grossa ? LXW_BORDER_MEDIUM_DASHED : LXW_BORDER_DASHED;
    case TCellLineStyle::clsDashDot: return grossa ? LXW_BORDER_MEDIUM_DASH_DOT : LXW_BORDER_DASH_DOT;
    case TCellLineStyle::clsDashDotDot: return grossa ? LXW_BORDER_MEDIUM_DASH_DOT_DOT : LXW_BORDER_DASH_DOT_DOT;
    case TCellLineStyle::clsDot: return LXW_BORDER_DOTTED;
    case TCellLineStyle::clsDouble: return LXW_BORDER_DOUBLE;
    case TCellLineStyle::clsSlantDashDot: return LXW_BORDER_SLANT_DASH_DOT;
    case TCellLineStyle::clsLineStyleNone: break;
    }
    return LXW_BORDER_NONE;
}

// csAutomatic comes out as solid here, which suits a cell with a background colour;
// CriarFormatoPlanilha handles the case without one.
uint8_t padraoPreenchimento(TCellStyle p)
{
    switch (p) {
    case TCellStyle::csAutomatic:
    case TCellStyle::csSolid: return LXW_PATTERN_SOLID;
    case TCellStyle::csChecker: return LXW_PATTERN_DARK_GRID;
    case TCellStyle::csCrissCross: return LXW_PATTERN_LIGHT_TRELLIS;
    case TCellStyle::csDown: return LXW_PATTERN_DARK_DOWN;
    case TCellStyle::csGray16: return LXW_PATTERN_GRAY_125;
    case TCellStyle::csGray25: return LXW_PATTERN_LIGHT_GRAY;
    case TCellStyle::csGray50: return LXW_PATTERN_MEDIUM_GRAY;
    case TCellStyle::csGray75: return LXW_PATTERN_DARK_GRAY;
    case TCellStyle::csGray8: return LXW_PATTERN_GRAY_0625;
    case TCellStyle::csGrid: return LXW_PATTERN_LIGHT_GRID;
    case TCellStyle::csHorizontal: return LXW_PATTERN_DARK_HORIZONTAL;
    case TCellStyle::csLightDown: return LXW_PATTERN_LIGHT_DOWN;
    case TCellStyle::csLightHorizontal: return LXW_PATTERN_LIGHT_HORIZONTAL;
    case TCellStyle::csLightUp: return LXW_PATTERN_LIGHT_UP;
    case TCellStyle::csLightVertical: return LXW_PATTERN_LIGHT_VERTICAL;
    case TCellStyle::csNone: return LXW_PATTERN_NONE;
    case TCellStyle::csSemiGray75: return LXW_PATTERN_DARK_TRELLIS;
    case TCellStyle::csUp: return LXW_PATTERN_DARK_UP;
    case TCellStyle::csVertical: return LXW_PATTERN_DARK_VERTICAL;
    }
    return LXW_PATTERN_SOLID;
}

// Uses the translated line, so borders that draw alike share a key: clsDash with cbMedium or
// cbThick and colour 255 both give "8/255".
QString chaveBorda(const TbsExcel::Borda& b) { return QStringLiteral("%1/%2").arg(estiloBorda(b)).arg(b.cor); }

} // namespace

// An unset alignment becomes an empty field, which keeps it apart from an alignment whose number
// is 0. The raw pattern is kept because csAutomatic and csSolid differ when there is no background
// colour.
QString ChaveEstiloPlanilha(const TbsExcel::Estilo& e)
{
    return QStringList{e.fonte, QString::number(e.tamanho), QString::number(e.corFonte),
                       QString::number(int(e.negrito)), QString::number(int(e.italico)),
                       QString::number(e.corFundo), QString::number(int(e.padrao)),
                       e.alinhado ? QString::number(int(e.alinhamento)) : QString(), e.formato,
                       chaveBorda(e.superior), chaveBorda(e.inferior), chaveBorda(e.esquerda),
                       chaveBorda(e.direita), chaveBorda(e.diagonalDescendo), chaveBorda(e.diagonalSubindo)}
        .join(QLatin1Char('|'));
}

// Adds a new format on each call, without looking for an equal one. The workbook owns the result
// and frees it, so the caller must not. Unset properties are skipped and keep the library's
// defaults.
lxw_format* CriarFormatoPlanilha(lxw_workbook* livro, const TbsExcel::Estilo& e)
{
    lxw_format* f = workbook_add_format(livro);
    if (!e.fonte.isEmpty())
        format_set_font_name(f, e.fonte.toUtf8().constData());
    if (e.tamanho > 0)
        format_set_font_size(f, e.tamanho);
    // 0 is black, already the default font colour, so nothing needs to be set.
    if (e.corFonte != 0)
        format_set_font_color(f, lxw_color_t(e.corFonte));
    if (e.negrito)
        format_set_bold(f);
    if (e.italico)
        format_set_italic(f);
    // Without `alinhado` the cell keeps general alignment, where text goes left and numbers right.
    // A set alignment other than left or centre becomes right.
    if (e.alinhado)
        format_set_align(f, e.alinhamento == TCellAlignment::ceaLeft     ? LXW_ALIGN_LEFT
                            : e.alinhamento == TCellAlignment::ceaCenter ? LXW_ALIGN_CENTER
                                                                         : LXW_ALIGN_RIGHT);
    if (!e.formato.isEmpty())
        format_set_num_format(f, e.formato.toUtf8().constData());
    // A negative value is treated as no background colour.
    const int fundo = CoresPlanilha::RgbPaleta(e.corFundo);
    const uint8_t padrao = padraoPreenchimento(e.padrao);
    if (fundo >= 0 && padrao != LXW_PATTERN_NONE) {
        format_set_pattern(f, padrao);
        // A solid fill needs the background colour alone. Other patterns also get black as
        // foreground, so csGray50 over yellow gives black dots on yellow.
        if (padrao == LXW_PATTERN_SOLID) {
            format_set_bg_color(f, lxw_color_t(fundo));
        } else {
            format_set_bg_color(f, lxw_color_t(fundo));
            format_set_fg_color(f, LXW_COLOR_BLACK);
        }
    } else if (e.padrao != TCellStyle::csAutomatic && e.padrao != TCellStyle::csNone) {
        // No background colour but an explicit pattern: it is set with default colours.
        // csAutomatic is kept out because its translation is solid and would fill a cell that
        // asked for no fill.
        format_set_pattern(f, padrao);
    }
    // Takes the setters of one side as arguments, so the four sides share the rule: no line means
    // no colour either, and colour 0 keeps the default.
    const auto borda = [](const TbsExcel::Borda& b, auto estilo, auto cor, lxw_format* fmt) {
        const uint8_t s = estiloBorda(b);
        if (s == LXW_BORDER_NONE)
            return;
        estilo(fmt, s);
        if (b.cor != 0)
            cor(fmt, lxw_color_t(b.cor));
    };
    borda(e.superior, format_set_top, format_set_top_color, f);
    borda(e.inferior, format_set_bottom, format_set_bottom_color, f);
    borda(e.esquerda, format_set_left, format_set_left_color, f);
    borda(e.direita, format_set_right, format_set_right_color, f);
    // A cell has one diagonal line style and colour for both directions. With both present the
    // rising one decides: rising thin and falling thick give two thin lines. With one present, its
    // own line and colour are used.
    const uint8_t descendo = estiloBorda(e.diagonalDescendo), subindo = estiloBorda(e.diagonalSubindo);
    if (descendo != LXW_BORDER_NONE || subindo != LXW_BORDER_NONE) {
        const TbsExcel::Borda& b = subindo != LXW_BORDER_NONE ? e.diagonalSubindo : e.diagonalDescendo;
        format_set_diag_type(f, descendo != LXW_BORDER_NONE && subindo != LXW_BORDER_NONE ? LXW_DIAGONAL_BORDER_UP_DOWN
                                : subindo != LXW_BORDER_NONE                             ? LXW_DIAGONAL_BORDER_UP
                                                                                         : LXW_DIAGONAL_BORDER_DOWN);
        format_set_diag_border(f, estiloBorda(b));
        if (b.cor != 0)
            format_set_diag_color(f, lxw_color_t(b.cor));
    }
    return f;
}
