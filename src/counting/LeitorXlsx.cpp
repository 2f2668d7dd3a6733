/*
 * Opens an XLSX workbook and returns either its sheet names or the rows of one sheet as text.
 * Pasta wraps the zip reader and turns its failures into ErroContagem. From there folhas pairs
 * sheet names with parts, textosCompartilhados loads the string table, and lerFolha walks the
 * rows, handing each cell to valorCelula. The helpers pass one QXmlStreamReader along, so each
 * must leave it at the end tag of the element it was given. Both public functions open the file
 * anew on each call.
 */
#include "LeitorXlsx.h"

#include "ErroContagem.h"
#include "LeitorZip.h"

#include <QFileInfo>
#include <QHash>
#include <QXmlStreamReader>

namespace {

// No part of a workbook we read is near this; a larger one is a damaged or hostile file.
constexpr qint64 TamanhoMaximoParte = 512LL * 1024 * 1024;

// Being noreturn, it lets callers go on as if the condition they tested holds. The message shows
// the file name without its folder.
[[noreturn]] void danificado(const QString& arquivo, const QString& motivo)
{
    throw ErroContagem(QStringLiteral("O arquivo %1 não é uma planilha XLSX válida (%2). Abra-o no programa de "
                                      "planilhas e salve-o de novo como pasta de trabalho do Excel (.xlsx).")
                           .arg(QFileInfo(arquivo).fileName(), motivo));
}

// An open workbook. The constructor throws unless the zip directory was read, so the other methods
// can count on a filled zip_.
class Pasta {
public:
    explicit Pasta(const QString& arquivo) : arquivo_(arquivo)
    {
        // Tested first so that a missing file or a folder gets its own message instead of being
        // reported as a damaged workbook.
        if (!QFileInfo(arquivo).isFile())
            throw ErroContagem(QStringLiteral("Arquivo não encontrado: %1").arg(arquivo));
        if (!zip_.abrir(arquivo))
            danificado(arquivo, zip_.erro());
    }

    bool existe(const QString& parte) const { return zip_.existe(parte); }

    QByteArray ler(const QString& parte)
    {
        QByteArray dados;
        if (!zip_.ler(parte, dados, TamanhoMaximoParte))
            danificado(arquivo_, zip_.erro());
        return dados;
    }

    const QString& arquivo() const { return arquivo_; }

private:
    QString arquivo_;
    LeitorZip zip_;
};

// To be called after each reading loop: atEnd() is also true after an error, so a loop over broken
// XML ends just like one over a complete part.
void conferirXml(const QXmlStreamReader& xml, const QString& arquivo, const QString& parte)
{
    if (xml.hasError())
        danificado(arquivo, QStringLiteral("XML inválido em %1: %2").arg(parte, xml.errorString()));
}

struct Folha {
    QString nome, alvo;
};

// The sheets of the workbook with their parts, through the workbook's relations.
QList<Folha> folhas(Pasta& pasta)
{
    const QString relacoes = QStringLiteral("xl/_rels/workbook.xml.rels");
    QHash<QString, QString> alvos;
    QXmlStreamReader rels(pasta.ler(relacoes));
    while (!rels.atEnd()) {
        rels.readNext();
        if (rels.isStartElement() && rels.name() == QLatin1String("Relationship")) {
            QString alvo = rels.attributes().value(QLatin1String("Target")).toString();
            // Targets are relative to xl/ unless they begin with a slash: "worksheets/sheet1.xml"
            // and "/xl/worksheets/sheet1.xml" both become "xl/worksheets/sheet1.xml", the form the
            // zip directory uses.
            alvo = alvo.startsWith(QLatin1Char('/')) ? alvo.mid(1) : QStringLiteral("xl/") + alvo;
            alvos.insert(rels.attributes().value(QLatin1String("Id")).toString(), alvo);
        }
    }
    conferirXml(rels, pasta.arquivo(), relacoes);

    const QString livro = QStringLiteral("xl/workbook.xml");
    QList<Folha> lista;
    QXmlStreamReader xml(pasta.ler(livro));
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == QLatin1String("sheet")) {
            // The relation id carries a namespace prefix, usually r:id. Comparing the local name
            // accepts any prefix and does not confuse it with sheetId.
            QString id;
            for (const QXmlStreamAttribute& a : xml.attributes())
                if (a.name() == QLatin1String("id"))
                    id = a.value().toString();
            // An id without a relation leaves alvo empty. The sheet is still listed by name;
            // LerXlsx refuses it only when it is the one chosen.
            lista.append({xml.attributes().value(QLatin1String("name")).toString(), alvos.value(id)});
        }
    }
    conferirXml(xml, pasta.arquivo(), livro);
    // LerXlsx takes the first element without testing, so the list must never be returned empty.
    if (lista.isEmpty())
        danificado(pasta.arquivo(), QStringLiteral("a pasta de trabalho não tem planilhas"));
    return lista;
}

