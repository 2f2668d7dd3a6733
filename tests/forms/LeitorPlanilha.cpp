/*
 * Unpacks three XML parts of the workbook with `unzip -p` and reads each in one streaming pass,
 * leaving cells, styles and widths in containers that the query methods look up later. abrir() has
 * to succeed before the queries mean anything. It reads the shared strings before the cells,
 * because a cell may hold just an index into them; the style index of a cell is kept as it is and
 * resolved later by estilo().
 */
#include "LeitorPlanilha.h"

#include <QProcess>
#include <QRegularExpression>
#include <QXmlStreamReader>

namespace {

// Fails when unzip can't start, takes over 30 seconds, crashes or exits with a code other than 0;
// `conteudo` is then left untouched. The arguments go as a list without a shell, so a path with
// spaces needs no quoting.
bool extrair(const QString& arquivo, const QString& parte, QByteArray& conteudo, QString& erro)
{
    QProcess p;
    p.start(QStringLiteral("unzip"), {QStringLiteral("-p"), arquivo, parte});
    if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        erro = QStringLiteral("unzip %1 %2: %3").arg(arquivo, parte, QString::fromLocal8Bit(p.readAllStandardError()));
        return false;
    }
    conteudo = p.readAllStandardOutput();
    return true;
}

// Number formats that a workbook uses by id without declaring them in styles.xml, e.g. id 4 gives
// "#,##0.00". An id outside this list gives a null string.
QString formatoEmbutido(int id)
{
    switch (id) {
    case 0: return QStringLiteral("General");
    case 1: return QStringLiteral("0");
    case 2: return QStringLiteral("0.00");
    case 3: return QStringLiteral("#,##0");
    case 4: return QStringLiteral("#,##0.00");
    case 9: return QStringLiteral("0%");
    case 10: return QStringLiteral("0.00%");
    default: return QString();
    }
}

// Reads the letters as base 26 with digits 1 to 26 and no zero: "AB" is 1 * 26 + 2 = 28. It
// expects capitals; an empty string gives 0.
int numeroColuna(const QString& letras)
{
    int n = 0;
    for (QChar c : letras)
        n = n * 26 + (c.unicode() - 'A' + 1);
    return n;
}

} // namespace

