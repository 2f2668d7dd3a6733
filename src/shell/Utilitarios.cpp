/*
 * Gathers the helpers the rest of the program leans on: text and number conversion, dates, file
 * operations, the program folder, session names and saved list contents. Numbers travel as text
 * with a decimal comma on the user's side and a decimal point on the SQL side; both forms come
 * from FormatarNumeroSQL, so a shown amount and a stored one round alike. Reading goes the other
 * way and throws ErroConversao for text that is no number. The largest part keeps the program
 * folder in step with the shipped files, comparing SHA-256 digests with a record written after the
 * previous copy, so that files changed by the user are not overwritten.
 */
#include "Utilitarios.h"

#include "Lixeira.h"
#include "LogShell.h"

#include <QCoreApplication>
#include <QDir>
#include <QCryptographicHash>
#include <QDirIterator>
#include <QHash>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSettings>
#include <QSysInfo>
#include <QTextStream>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <pwd.h>
#include <unistd.h>

namespace {
// Paths are built with "/" alone; QDir::toNativeSeparators is applied only where a path goes into
// a message.
const QChar Separador = QLatin1Char('/');

// Keeps the characters a typed number may hold: digits, "-", the exponent letter (either case, as "1e3" is
// written) and the decimal comma.
QString filtrarNumero(const QString& texto)
{
    // Everything else is dropped, the point included, so thousands separators vanish: "R$
    // 1.234,56" becomes "1234,56". The order of what remains is not checked here; "12-3" passes
    // through and fails later in LerNumero.
    QString r;
    for (QChar c : texto)
        if (c.isDigit() || c == QLatin1Char('-') || c == QLatin1Char(','))
            r += c;
        else if (c == QLatin1Char('E') || c == QLatin1Char('e'))
            r += QLatin1Char('E');
    return r;
}

QString comVirgula(QString s) { return s.replace(QLatin1Char('.'), QLatin1Char(',')); }
} // namespace

// Carries the text as it was typed, not the filtered form, and toStdString makes what() UTF-8, so
// a handler must decode it as such.
ErroConversao::ErroConversao(const QString& texto)
    : std::runtime_error(QStringLiteral("'%1' não é um número válido.").arg(texto).toStdString())
{
}

// ---- Paths and text --------------------------------------------------------

QString ComBarra(const QString& texto)
{
    // Blank text stays empty: adding the separator to it would turn "no folder" into "/", the root
    // of the file system.
    QString t = texto.trimmed();
    if (!t.isEmpty() && !t.endsWith(Separador))
        t += Separador;
    return t;
}

QString SemBarra(const QString& texto)
{
    // Removes one separator at most: "/a/b/" gives "/a/b", and "/" alone gives empty text.
    QString t = texto.trimmed();
    if (t.endsWith(Separador))
        t.chop(1);
    return t;
}

QString CampoDelimitado(const QString& texto, int n, QChar separador)
{
    // A separator at the end closes the last field and does not open another: "a;b;" has two
    // fields. Only one empty field is dropped, so "a;b;;" has three, the third empty. Fields count
    // from 1, and a number out of range gives empty text, which the caller cannot tell from an
    // empty field.
    QStringList campos = texto.split(separador);
    if (!campos.isEmpty() && campos.last().isEmpty())
        campos.removeLast();
    if (n < 1 || n > campos.size())
        return QString();
    return campos.at(n - 1);
}

QString ZerosEsquerda(long long numero, int n)
{
    QString digitos = QString::number(std::llabs(numero)).rightJustified(n, QLatin1Char('0'));
    if (numero < 0)
        digitos.prepend(QLatin1Char('-'));
    return digitos.left(n);
}

QString ModeloNomeArquivo(const QString& modelo, const QString& textoData)
{
    // Blank text and text that is not a date both fall back to today, so a file name can be made
    // in either case.
    QDate data = textoData.trimmed().isEmpty() ? QDate::currentDate() : LerData(textoData.trimmed());
    if (!data.isValid())
        data = QDate::currentDate();
    // Letters gather in the buffer until they spell a whole token, which is replaced by its part
    // of the date. For 05/03/2024, "AAAAMMDD" gives "20240305" and "dd_mm" gives "05_03". The
    // tokens must follow one another with nothing but "_" between them, because the buffer is
    // emptied only when it matches exactly.
    QString resultado, buffer;
    for (QChar c : modelo.toUpper()) {
        buffer += c;
        if (buffer == QLatin1String("DD"))
            resultado += data.toString(QStringLiteral("dd"));
        else if (buffer == QLatin1String("MM"))
            resultado += data.toString(QStringLiteral("MM"));
        else if (buffer == QLatin1String("AAAA"))
            resultado += data.toString(QStringLiteral("yyyy"));
        else if (buffer == QLatin1String("_"))
            resultado += QLatin1Char('_');
        else
            continue;
        buffer.clear();
    }
    return resultado;
}