// The text of an <si> or <is> element: every <t> inside, phonetic runs left out.
QString textoRico(QXmlStreamReader& xml)
{
    QString texto;
    // Kept now because the reader's name changes with each token; it tells which end tag, si or
    // is, closes the text.
    const QString fim = xml.name().toString();
    // Depth of open rPh elements; a <t> counts only at depth 0.
    int fonetica = 0;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == QLatin1String("rPh"))
            ++fonetica;
        else if (xml.isEndElement() && xml.name() == QLatin1String("rPh"))
            --fonetica;
        else if (xml.isStartElement() && xml.name() == QLatin1String("t") && fonetica == 0)
            texto += xml.readElementText(QXmlStreamReader::IncludeChildElements);
        else if (xml.isEndElement() && xml.name() == fim)
            break;
    }
    return texto;
}

QStringList textosCompartilhados(Pasta& pasta)
{
    const QString parte = QStringLiteral("xl/sharedStrings.xml");
    QStringList textos;
    // A workbook without shared strings may lack this part. If a cell refers to one all the same,
    // valorCelula rejects it.
    if (!pasta.existe(parte))
        return textos;
    QXmlStreamReader xml(pasta.ler(parte));
    while (!xml.atEnd()) {
        xml.readNext();
        // Cells refer to these texts by position, so an empty <si> must still add its empty entry
        // or all later indexes would shift.
        if (xml.isStartElement() && xml.name() == QLatin1String("si"))
            textos << textoRico(xml);
    }
    conferirXml(xml, pasta.arquivo(), parte);
    return textos;
}

// Column (from 0) of a cell reference such as "C5"; -1 when it has no letters.
int colunaDaReferencia(QStringView referencia)
{
    // Letters are digits of base 26 running from 1 to 26. For "AB12", A gives 1, B gives 1 * 26 +
    // 2 = 28, the digit stops the loop, and the result is column 27.
    int coluna = 0, letras = 0;
    for (QChar c : referencia) {
        if (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            coluna = coluna * 26 + (c.unicode() - 'A' + 1);
        else if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            coluna = coluna * 26 + (c.unicode() - 'a' + 1);
        else
            break;
        // A longer run of letters is treated like a reference without any, which also keeps the
        // sum small.
        if (++letras > 3)
            return -1;
    }
    return letras ? coluna - 1 : -1;
}

// A number as the sheet stores it ("12", "3.5", "1E3") in the program's form: whole numbers without decimals,
// others with the decimal comma.
QString numeroRegional(const QString& valor)
{
    bool ok = false;
    const double v = valor.toDouble(&ok);
    // Text that is not a number, the empty text included, passes through unchanged.
    if (!ok)
        return valor;
    if (v == static_cast<double>(static_cast<long long>(v)) && qAbs(v) < 1e15)
        return QString::number(static_cast<long long>(v));
    // Fifteen significant digits drop the noise of binary fractions: 0.30000000000000004 becomes
    // "0,3".
    return QString::number(v, 'g', 15).replace(QLatin1Char('.'), QLatin1Char(','));
}

QString valorCelula(QXmlStreamReader& xml, const QStringList& compartilhados, const QString& arquivo)
{
    // Must be read before the first readNext, which discards the attributes of the start tag.
    const QString tipo = xml.attributes().value(QLatin1String("t")).toString();
    QString valor;
    bool temValor = false;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == QLatin1String("v")) {
            valor = xml.readElementText();
            temValor = true;
        } else if (xml.isStartElement() && xml.name() == QLatin1String("is")) {
            valor = textoRico(xml);
            temValor = true;
        } else if (xml.isStartElement()) {
            // Skips whole elements such as the formula <f>, so that nothing inside them is taken
            // for the value.
            xml.skipCurrentElement();
        } else if (xml.isEndElement() && xml.name() == QLatin1String("c")) {
            break;
        }
    }
    // A cell that has only formatting carries no value and gives an empty text.
    if (!temValor)
        return QString();
    if (tipo == QLatin1String("s")) {
        bool ok = false;
        // The value is an index into the shared texts: "3" means the fourth one.
        const int i = valor.toInt(&ok);
        if (!ok || i < 0 || i >= compartilhados.size())
            danificado(arquivo, QStringLiteral("referência a um texto compartilhado inexistente"));
        return compartilhados.at(i);
    }
    if (tipo == QLatin1String("b"))
        return valor == QLatin1String("1") ? QStringLiteral("VERDADEIRO") : QStringLiteral("FALSO");
    if (tipo.isEmpty() || tipo == QLatin1String("n"))
        return numeroRegional(valor);
    return valor; // inline strings, formula strings ("str") and error values
}

