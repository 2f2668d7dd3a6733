#include "LeitorXlsx.h"

#include "ErroContagem.h"
#include "LeitorZip.h"

#include <QDate>
#include <QFileInfo>
#include <QHash>
#include <QTime>
#include <QXmlStreamReader>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

// The workbook's small parts (relations, the list of sheets) are read whole; none is near this.
constexpr qint64 TamanhoMaximoParte = 16LL * 1024 * 1024;
// What the texts and cells of a sheet may take in memory, whatever the size of the file or of its parts once
// inflated (the sheet and its shared strings are read as streams).
constexpr qint64 MemoriaMaximaFolha = 150LL * 1024 * 1024;
// The XML reader keeps a whole text or tag in memory before it hands it over: no run of either may pass this (a
// cell holds at most 32,767 characters).
constexpr qint64 TrechoMaximo = 1024 * 1024;

// Being noreturn, it lets callers go on as if the condition they tested holds. The message shows
// the file name without its folder.
[[noreturn]] void danificado(const QString& arquivo, const QString& motivo)
{
    throw ErroContagem(QStringLiteral("O arquivo %1 não é uma planilha XLSX válida (%2). Abra-o no programa de "
                                      "planilhas e salve-o de novo como pasta de trabalho do Excel (.xlsx).")
                           .arg(QFileInfo(arquivo).fileName(), motivo));
}

// Passes an XML part through, failing it (with the reason as its error) at a text or a tag longer than
// TrechoMaximo, which the XML reader would otherwise gather whole in memory.
class TrechosLimitados : public QIODevice {
public:
    TrechosLimitados(std::unique_ptr<QIODevice> origem, const QString& parte) : origem_(std::move(origem)), parte_(parte)
    {
    }
    bool isSequential() const override { return true; }
    bool atEnd() const override { return origem_->atEnd() && QIODevice::atEnd(); }

protected:
    qint64 readData(char* destino, qint64 maximo) override
    {
        const qint64 lidos = origem_->read(destino, maximo);
        if (lidos < 0) {
            setErrorString(origem_->errorString());
            return -1;
        }
        for (qint64 i = 0; i < lidos; ++i) {
            const char c = destino[i];
            if (aspas_) {
                if (c == aspas_)
                    aspas_ = 0;
            } else if (!marcacao_ && c == '<') {
                marcacao_ = true;
                trecho_ = 0;
            } else if (marcacao_ && (c == '"' || c == '\'')) {
                aspas_ = c;
            } else if (marcacao_ && c == '>') {
                marcacao_ = false;
                trecho_ = 0;
                continue;
            }
            if (++trecho_ > TrechoMaximo) {
                setErrorString(QStringLiteral("%1 tem um texto ou uma marca com mais de %2 MB")
                                   .arg(parte_)
                                   .arg(TrechoMaximo / (1024 * 1024)));
                return -1;
            }
        }
        return lidos;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    std::unique_ptr<QIODevice> origem_;
    QString parte_;
    bool marcacao_ = false;
    char aspas_ = 0;
    qint64 trecho_ = 0;
};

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

    /// A part read as a stream, inflated as the XML reader asks, its texts and tags of bounded length.
    std::unique_ptr<QIODevice> abrir(const QString& parte)
    {
        std::unique_ptr<QIODevice> d = zip_.abrirParte(parte);
        if (!d)
            danificado(arquivo_, zip_.erro());
        auto limitado = std::make_unique<TrechosLimitados>(std::move(d), parte);
        limitado->open(QIODevice::ReadOnly);
        return limitado;
    }

    const QString& arquivo() const { return arquivo_; }

private:
    QString arquivo_;
    LeitorZip zip_;
};

void conferirXml(const QXmlStreamReader& xml, const QString& arquivo, const QString& parte)
{
    // A part that fails to inflate ends its XML early: the part's own fault is the one to name.
    if (xml.hasError() && xml.device() && !xml.device()->errorString().isEmpty()
        && xml.device()->errorString() != QLatin1String("Unknown error"))
        danificado(arquivo, xml.device()->errorString());
    if (xml.hasError())
        danificado(arquivo, QStringLiteral("XML inválido em %1: %2").arg(parte, xml.errorString()));
}

// What the cells read so far take in memory, roughly; past the limit the sheet is refused.
class Orcamento {
public:
    explicit Orcamento(const QString& arquivo) : arquivo_(arquivo) {}
    void celulas(qsizetype n) { somar(qint64(n) * qint64(sizeof(QString))); }
    void texto(const QString& t)
    {
        if (!t.isEmpty())
            somar(qint64(t.size()) * 2 + 32);
    }

private:
    void somar(qint64 bytes)
    {
        usado_ += bytes;
        if (usado_ > MemoriaMaximaFolha)
            throw ErroContagem(QStringLiteral("A planilha do arquivo %1 é grande demais para importar (mais de %2 MB "
                                              "de células). Divida-a em arquivos menores.")
                                   .arg(QFileInfo(arquivo_).fileName())
                                   .arg(MemoriaMaximaFolha / (1024 * 1024)));
    }
    QString arquivo_;
    qint64 usado_ = 0;
};