// ---- Numbers and dates -----------------------------------------------------

QString FormatarNumeroSQL(double valor, int n)
{
    // Infinity and NaN have no decimal digits to round, and a negative count of places has no
    // meaning, so both take Qt's plain formatting.
    if (!std::isfinite(valor) || n < 0)
        return QString::number(valor, 'f', qMax(n, 0));
    // The value to the fifteen significant digits a double holds is the number as the person computed it
    // (5190.905, not the binary 5190.90499...); it is rounded half away from zero on those decimal digits.
    char texto[64];
    // One digit, a separator and fourteen digits: 5190.905 gives "5.19090500000000e+03". Copying
    // from texto + 2 steps over the separator, whichever character the C locale uses, leaving the
    // digits "519090500000000" and the exponent 3. The sign is put back at the end.
    std::snprintf(texto, sizeof texto, "%.14e", std::fabs(valor));
    const QByteArray mantissa = QByteArray(texto, 1) + QByteArray(texto + 2, 14);
    const int expoente = std::atoi(std::strchr(texto, 'e') + 1);
    QByteArray inteiro, fracao;
    if (expoente >= 0) {
        // The exponent says how many digits stand before the point: 3 gives "5190" and leaves
        // "90500000000" as the fraction. When it exceeds the fifteen digits held, as for 1e20,
        // zeros fill the integer part and the fraction is empty.
        inteiro = mantissa.left(expoente + 1).leftJustified(expoente + 1, '0');
        fracao = mantissa.mid(expoente + 1);
    } else {
        inteiro = "0";
        // Below 1 the fraction needs the zeros that the exponent stands for: 0.05 has exponent -2,
        // so one zero goes before the digits, giving "0500...".
        fracao = QByteArray(-expoente - 1, '0') + mantissa;
    }
    // The first digit cut off decides alone. With two places, 5190.905 has the fraction "905...",
    // whose third digit is 5, so it rounds up to 5190.91.
    const bool sobe = fracao.size() > n && fracao.at(n) >= '5';
    QByteArray digitos = inteiro + fracao.left(n).leftJustified(n, '0');
    // Carries the added unit leftwards over the nines, treating integer and fraction as one run of
    // digits. For 9.995 with two places, "999" becomes "000" and then takes a leading 1, giving
    // "1000", that is 10.00. The loop ends right after that prepend because i was 0.
    for (int i = int(digitos.size()) - 1; sobe && i >= 0; --i) {
        if (digitos[i] != '9') {
            ++digitos[i];
            break;
        }
        digitos[i] = '0';
        if (i == 0)
            digitos.prepend('1');
    }
    // The split is counted from the right, since a carry may have made the integer part one digit
    // longer.
    QByteArray parteInteira = digitos.left(digitos.size() - n);
    while (parteInteira.size() > 1 && parteInteira.startsWith('0'))
        parteInteira.remove(0, 1);
    QString resultado = QString::fromLatin1(parteInteira);
    if (n > 0)
        resultado += QLatin1Char('.') + QString::fromLatin1(digitos.right(n));
    // A negative value that rounds to zero loses its sign: -0.004 with two places is "0.00", not
    // "-0.00".
    const bool nulo = std::all_of(digitos.cbegin(), digitos.cend(), [](char c) { return c == '0'; });
    return valor < 0 && !nulo ? QLatin1Char('-') + resultado : resultado;
}

QString FormatarNumero(double valor, int n)
{
    return comVirgula(FormatarNumeroSQL(valor, n));
}

double LerNumero(const QString& texto)
{
    // Lenient reading: only the characters kept by filtrarNumero count, and text with none of them
    // is 0 without an error. What is left must still form a number, so "12-3" throws.
    const QString resto = filtrarNumero(texto);
    if (resto.isEmpty())
        return 0.0;
    QString c = resto;
    c.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double v = c.toDouble(&ok);
    if (!ok || !std::isfinite(v))
        throw ErroConversao(texto);
    return v;
}