bool PlanilhaLida::abrir(const QString& arquivo, QString& erro)
{
    celulas_.clear();
    estilos_.clear();
    larguras_.clear();
    QByteArray folha, textos, estilos;
    if (!extrair(arquivo, QStringLiteral("xl/worksheets/sheet1.xml"), folha, erro)
        || !extrair(arquivo, QStringLiteral("xl/styles.xml"), estilos, erro))
        return false;
    QString ignorado;
    extrair(arquivo, QStringLiteral("xl/sharedStrings.xml"), textos, ignorado); // absent without text cells

    QStringList compartilhados;
    {
        QXmlStreamReader x(textos);
        QString atual;
        bool dentro = false;
        while (!x.atEnd()) {
            x.readNext();
            if (x.isStartElement() && x.name() == QLatin1String("si")) {
                dentro = true;
                atual.clear();
            } else if (x.isStartElement() && x.name() == QLatin1String("t") && dentro) {
                atual += x.readElementText();
            } else if (x.isEndElement() && x.name() == QLatin1String("si")) {
                // An <si> without text is appended too, as an empty string: cells refer to these
                // entries by position, so skipping one would shift those after it.
                compartilhados << atual;
                dentro = false;
            }
        }
    }

    {
        // One pass is enough because styles.xml puts number formats, fonts, fills and borders
        // before the cellXfs that refer to them by id.
        QMap<int, QString> formatos;
        QList<EstiloLido> fontes, preenchimentos, bordas;
        QXmlStreamReader x(estilos);
        QString secao, lado;
        EstiloLido atual;
        while (!x.atEnd()) {
            x.readNext();
            // The name is a view that the next readNext() invalidates, which is why `secao` and
            // `lado` keep copies.
            const auto n = x.name();
            const auto a = x.attributes();
            if (x.isStartElement()) {
                if (n == QLatin1String("numFmt")) {
                    formatos[a.value(QLatin1String("numFmtId")).toInt()] = a.value(QLatin1String("formatCode")).toString();
                } else if (n == QLatin1String("fonts") || n == QLatin1String("fills") || n == QLatin1String("borders")
                           || n == QLatin1String("cellXfs") || n == QLatin1String("cellStyleXfs")) {
                    // cellStyleXfs also holds <xf> elements. Tracking it as a section of its own
                    // keeps them out of `estilos_`, whose positions must match the "s" attribute
                    // of the cells.
                    secao = n.toString();
                } else if (n == QLatin1String("font") || n == QLatin1String("fill") || n == QLatin1String("border")) {
                    atual = EstiloLido{};
                } else if (secao == QLatin1String("fonts")) {
                    if (n == QLatin1String("b"))
                        atual.negrito = true;
                    else if (n == QLatin1String("i"))
                        atual.italico = true;
                    else if (n == QLatin1String("sz"))
                        atual.tamanho = a.value(QLatin1String("val")).toDouble();
                    else if (n == QLatin1String("name"))
                        atual.fonte = a.value(QLatin1String("val")).toString();
                    else if (n == QLatin1String("color"))
                        atual.corFonte = a.value(QLatin1String("rgb")).toString();
                } else if (secao == QLatin1String("fills")) {
                    if (n == QLatin1String("patternFill"))
                        atual.padrao = a.value(QLatin1String("patternType")).toString();
                    else if (n == QLatin1String("fgColor"))
                        atual.corFundo = a.value(QLatin1String("rgb")).toString();
                } else if (secao == QLatin1String("borders")) {
                    // The edge element comes first and sets `lado`, then its <color> child adds to
                    // the same entry: <top style="thin"> gives "thin", and rgb="FF800000" makes it
                    // "thin FF800000". A colour given without rgb adds nothing.
                    if (n == QLatin1String("color")) {
                        if (a.hasAttribute(QLatin1String("rgb")))
                            atual.bordas[lado] += QLatin1Char(' ') + a.value(QLatin1String("rgb")).toString();
                    } else {
                        lado = n.toString();
                        if (a.hasAttribute(QLatin1String("style")))
                            atual.bordas[lado] = a.value(QLatin1String("style")).toString();
                    }
                } else if (secao == QLatin1String("cellXfs") && n == QLatin1String("xf")) {
                    EstiloLido e;
                    // The ids are positions in the lists filled above. value() returns a default
                    // style when the position is out of range, and a missing attribute reads as 0,
                    // the first entry.
                    const EstiloLido f = fontes.value(a.value(QLatin1String("fontId")).toInt());
                    const EstiloLido p = preenchimentos.value(a.value(QLatin1String("fillId")).toInt());
                    const EstiloLido b = bordas.value(a.value(QLatin1String("borderId")).toInt());
                    e.fonte = f.fonte;
                    e.tamanho = f.tamanho;
                    e.negrito = f.negrito;
                    e.italico = f.italico;
                    e.corFonte = f.corFonte;
                    e.padrao = p.padrao;
                    e.corFundo = p.corFundo;
                    e.bordas = b.bordas;
                    const int id = a.value(QLatin1String("numFmtId")).toInt();
                    // A format declared in the file wins over the built-in one with the same id.
                    e.formato = formatos.contains(id) ? formatos.value(id) : formatoEmbutido(id);
                    estilos_ << e;
                } else if (secao == QLatin1String("cellXfs") && n == QLatin1String("alignment") && !estilos_.isEmpty()) {
                    // <alignment> is a child of <xf>, so its style is already the last one in the
                    // list when it arrives.
                    estilos_.last().alinhamento = a.value(QLatin1String("horizontal")).toString();
                }
            } else if (x.isEndElement()) {
                if (n == QLatin1String("font"))
                    fontes << atual;
                else if (n == QLatin1String("fill"))
                    preenchimentos << atual;
                else if (n == QLatin1String("border"))
                    bordas << atual;
                else if (n == secao)
                    secao.clear();
            }
        }
        // atEnd() is also true after a parse error, so a broken part ends the loop normally and is
        // told apart only here.
        if (x.hasError()) {
            erro = x.errorString();
            return false;
        }
    }

    QXmlStreamReader x(folha);
    QString ref;
    CelulaLida atual;
    while (!x.atEnd()) {
        x.readNext();
        if (x.isStartElement()) {
            const auto a = x.attributes();
            if (x.name() == QLatin1String("col")) {
                // One <col> covers a range: min 2, max 4 and width 12 set columns 2, 3 and 4 to
                // 12.
                for (int c = a.value(QLatin1String("min")).toInt(); c <= a.value(QLatin1String("max")).toInt(); ++c)
                    larguras_[c] = a.value(QLatin1String("width")).toDouble();
            } else if (x.name() == QLatin1String("c")) {
                ref = a.value(QLatin1String("r")).toString();
                atual = CelulaLida{};
                // The file format leaves "t" out for numbers, hence the "n".
                atual.tipo = a.hasAttribute(QLatin1String("t")) ? a.value(QLatin1String("t")).toString()
                                                                 : QStringLiteral("n");
                atual.estilo = a.value(QLatin1String("s")).toInt();
            } else if (x.name() == QLatin1String("f")) {
                atual.formula = x.readElementText();
            } else if (x.name() == QLatin1String("t")) { // text kept in the cell: <is><t> or runs <is><r><t>
                atual.texto += x.readElementText();
            } else if (x.name() == QLatin1String("v")) {
                const QString v = x.readElementText();
                // For type "s" the value is an index into the shared strings, and an index out of
                // range gives an empty text. Other types keep the value as written.
                atual.texto = atual.tipo == QLatin1String("s") ? compartilhados.value(v.toInt()) : v;
            }
        } else if (x.isEndElement() && x.name() == QLatin1String("c")) {
            // Stored at the end tag, once the children have filled it. A cell with a style and no
            // value is stored as well, so existe() and ultimaLinha() count it.
            celulas_[ref] = atual;
        }
    }
    if (x.hasError()) {
        erro = x.errorString();
        return false;
    }
    return true;
}