struct Folha {
    QString nome, alvo;
};

// The sheets of the workbook with their parts, through the workbook's relations.
QList<Folha> folhas(Pasta& pasta, bool* base1904 = nullptr)
{
    const QString relacoes = QStringLiteral("xl/_rels/workbook.xml.rels");
    QHash<QString, QString> alvos;
    QXmlStreamReader rels(pasta.ler(relacoes));
    while (!rels.atEnd()) {
        rels.readNext();
        if (rels.isStartElement() && rels.name() == QLatin1String("Relationship")) {
            QString alvo = rels.attributes().value(QLatin1String("Target")).toString();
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
        if (base1904 && xml.isStartElement() && xml.name() == QLatin1String("workbookPr")) {
            const QStringView v = xml.attributes().value(QLatin1String("date1904"));
            *base1904 = v == QLatin1String("1") || v == QLatin1String("true");
        }
        if (xml.isStartElement() && xml.name() == QLatin1String("sheet")) {
            QString id;
            for (const QXmlStreamAttribute& a : xml.attributes())
                if (a.name() == QLatin1String("id"))
                    id = a.value().toString();
            lista.append({xml.attributes().value(QLatin1String("name")).toString(), alvos.value(id)});
        }
    }
    conferirXml(xml, pasta.arquivo(), livro);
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

QStringList textosCompartilhados(Pasta& pasta, Orcamento& orcamento)
{
    const QString parte = QStringLiteral("xl/sharedStrings.xml");
    QStringList textos;
    if (!pasta.existe(parte))
        return textos;
    const std::unique_ptr<QIODevice> dispositivo = pasta.abrir(parte);
    QXmlStreamReader xml(dispositivo.get());
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == QLatin1String("si")) {
            textos << textoRico(xml);
            orcamento.celulas(1);
            orcamento.texto(textos.last());
        }
    }
    conferirXml(xml, pasta.arquivo(), parte);
    return textos;
}

// Whether a number format shows a date or a time: the built-in ones by number, the workbook's own by their code
// (its letters d, m, y, h, s outside quoted text, escapes and colours).
bool formatoDeData(int id, const QHash<int, QString>& proprios)
{
    const auto proprio = proprios.constFind(id);
    if (proprio == proprios.cend())
        return (id >= 14 && id <= 22) || (id >= 27 && id <= 36) || (id >= 45 && id <= 47) || (id >= 50 && id <= 58);
    const QString& codigo = *proprio;
    QString letras;
    for (qsizetype i = 0; i < codigo.size(); ++i) {
        const QChar c = codigo.at(i);
        if (c == QLatin1Char('"')) {
            const qsizetype fim = codigo.indexOf(QLatin1Char('"'), i + 1);
            i = fim < 0 ? codigo.size() : fim;
        } else if (c == QLatin1Char('\\') || c == QLatin1Char('_') || c == QLatin1Char('*')) {
            ++i;
        } else if (c == QLatin1Char('[')) {
            const qsizetype fim = codigo.indexOf(QLatin1Char(']'), i + 1);
            const QString dentro = codigo.mid(i + 1, (fim < 0 ? codigo.size() : fim) - i - 1).toLower();
            // [h], [mm], [ss]: elapsed time; anything else in brackets is a colour, a condition or a locale.
            if (!dentro.isEmpty() && std::all_of(dentro.cbegin(), dentro.cend(), [&](QChar x) { return x == dentro.at(0); })
                && QStringLiteral("hms").contains(dentro.at(0)))
                letras += QLatin1Char('h');
            i = fim < 0 ? codigo.size() : fim;
        } else {
            letras += c.toLower();
        }
    }
    letras.remove(QStringLiteral("general"));
    return std::any_of(letras.cbegin(), letras.cend(), [](QChar c) { return QStringLiteral("dmyhs").contains(c); });
}

// For each cell style of the workbook, whether it shows its number as a date or a time.
QList<bool> estilosDeData(Pasta& pasta)
{
    const QString parte = QStringLiteral("xl/styles.xml");
    QList<bool> datas;
    if (!pasta.existe(parte))
        return datas;
    const std::unique_ptr<QIODevice> dispositivo = pasta.abrir(parte);
    QXmlStreamReader xml(dispositivo.get());
    QHash<int, QString> proprios;
    QList<int> formatos;
    bool emCelulas = false;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == QLatin1String("numFmt")) {
            proprios.insert(xml.attributes().value(QLatin1String("numFmtId")).toInt(),
                            xml.attributes().value(QLatin1String("formatCode")).toString());
        } else if (xml.isStartElement() && xml.name() == QLatin1String("cellXfs")) {
            emCelulas = true;
        } else if (xml.isEndElement() && xml.name() == QLatin1String("cellXfs")) {
            emCelulas = false;
        } else if (emCelulas && xml.isStartElement() && xml.name() == QLatin1String("xf")) {
            formatos << xml.attributes().value(QLatin1String("numFmtId")).toInt();
            if (formatos.size() > 65536)
                danificado(pasta.arquivo(), QStringLiteral("estilos demais em %1").arg(parte));
        }
    }
    conferirXml(xml, pasta.arquivo(), parte);
    for (int id : formatos)
        datas << formatoDeData(id, proprios);
    return datas;
}