double LerNumeroEstrito(const QString& texto)
{
    // Strict reading: nothing is dropped but the blanks at the ends, so a stray letter is an error
    // here where LerNumero would ignore it. Blank text is still 0.
    const QString t = texto.trimmed();
    if (t.isEmpty())
        return 0.0;
    // Points are accepted only as thousands separators in complete groups of three: "1.234,5" and
    // "1234,5" are read, "1.23" is refused. Every part of the pattern is optional, which is why
    // the test below also asks for a digit; without it "-" or "," would match.
    static const QRegularExpression forma(
        QStringLiteral("^-?(?:\\d{1,3}(?:\\.\\d{3})+|\\d+)?(?:,\\d*)?(?:[eE][-+]?\\d+)?$"));
    if (!forma.match(t).hasMatch() || !std::any_of(t.cbegin(), t.cend(), [](QChar c) { return c.isDigit(); })
        || t.front() == QLatin1Char('e') || t.front() == QLatin1Char('E'))
        throw ErroConversao(texto);
    QString c = t;
    // The points go first: they are thousands separators by now, and swapping the comma before
    // removing them would delete the decimal point as well.
    c.remove(QLatin1Char('.')).replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double v = c.toDouble(&ok);
    // The finite test refuses an exponent too large for a double, such as "1e999", which has a
    // valid form.
    if (!ok || !std::isfinite(v))
        throw ErroConversao(texto);
    return v;
}

bool NumeroEstritoLegivel(const QString& texto)
{
    // Asks the reader itself instead of repeating its rules, so the check cannot disagree with
    // LerNumeroEstrito.
    try {
        LerNumeroEstrito(texto);
        return true;
    } catch (const ErroConversao&) {
        return false;
    }
}

bool NumeroLegivel(const QString& texto)
{
    try {
        LerNumero(texto);
        return true;
    } catch (const ErroConversao&) {
        return false;
    }
}

double LerNumeroTolerante(const QString& texto)
{
    // Does not throw for text LerNumero refuses; it falls back to the digits alone, ignoring sign
    // and comma: "12-3" gives 123, and text without digits gives 0.
    if (NumeroLegivel(texto))
        return LerNumero(texto);
    QString digitos;
    for (QChar c : texto)
        if (c.isDigit())
            digitos += c;
    return digitos.isEmpty() ? 0.0 : digitos.toDouble();
}

QString MensagemNumeroInvalido(const QString& campo, const QString& texto)
{
    return QStringLiteral("O valor \"%1\" do campo \"%2\" não é um número válido. Digite um número com vírgula "
                          "decimal, como 350,50.")
        .arg(texto, campo);
}

QString FormatarDecimal(const QString& texto, int n)
{
    // Throws ErroConversao for unreadable text, as LerNumero does; a caller that must not fail
    // checks NumeroLegivel first.
    return FormatarNumero(LerNumero(texto), n);
}

QString NumeroSQL(const QString& texto, int n)
{
    return FormatarNumeroSQL(LerNumero(texto), n);
}

double Arredondar(double valor, int n)
{
    // Goes through the decimal text so that the result agrees with what FormatarNumeroSQL prints:
    // 1.005 with two places gives 1.01, while multiplying by 100 in binary gives a little under
    // 100.5 and would lose the cent.
    if (valor >= 0 && std::isfinite(valor))
        return FormatarNumeroSQL(valor, n).toDouble();
    const double escala = std::pow(10.0, n);
    const double x = valor * escala;
    double inteiro = std::trunc(x);
    if (x - inteiro >= 0.5)
        inteiro += 1.0;
    return inteiro / escala;
}