// A reference that isn't in the sheet yields a default cell with style 0, so the answer is the
// first style of the workbook rather than an empty one.
EstiloLido PlanilhaLida::estilo(const QString& ref) const { return estilos_.value(celulas_.value(ref).estilo); }

int PlanilhaLida::ultimaLinha() const
{
    // The map is ordered as text, with "A10" before "A2", so its last key need not be on the
    // highest row and the whole map is scanned. A sheet without cells gives 0.
    static const QRegularExpression numero(QStringLiteral("[0-9]+$"));
    int maior = 0;
    for (auto it = celulas_.cbegin(); it != celulas_.cend(); ++it)
        maior = qMax(maior, numero.match(it.key()).captured().toInt());
    return maior;
}

QStringList PlanilhaLida::linha(int numero, const QString& ate) const
{
    QStringList textos;
    const int ultima = numeroColuna(ate);
    for (int c = 1; c <= ultima; ++c) {
        QString letras;
        // Inverse of numeroColuna(): 28 gives 'B' (27 % 26 = 1), then n = 27 / 26 = 1 gives 'A',
        // so "AB". The n - 1 is there because the letters have no zero digit.
        for (int n = c; n > 0; n = (n - 1) / 26)
            letras.prepend(QChar('A' + (n - 1) % 26));
        // A missing cell adds an empty text, so the list has one entry per column and positions
        // stay aligned.
        textos << texto(letras + QString::number(numero));
    }
    return textos;
}