// A date the sheet stores as a day count, as the person saw it in the cell: "01/02/2024", with the time when
// there is one.
QString dataDoNumero(double serie, bool base1904)
{
    const double dias = std::floor(serie);
    // The 1900 system counts a 29 February 1900 that never was: days before it are one off.
    const QDate origem = base1904 ? QDate(1904, 1, 1) : dias < 61 ? QDate(1899, 12, 31) : QDate(1899, 12, 30);
    const QDate data = origem.addDays(qint64(dias));
    const int segundos = int(std::lround((serie - dias) * 86400.0));
    QString texto = data.isValid() ? data.toString(QStringLiteral("dd/MM/yyyy")) : QString::number(serie);
    if (segundos > 0 && segundos < 86400)
        texto += QLatin1Char(' ') + QTime(0, 0).addSecs(segundos).toString(QStringLiteral("hh:mm:ss"));
    return texto;
}

struct Estilos {
    QList<bool> datas;
    bool base1904 = false;
};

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

QString valorCelula(QXmlStreamReader& xml, const QStringList& compartilhados, const Estilos& estilos,
                    const QString& arquivo)
{
    const QString tipo = xml.attributes().value(QLatin1String("t")).toString();
    bool okEstilo = false;
    const int estilo = xml.attributes().value(QLatin1String("s")).toInt(&okEstilo);
    const bool data = okEstilo && estilo >= 0 && estilo < estilos.datas.size() && estilos.datas.at(estilo);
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
            xml.skipCurrentElement();
        } else if (xml.isEndElement() && xml.name() == QLatin1String("c")) {
            break;
        }
    }
    if (!temValor)
        return QString();
    if (tipo == QLatin1String("s")) {
        bool ok = false;
        const int i = valor.toInt(&ok);
        if (!ok || i < 0 || i >= compartilhados.size())
            danificado(arquivo, QStringLiteral("referência a um texto compartilhado inexistente"));
        return compartilhados.at(i);
    }
    if (tipo == QLatin1String("b"))
        return valor == QLatin1String("1") ? QStringLiteral("VERDADEIRO") : QStringLiteral("FALSO");
    if (tipo.isEmpty() || tipo == QLatin1String("n")) {
        // A number shown as a date is a date to the person: read as the text seen, never as its day count.
        bool ok = false;
        const double v = valor.toDouble(&ok);
        if (data && ok && v >= 0)
            return dataDoNumero(v, estilos.base1904);
        return numeroRegional(valor);
    }
    if (tipo == QLatin1String("d"))
        return valor; // an ISO date written as such
    return valor; // inline strings, formula strings ("str") and error values
}

LinhasPlanilha lerFolha(Pasta& pasta, const QString& parte, const QStringList& compartilhados, const Estilos& estilos,
                        Orcamento& orcamento)
{
    LinhasPlanilha linhas;
    const std::unique_ptr<QIODevice> dispositivo = pasta.abrir(parte);
    QXmlStreamReader xml(dispositivo.get());
    LinhaPlanilha atual;
    int ultimaLinha = 0;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == QLatin1String("row")) {
            bool ok = false;
            const int r = xml.attributes().value(QLatin1String("r")).toInt(&ok);
            atual = LinhaPlanilha();
            atual.numero = ok && r > 0 ? r : ultimaLinha + 1;
            ultimaLinha = atual.numero;
        } else if (xml.isStartElement() && xml.name() == QLatin1String("c")) {
            int coluna = colunaDaReferencia(xml.attributes().value(QLatin1String("r")));
            if (coluna < 0)
                coluna = atual.celulas.size();
            if (coluna > 16383)
                danificado(pasta.arquivo(), QStringLiteral("referência de célula inválida"));
            const QString valor = valorCelula(xml, compartilhados, estilos, pasta.arquivo());
            // An empty cell takes no room: the row grows only up to a cell with something in it.
            if (valor.isEmpty())
                continue;
            if (atual.celulas.size() <= coluna) {
                orcamento.celulas(coluna + 1 - atual.celulas.size());
                atual.celulas.resize(coluna + 1);
            }
            orcamento.texto(valor); // a shared text counts again here: the bound errs on the safe side
            atual.celulas[coluna] = valor;
        } else if (xml.isEndElement() && xml.name() == QLatin1String("row")) {
            const bool vazia = std::all_of(atual.celulas.cbegin(), atual.celulas.cend(),
                                           [](const QString& c) { return c.trimmed().isEmpty(); });
            if (!vazia)
                linhas << std::move(atual);
            atual = LinhaPlanilha();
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
    Estilos estilos;
    const QList<Folha> lista = folhas(pasta, &estilos.base1904);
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
    estilos.datas = estilosDeData(pasta);
    Orcamento orcamento(arquivo);
    const QStringList compartilhados = textosCompartilhados(pasta, orcamento);
    return lerFolha(pasta, escolhida->alvo, compartilhados, estilos, orcamento);
}