QString FormatarExibicao(const QString& formato, double valor)
{
    // Takes an optional width, an optional number of places (2 when absent) and one kind: "n"
    // groups the thousands, "f" does not, "m" is currency. Any other format is shown with two
    // places and no padding.
    static const QRegularExpression re(QStringLiteral("^%(\\d*)(?:\\.(\\d+))?([nfm])$"));
    const auto m = re.match(formato);
    if (!m.hasMatch())
        return FormatarNumero(valor, 2);
    const int largura = m.captured(1).isEmpty() ? 0 : m.captured(1).toInt();
    const int decimais = m.captured(2).isEmpty() ? 2 : m.captured(2).toInt();
    QString texto = FormatarNumeroSQL(valor, decimais);
    if (m.captured(3) == QLatin1String("m")) {
        // Currency: the symbol before the amount, negative amounts in parentheses.
        const bool negativo = texto.startsWith(QLatin1Char('-')) && texto.contains(QRegularExpression(QStringLiteral("[1-9]")));
        // Calls itself with the "n" format on the absolute value, so the amount gets its grouping
        // and comma there and the sign is shown only by the parentheses: -1234.5 with "%.2m" gives
        // "(R$ 1.234,50)".
        const QString valorAbsoluto = FormatarExibicao(QStringLiteral("%.%1n").arg(decimais), qAbs(valor));
        texto = negativo ? QStringLiteral("(R$ %1)").arg(valorAbsoluto) : QStringLiteral("R$ ") + valorAbsoluto;
    } else if (m.captured(3) == QLatin1String("n")) {
        const bool negativo = texto.startsWith(QLatin1Char('-'));
        // The sign is taken off before grouping, otherwise it would count as a digit and -123456
        // would come out as "-.123.456".
        if (negativo)
            texto.remove(0, 1);
        const int ponto = texto.indexOf(QLatin1Char('.'));
        QString inteiro = ponto < 0 ? texto : texto.left(ponto);
        const QString fracao = ponto < 0 ? QString() : texto.mid(ponto + 1);
        // Works from the right so that an insertion does not shift the positions still to come:
        // "1234567" becomes "1234.567", then "1.234.567". The condition i > 0 keeps a point from
        // being put before the first digit.
        for (int i = inteiro.size() - 3; i > 0; i -= 3)
            inteiro.insert(i, QLatin1Char('.'));
        texto = (negativo ? QStringLiteral("-") : QString()) + inteiro
            + (fracao.isEmpty() ? QString() : QLatin1Char(',') + fracao);
    } else {
        texto = comVirgula(texto);
    }
    // The width is a minimum: longer text is not cut.
    return texto.rightJustified(largura, QLatin1Char(' '));
}

QString FormatarMoeda(double valor) { return FormatarExibicao(QStringLiteral("%.2m"), valor); }

QString DataHoraSQL(const QDateTime& valor)
{
    // The result goes into the SQL text as it is, quotes included, and an invalid date becomes the
    // bare word null. Month comes before day here, the reverse of the order LerData reads: 5 March
    // 2024 is '03/05/2024 00:00:00'.
    if (!valor.isValid())
        return QStringLiteral("null");
    return QLatin1Char('\'') + valor.toString(QStringLiteral("MM/dd/yyyy hh:mm:ss")) + QLatin1Char('\'');
}

QDate LerData(const QString& textoData)
{
    return QDate::fromString(textoData.trimmed(), QStringLiteral("dd/MM/yyyy"));
}