LinhasPlanilha lerFolha(Pasta& pasta, const QString& parte, const QStringList& compartilhados)
{
    LinhasPlanilha linhas;
    QXmlStreamReader xml(pasta.ler(parte));
    LinhaPlanilha atual;
    int ultimaLinha = 0;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == QLatin1String("row")) {
            bool ok = false;
            const int r = xml.attributes().value(QLatin1String("r")).toInt(&ok);
            // Empty rows are never appended, so their cells must be dropped here before the next
            // row fills up.
            atual = LinhaPlanilha();
            // A row without a usable number follows the one before it: after row 7 comes 8.
            atual.numero = ok && r > 0 ? r : ultimaLinha + 1;
            ultimaLinha = atual.numero;
        } else if (xml.isStartElement() && xml.name() == QLatin1String("c")) {
            // Read before valorCelula moves the reader past this cell. Without a usable reference
            // the cell goes right after the last one stored.
            int coluna = colunaDaReferencia(xml.attributes().value(QLatin1String("r")));
            if (coluna < 0)
                coluna = atual.celulas.size();
            // Index 16383 is column XFD: 24 * 676 + 6 * 26 + 4 - 1. The limit also bounds the
            // padding below.
            if (coluna > 16383)
                danificado(pasta.arquivo(), QStringLiteral("referência de célula inválida"));
            const QString valor = valorCelula(xml, compartilhados, pasta.arquivo());
            // Fills the gap left by omitted cells: when C5 comes first in its row, coluna is 2 and
            // the list grows to three cells.
            while (atual.celulas.size() <= coluna)
                atual.celulas << QString();
            atual.celulas[coluna] = valor;
        } else if (xml.isEndElement() && xml.name() == QLatin1String("row")) {
            // A row without cells counts as empty too, as does one holding only spaces.
            const bool vazia = std::all_of(atual.celulas.cbegin(), atual.celulas.cend(),
                                           [](const QString& c) { return c.trimmed().isEmpty(); });
            if (!vazia)
                linhas << atual;
        }
    }
    conferirXml(xml, pasta.arquivo(), parte);
    return linhas;
}

} // namespace

QStringList PlanilhasXlsx(const QString& arquivo)
{
    Pasta pasta(arquivo);
    QStringList nomes;
    for (const Folha& f : folhas(pasta))
        nomes << f.nome;
    return nomes;
}

LinhasPlanilha LerXlsx(const QString& arquivo, const QString& planilha)
{
    Pasta pasta(arquivo);
    const QList<Folha> lista = folhas(pasta);
    // Points into lista, which must therefore stay alive and unchanged until the end. With a name
    // given, the first match wins.
    const Folha* escolhida = planilha.isEmpty() ? &lista.first() : nullptr;
    for (const Folha& f : lista)
        if (!escolhida && f.nome.compare(planilha, Qt::CaseInsensitive) == 0)
            escolhida = &f;
    if (!escolhida) {
        QStringList nomes;
        for (const Folha& f : lista)
            nomes << f.nome;
        throw ErroContagem(QStringLiteral("A planilha \"%1\" não existe no arquivo. Planilhas do arquivo: %2.")
                               .arg(planilha, nomes.join(QStringLiteral(", "))));
    }
    if (escolhida->alvo.isEmpty())
        danificado(arquivo, QStringLiteral("a planilha \"%1\" não tem parte").arg(escolhida->nome));
    return lerFolha(pasta, escolhida->alvo, textosCompartilhados(pasta));
}
