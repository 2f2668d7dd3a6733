/*
 * Exports a development project as semicolon-separated Windows-1252 records and converts text to
 * and from that code page. `ExportarProjeto` reads all the records into memory, checks every field
 * and only then opens the file, so a database error or a refused text leaves an existing file
 * untouched. Records "1" to "4" come from one query each and stand between a header "0" and a
 * trailer "9". `ArquivoExportacao` does the writing and turns each failure into an ErroContagem.
 */
#include "ExportacaoProjeto.h"

#include "AuxiliaresBanco.h"
#include "ErroContagem.h"
#include "Global.h"
#include "ModuloDados.h"
#include "Utilitarios.h"

#include <QFile>
#include <QHash>
#include <QSqlRecord>

using namespace contagem;

namespace {

// Unicode code points of the bytes 0x80 to 0x9F of Windows-1252 (0 where the code page has no character).
constexpr char16_t Faixa80[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                  0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                  0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                  0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// Codes below 0x80 and from 0xA0 to 0xFF are the same in Windows-1252; the rest are looked up in
// the table, where the position gives the byte. "€" (0x20AC) is at position 0 and becomes 0x80,
// "™" (0x2122) is at 25 and becomes 0x99. The result '?' means either a real question mark or a
// character without a byte.
char byteWindows1252(char16_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return static_cast<char>(c);
    for (int i = 0; i < 32; ++i)
        if (Faixa80[i] != 0 && Faixa80[i] == c)
            return static_cast<char>(0x80 + i);
    return '?';
}

class ArquivoExportacao {
public:
    explicit ArquivoExportacao(const QString& nome) : arquivo_(nome)
    {
        // Opening empties an existing file, which is why the object is created only after the
        // records have been checked.
        if (!arquivo_.open(QIODevice::WriteOnly | QIODevice::Truncate))
            throw ErroContagem(QStringLiteral("Não foi possível criar o arquivo %1: %2").arg(nome, arquivo_.errorString()));
    }

    void registro(const QString& tipo, const QStringList& campos)
    {
        QStringList linha{tipo};
        // Keeps the number of fields per record fixed, whatever the text holds.
        for (const QString& c : campos)
            linha << CampoExportacao(c);
        const QByteArray bytes = CodificarWindows1252(linha.join(QLatin1Char(';'))) + "\r\n";
        // A short write counts as a failure too; the records already written stay in the file.
        if (arquivo_.write(bytes) != bytes.size())
            falhar();
    }

    void fechar()
    {
        // QFile buffers its writes, so an error such as a full disk may show only here, and
        // `close` returns no result to test.
        if (!arquivo_.flush())
            falhar();
        arquivo_.close();
    }

private:
    [[noreturn]] void falhar()
    {
        throw ErroContagem(QStringLiteral("Erro de gravação no arquivo %1: %2")
                               .arg(arquivo_.fileName(), arquivo_.errorString()));
    }

    QFile arquivo_;
};

QStringList carimbo(const RelogioExportacao& relogio)
{
    // The clock is read once per stamp, so date and time belong to the same instant even around
    // midnight. Without a clock given, the system's time is used.
    const QDateTime agora = relogio ? relogio() : QDateTime::currentDateTime();
    return {QStringLiteral("Medirix"), TextoData(agora.date()), agora.time().toString(QStringLiteral("hh:mm:ss"))};
}

// One record of the file with, for a refusal, what it describes and the captions of its fields.
struct RegistroExportacao {
    QString tipo;
    QStringList campos;
    // Runs parallel to `campos`: the same index gives a field and its column name.
    QStringList colunas;
};

QString legendaColuna(const QString& coluna)
{
    static const QHash<QString, QString> legendas{
        {"CO_APLICATIVO", "Código"}, {"NO_APLICATIVO", "Nome"},     {"NO_USUARIO", "Usuário"},
        {"E_MAIL", "E-mail"},        {"CO_PROJETO", "Código"},      {"TITULO", "Título"},
        {"FUNCAO", "Função"},        {"DESCRICAO", "Descrição"}};
    // The upper case makes the lookup independent of how the driver spells column names; a column
    // without a caption, such as ITENS_DADOS, is shown by its own name.
    return legendas.value(coluna.toUpper(), coluna);
}

// Relies on the column order of the queries: the code comes first in records "1" and "2", the type
// and then the description in "3" and "4".
QString donoRegistro(const RegistroExportacao& r)
{
    if (r.tipo == QLatin1String("1"))
        return QStringLiteral("A aplicação %1").arg(r.campos.value(0));
    if (r.tipo == QLatin1String("2"))
        return QStringLiteral("O projeto %1").arg(r.campos.value(0));
    return QStringLiteral("A função %1 \"%2\"").arg(r.campos.value(0), r.campos.value(1));
}

// Why a field cannot be written as it is: the separator, or a character Windows-1252 lacks; empty when it can.
QString problemaCampo(const QString& valor)
{
    if (valor.contains(QLatin1Char(';')))
        return QStringLiteral("o separador \";\"");
    // Going through UCS-4 keeps a surrogate pair together, so the message can show the whole
    // character. A real "?" is let through first, because the conversion gives the same byte for a
    // character it lacks. Line breaks are no problem here, as they become blanks on writing.
    for (char32_t c : valor.toUcs4())
        if (c > 0xFFFF || (c != u'?' && byteWindows1252(char16_t(c)) == '?'))
            return QStringLiteral("o caractere \"%1\", que o arquivo (Windows-1252) não comporta")
                .arg(QString::fromUcs4(&c, 1));
    return QString();
}

// Refuses the export before anything is written when a field would be changed on its way to the file.
void conferirRegistros(const QList<RegistroExportacao>& registros)
{
    // Problems of all records are gathered before refusing, so the user can correct them in one
    // go. Each field reports only its first problem.
    QStringList problemas;
    for (const RegistroExportacao& r : registros)
        for (int i = 0; i < r.campos.size(); ++i) {
            const QString problema = problemaCampo(r.campos.at(i));
            if (!problema.isEmpty())
                problemas << QStringLiteral("%1 tem %2 no campo \"%3\".")
                                 .arg(donoRegistro(r), problema, legendaColuna(r.colunas.value(i)));
        }
    if (problemas.isEmpty())
        return;
    throw ErroContagem(QStringLiteral("O arquivo de exportação não foi gravado:\n%1\nAltere esses textos e exporte "
                                      "novamente.")
                           .arg(problemas.join(QLatin1Char('\n'))));
}

// One record per row of the query, its columns as the fields.
void registrosDaConsulta(TfdmApf& dm, QList<RegistroExportacao>& registros, const QString& tipo, const QString& sql,
                         const QVariantList& valores)
{
    auto q = dm.AbrirConsulta(sql, valores);
    // The names are taken before the first row is read, and the order of the SELECT becomes the
    // order of the fields.
    const QSqlRecord estrutura = q->record();
    QStringList colunas;
    for (int i = 0; i < estrutura.count(); ++i)
        colunas << estrutura.fieldName(i);
    while (q->next()) {
        QStringList campos;
        for (int i = 0; i < colunas.size(); ++i)
            campos << texto(*q, i);
        // A query without rows adds no record, and the export goes on.
        registros << RegistroExportacao{tipo, campos, colunas};
    }
}

void registrar(const RegistroProgresso& r, const QString& linha)
{
    if (r)
        r(linha);
}

} // namespace

QByteArray CodificarWindows1252(const QString& texto)
{
    QByteArray bytes;
    bytes.reserve(texto.size());
    // Works on UTF-16 units, so a character outside the basic plane gives two question marks; the
    // export refuses such text beforehand.
    for (QChar c : texto)
        bytes += byteWindows1252(c.unicode());
    return bytes;
}

QString DecodificarWindows1252(const QByteArray& bytes)
{
    QString texto;
    texto.reserve(bytes.size());
    for (char b : bytes) {
        // Where char is signed, bytes from 0x80 up would be negative and would miss the range test
        // below.
        const auto c = static_cast<unsigned char>(b);
        if (c >= 0x80 && c < 0xA0)
            texto += QChar(Faixa80[c - 0x80] ? Faixa80[c - 0x80] : char16_t(0xFFFD));
        else
            texto += QChar(c);
    }
    return texto;
}

QString CampoExportacao(const QString& valor)
{
    QString campo = valor;
    campo.replace(QLatin1Char(';'), QLatin1Char(','));
    // Each break character becomes its own blank, so a CR LF pair leaves two.
    for (QChar quebra : {QChar(u'\r'), QChar(u'\n')})
        campo.replace(quebra, QLatin1Char(' '));
    return campo;
}

QString ArquivoExportacaoPadrao(const QString& aplicativo)
{
    return ComBarra(uGlobal.PastaDocumentos) + aplicativo + QStringLiteral(".txt");
}

void ExportarProjeto(TfdmApf& dm, const QString& aplicativo, const QString& projeto, const QString& arquivo,
                     const RegistroProgresso& registro, const RelogioExportacao& relogio)
{
    if (arquivo.trimmed().isEmpty())
        throw ErroContagem(QStringLiteral("O nome do arquivo de exportação deve ser indicado!"));
    // Collects records "1" to "4" in file order; the writing loop below keeps that order.
    QList<RegistroExportacao> registros;
    registrar(registro, QStringLiteral("Recuperando dados da aplicação..."));
    registrosDaConsulta(dm, registros, QStringLiteral("1"),
                        QStringLiteral("SELECT CO_APLICATIVO, NO_APLICATIVO, NO_USUARIO, E_MAIL FROM APLICATI "
                                       "WHERE CO_APLICATIVO = ?"),
                        {aplicativo});
    registrar(registro, QStringLiteral("Recuperando dados do projeto..."));
    registrosDaConsulta(dm, registros, QStringLiteral("2"),
                        QStringLiteral("SELECT CO_PROJETO, TITULO FROM PROJETO WHERE CO_APLICATIVO = ? AND CO_PROJETO = ?"),
                        {aplicativo, projeto});
    registrar(registro, QStringLiteral("Recuperando funções dados..."));
    registrosDaConsulta(dm, registros, QStringLiteral("3"),
                        QStringLiteral("SELECT FUNCAO, DESCRICAO, REG_LOGICOS, ITENS_DADOS FROM FUN_TD_D "
                                       "WHERE CO_APLICATIVO = ? AND CO_PROJETO = ? ORDER BY ID_FTD"),
                        {aplicativo, projeto});
    registrar(registro, QStringLiteral("Recuperando funções transacionais..."));
    registrosDaConsulta(dm, registros, QStringLiteral("4"),
                        QStringLiteral("SELECT FUNCAO, DESCRICAO, ARQ_LOGICOS, ITENS_DADOS FROM FUN_TT_D "
                                       "WHERE CO_APLICATIVO = ? AND CO_PROJETO = ? ORDER BY ID_FTT"),
                        {aplicativo, projeto});
    conferirRegistros(registros);

    ArquivoExportacao saida(arquivo.trimmed());
    saida.registro(QStringLiteral("0"), carimbo(relogio));
    for (const RegistroExportacao& r : registros)
        saida.registro(r.tipo, r.campos);
    // The trailer reads the clock again, so its time may be later than the header's.
    saida.registro(QStringLiteral("9"), carimbo(relogio));
    // Closed explicitly so that a failed flush raises an error; the destructor would close the
    // file without reporting it.
    saida.fechar();
    registrar(registro, QStringLiteral("Exportação concluída!"));
}