QString TextoData(const QDate& data)
{
    return data.isValid() ? data.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

QString TextoDataSQL(const QString& textoData)
{
    const QDate d = LerData(textoData);
    // Midnight is used since the text has no time; blank or unreadable text becomes null through
    // the same validity test.
    return d.isValid() ? DataHoraSQL(QDateTime(d, QTime(0, 0))) : QStringLiteral("null");
}

QString DataHoje() { return TextoData(QDate::currentDate()); }

QString HoraAgora() { return QTime::currentTime().toString(QStringLiteral("hh:mm:ss")); }

// ---- Files and folders -----------------------------------------------------

bool ApagarArquivo(const QString& caminho)
{
    QFileInfo fi(caminho);
    // A link to a folder is removed as a link, so the contents of the folder it points to stay.
    // For the rest, the result says whether the file is gone, so a file that was not there counts
    // as deleted.
    if (fi.isDir() && !fi.isSymLink())
        return QDir(caminho).removeRecursively();
    return QFile::remove(caminho) || !QFileInfo::exists(caminho);
}

bool EnviarLixeira(const QString& caminho)
{
    // Keeps only the outcome; a caller that must tell the user why it failed calls
    // MoverParaLixeira and reads its reason.
    return MoverParaLixeira(caminho).movido;
}

int ApagarArquivos(const QString& pasta, const QString& mascara)
{
    // Refuses paths under four characters, among them the empty one and "/", so that a folder left
    // blank or too near the root does not lose its files.
    if (pasta.size() < 4)
        return 0;
    QDir dir(pasta);
    int apagados = 0;
    // Masks match without regard to case, as on the desktop the files come from.
    const QStringList todos = dir.entryList({mascara}, QDir::Files | QDir::Hidden | QDir::System);
    // Counts the files really removed. One that cannot be removed is skipped without stopping the
    // rest, so 0 may mean either no match or no success.
    for (const QString& nome : todos)
        if (QFile::remove(dir.filePath(nome)))
            ++apagados;
    return apagados;
}

bool ListarArquivos(const QString& pasta, const QString& mascara, QStringList& lista, bool comCaminho)
{
    const QString base = pasta.trimmed().isEmpty() ? PastaPrograma() : pasta;
    const QString filtro = mascara.trimmed().isEmpty() ? QStringLiteral("*") : mascara;
    QDir dir(base);
    // In Qt's wildcards "*.*" asks for a point in the name, while the desktop habit means every
    // file, so it is turned into "*".
    const QStringList nomes = dir.entryList({filtro == QLatin1String("*.*") ? QStringLiteral("*") : filtro},
                                            QDir::Files | QDir::Hidden, QDir::Name | QDir::IgnoreCase);
    // Names are added to what the list already holds, and the result looks at the whole list; pass
    // an empty one when the result must tell whether anything matched.
    for (const QString& nome : nomes)
        lista << (comCaminho ? dir.filePath(nome) : nome);
    return !lista.isEmpty();
}

bool UnidadePronta(const QString& pasta)
{
    if (pasta.trimmed().isEmpty())
        return false;
    const QFileInfo info(pasta);
    if (!info.isDir() || !info.isReadable())
        return false;
    // Listing proves the medium answers; a folder whose permissions allow it but whose mount is gone does not.
    QDir d(pasta);
    d.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    return d.isReadable();
}

// ---- Program folder --------------------------------------------------------

namespace {

QString pastaExecutavel() { return QCoreApplication::applicationDirPath(); }

// The user's data folder: $XDG_DATA_HOME when it names an absolute folder, else ~/.local/share.
QString pastaDadosUsuario()
{
    const QString xdg = qEnvironmentVariable("XDG_DATA_HOME");
    if (!xdg.isEmpty() && QDir::isAbsolutePath(xdg))
        return QDir::cleanPath(xdg);
    return QDir::homePath() + QStringLiteral("/.local/share");
}

bool podeGravar(const QString& pasta) { return ::access(QFile::encodeName(pasta).constData(), W_OK) == 0; }

// The SHA-256 of a file in hexadecimal; empty when it cannot be read.
QByteArray resumoArquivo(const QString& caminho)
{
    // Empty text means a failure and nothing else, because even an empty file has a digest.
    // CopiarArquivosDistribuidos relies on this to tell a file that is not there.
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QCryptographicHash h(QCryptographicHash::Sha256);
    if (!h.addData(&f))
        return {};
    return h.result().toHex();
}

// Writes the shipped file's content as a new file renamed over the name, writable by its owner.
bool copiarDistribuido(const QString& origem, const QString& destino)
{
    if (!QDir().mkpath(QFileInfo(destino).absolutePath()))
        return false;
    // Leaving before commit discards the temporary file, so after a failed read or write the
    // destination keeps its former content.
    QFile entrada(origem);
    QSaveFile saida(destino);
    if (!entrada.open(QIODevice::ReadOnly) || !saida.open(QIODevice::WriteOnly))
        return false;
    while (!entrada.atEnd()) {
        const QByteArray bloco = entrada.read(1 << 16);
        // An empty block is an error only when the file says so; without this test a failed read
        // could pass for an empty block and leave the copy short.
        if (bloco.isEmpty() && entrada.error() != QFileDevice::NoError)
            return false;
        if (saida.write(bloco) != bloco.size())
            return false;
    }
    return saida.commit();
}

// The shipped files of a folder, relative to it: those its list names (a build keeps other files beside them),
// else every file in it but the list.
QStringList arquivosDistribuidos(const QString& origem)
{
    const QDir raiz(origem);
    QStringList arquivos;
    QFile lista(raiz.filePath(QLatin1String(ListaArquivosDistribuidos)));
    if (lista.open(QIODevice::ReadOnly | QIODevice::Text)) {
        while (!lista.atEnd()) {
            // The path is cleaned before the test, so "a/../../b" is seen as "../b" and refused.
            // The cleaned form is also what is stored, as these names become the keys of the
            // record.
            const QString linha = QString::fromUtf8(lista.readLine()).trimmed();
            // Only paths inside the folder.
            if (!linha.isEmpty() && !QDir::isAbsolutePath(linha) && !QDir::cleanPath(linha).startsWith(QLatin1String("..")))
                arquivos << QDir::cleanPath(linha);
        }
        // A list that opens is final even when it names nothing; the folder is walked only when
        // the list cannot be opened.
        return arquivos;
    }
    QDirIterator it(origem, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString relativo = raiz.relativeFilePath(it.next());
        if (relativo != QLatin1String(ListaArquivosDistribuidos))
            arquivos << relativo;
    }
    arquivos.sort();
    return arquivos;
}

// The record of the shipped files last copied into a program folder: relative path -> SHA-256.
QHash<QString, QByteArray> lerRegistroCopiados(const QString& pastaPrograma)
{
    QHash<QString, QByteArray> registro;
    QFile f(QDir(pastaPrograma).filePath(QLatin1String(RegistroArquivosDistribuidos)));
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) {
        // an unreadable record is taken as none
        if (f.exists())
            qCWarning(LogShell).noquote() << "record of the shipped files not read:" << f.fileName() << f.errorString();
        return registro;
    }
    while (!f.atEnd()) {
        // The lines of sha256sum: the digest, two blanks, the path.
        const QByteArray linha = f.readLine().trimmed();
        const qsizetype separador = linha.indexOf("  ");
        // A SHA-256 in hexadecimal has 64 characters, so the two blanks must stand exactly there.
        // Other lines are passed over, and their files then count as having no record.
        if (separador == 64)
            registro.insert(QString::fromUtf8(linha.mid(separador + 2)), linha.left(separador));
    }
    return registro;
}

bool gravarRegistroCopiados(const QString& pastaPrograma, const QHash<QString, QByteArray>& registro)
{
    // A hash has no fixed order; sorting the names makes the same record always give the same
    // text.
    QStringList nomes = registro.keys();
    nomes.sort();
    QSaveFile f(QDir(pastaPrograma).filePath(QLatin1String(RegistroArquivosDistribuidos)));
    if (!f.open(QIODevice::WriteOnly | QIODevice::Text))
        return false;
    for (const QString& nome : nomes)
        f.write(registro.value(nome) + "  " + nome.toUtf8() + '\n');
    // The writes are not checked one by one because QSaveFile remembers a failed write and commit
    // then returns false, leaving the previous record in place.
    return f.commit();
}

} // namespace

QString PastaDistribuidaDe(const QString& pastaExecutavel)
{
    // An installation keeps its data beside the folder of the executable: "/usr/bin" leads to
    // "/usr/share/medirix". Empty text means the program is not installed that way, and
    // PastaProgramaDe and PastaArquivosDistribuidos decide by it.
    const QString pasta = QDir::cleanPath(pastaExecutavel + QStringLiteral("/../share/medirix"));
    return QFileInfo(pasta).isDir() ? pasta : QString();
}

QString PastaProgramaDe(const QString& pastaExecutavel, const QString& escolhida)
{
    // The order is the rule: the folder asked for, then the environment variable, then the
    // executable's own folder, then the user's data folder. Relative paths are taken from the
    // current folder and made absolute at once, so a later change of folder does not move them.
    if (!escolhida.trimmed().isEmpty())
        return QDir::cleanPath(QDir(escolhida.trimmed()).absolutePath());
    const QString variavel = qEnvironmentVariable(VariavelPastaPrograma).trimmed();
    if (!variavel.isEmpty())
        return QDir::cleanPath(QDir(variavel).absolutePath());
    // The executable's folder serves only when there is no installed data folder and it can be
    // written; an installed program keeps its files in the user's folder even when run by someone
    // who may write beside it.
    if (PastaDistribuidaDe(pastaExecutavel).isEmpty() && podeGravar(pastaExecutavel))
        return QDir::cleanPath(pastaExecutavel);
    return pastaDadosUsuario() + QStringLiteral("/Medirix");
}

QString PastaPrograma(const QString& escolhida) { return PastaProgramaDe(pastaExecutavel(), escolhida); }

QString PastaArquivosDistribuidos()
{
    // Without an installed data folder the shipped files are those beside the executable. When
    // that is also the program folder, CopiarArquivosDistribuidos sees the same folder twice and
    // does nothing.
    const QString instalada = PastaDistribuidaDe(pastaExecutavel());
    return instalada.isEmpty() ? pastaExecutavel() : instalada;
}

QString AvisoArquivosPreservados(const QStringList& preservados)
{
    return QStringLiteral("Estes arquivos foram alterados por você e foram mantidos como estão. A versão nova de cada "
                          "um, instalada com esta atualização, foi gravada ao lado, com o nome terminado em \"%1\":\n%2\n"
                          "Compare as duas versões e leve para o seu arquivo o que quiser da nova.")
        .arg(QLatin1String(SufixoDistribuidoNovo), QDir::toNativeSeparators(preservados.join(QLatin1Char('\n'))));
}

QStringList CopiarArquivosDistribuidos(const QString& pastaPrograma, QStringList* preservados)
{
    return CopiarArquivosDistribuidos(PastaArquivosDistribuidos(), pastaPrograma, preservados);
}

QStringList CopiarArquivosDistribuidos(const QString& origem, const QString& pastaPrograma, QStringList* preservados)
{
    QStringList falhas;
    // With origin and destination the same there is nothing to bring up to date, and an empty list
    // means no failure.
    if (origem.isEmpty() || pastaPrograma.isEmpty() || QDir(origem) == QDir(pastaPrograma))
        return falhas;
    const QDir raiz(origem), programa(pastaPrograma);
    const QHash<QString, QByteArray> anterior = lerRegistroCopiados(pastaPrograma);
    // Starts from the old record so that files not handled in this run keep their entries; the old
    // one stays unchanged for the comparisons below.
    QHash<QString, QByteArray> registro = anterior;
    for (const QString& relativo : arquivosDistribuidos(origem)) {
        const QString fonte = raiz.filePath(relativo), destino = programa.filePath(relativo);
        const QByteArray novo = resumoArquivo(fonte);
        if (novo.isEmpty())
            continue; // listed but not shipped
        const QFileInfo copia(destino);
        bool copiar = !copia.exists();
        if (!copiar) {
            const QByteArray atual = resumoArquivo(destino);
            if (atual == novo) {
                // Noting a copy that already matches lets a folder without a record, or with an
                // outdated one, be updated by the next version.
                registro.insert(relativo, novo);
                continue;
            }
            // The copy is as it was shipped last time: nobody changed it, the new version replaces it.
            copiar = anterior.contains(relativo) && atual == anterior.value(relativo);
            if (!copiar) {
                // Changed by the user (or of a version before the record): it stays. The new shipped file goes
                // beside it, once for each new version.
                if (anterior.value(relativo) != novo) {
                    // The digest recorded is that of the new shipped file, not of the user's copy.
                    // The next run finds it equal and does not write the side file again, while
                    // the copy still differs from the record and so stays the user's. When writing
                    // fails nothing is recorded, and the next run tries again.
                    const QString aoLado = destino + QLatin1String(SufixoDistribuidoNovo);
                    if (copiarDistribuido(fonte, aoLado)) {
                        if (preservados)
                            *preservados << destino;
                        registro.insert(relativo, novo);
                    } else {
                        falhas << aoLado;
                    }
                }
                continue;
            }
        }
        if (copiarDistribuido(fonte, destino))
            registro.insert(relativo, novo);
        else
            falhas << destino;
    }
    // The record is written last and only when it changed, so it lists only copies that were
    // really made.
    if (registro != anterior && !gravarRegistroCopiados(pastaPrograma, registro))
        falhas << programa.filePath(QLatin1String(RegistroArquivosDistribuidos));
    return falhas;
}

// ---- Operating system ------------------------------------------------------

QString NomeComputador() { return QSysInfo::machineHostName(); }

QString NomeSessao()
{
    constexpr int Largura = 50; // LOGON.COMPUTER_NAME
    // The computer name is cut, not the process number: with process 1234 the suffix "#1234" takes
    // 5 characters and leaves 45 for the name. PartesSessao needs the suffix whole to read the
    // number back.
    const QString processo = QLatin1Char('#') + QString::number(QCoreApplication::applicationPid());
    return NomeComputador().left(Largura - int(processo.size())) + processo;
}

bool PartesSessao(const QString& sessao, QString& computador, qint64& processo)
{
    // The last "#" is the one NomeSessao added, so a name that itself holds "#" is still split
    // rightly: "PC#1#1234" gives "PC#1" and 1234. Position 0 is refused because it leaves no
    // computer name.
    const qsizetype cerquilha = sessao.lastIndexOf(QLatin1Char('#'));
    if (cerquilha <= 0)
        return false;
    bool numero = false;
    // The process number is written before it is checked, so on a false result its value must not
    // be used; the computer name is set only on success.
    processo = sessao.mid(cerquilha + 1).trimmed().toLongLong(&numero);
    if (!numero || processo <= 0)
        return false;
    computador = sessao.left(cerquilha);
    return true;
}

bool ProcessoAtivo(qint64 processo)
{
    // Zero and negative numbers address groups of processes in kill, so they would not answer for
    // a single one.
    if (processo <= 0)
        return false;
    // Signal 0 delivers nothing and only tests that the process exists; EPERM means it exists but
    // belongs to another user. The answer concerns this computer alone, so a session of another
    // one cannot be judged by it.
    return ::kill(pid_t(processo), 0) == 0 || errno == EPERM;
}

QString NomeUsuarioSistema()
{
    // The effective user comes from the system's accounts; the environment variable, which anyone
    // can set, serves only when there is no entry.
    if (const passwd* pw = getpwuid(geteuid()))
        return QString::fromLocal8Bit(pw->pw_name);
    return qEnvironmentVariable("USER");
}

QString PastaTemporariaSistema() { return ComBarra(QDir::tempPath()); }

namespace {
bool letraValida(const QString& letra)
{
    const QString l = letra.trimmed().toUpper();
    return l.size() == 1 && l.at(0) >= QLatin1Char('A') && l.at(0) <= QLatin1Char('Z');
}
} // namespace

bool MapearUnidade(const QString& letra, const QString&)
{
    // Nothing is mapped: the result only says whether the text is a single letter from A to Z, in
    // either case and with blanks around it allowed.
    return letraValida(letra);
}

bool DesmapearUnidade(const QString&)
{
    return true; // nothing was mapped, so nothing can fail
}

int NumeroContasEmail() { return 0; }
QString ContasEmail() { return QString(); }
QString DadosContaEmail(const QString&) { return QString(); }

// ---- Window-state persistence ----------------------------------------------

QString ArquivoListaCombo(const QString& pasta, const QString& janela, const QString& controle)
{
    // The parts are joined as they are, so the folder must already end in a separator, as ComBarra
    // leaves it.
    return pasta + janela + controle + QStringLiteral(".txt");
}

bool CarregarListaCombo(const QString& pasta, const QString& janela, const QString& controle, QStringList& itens)
{
    QFile f(ArquivoListaCombo(pasta, janela, controle));
    // The list is cleared only after the file opens, so the items a caller already has survive
    // when nothing was saved yet.
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    itens.clear();
    QTextStream in(&f);
    while (!in.atEnd())
        itens << in.readLine();
    return true;
}

bool GravarListaCombo(const QString& pasta, const QString& janela, const QString& controle, const QStringList& itens)
{
    QSaveFile f(ArquivoListaCombo(pasta, janela, controle));
    if (!f.open(QIODevice::WriteOnly | QIODevice::Text))
        return false;
    QTextStream out(&f);
    // One item takes one line; an item with a line break inside would come back as two.
    for (const QString& item : itens)
        out << item << '\n';
    // The stream keeps text in its own buffer, so it must be emptied into the file before commit,
    // or the end of the list would be missing.
    out.flush();
    return f.commit();
}

bool LimparEstadoAntigo(const QString& tituloAplicacao, const QString& empresa)
{
    QSettings s(empresa, tituloAplicacao);
    // Removing a group removes all the keys under it, and a group that is not there is no error,
    // so this may run again without harm.
    for (const char* grupo : {"Combos", "Forms", "Grids"})
        s.remove(QLatin1String(grupo));
    // The removals are held in memory until sync writes them; the status is read afterwards so
    // that it covers the writing.
    s.sync();
    return s.status() == QSettings::NoError;
}
