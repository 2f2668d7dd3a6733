/*
 * Turns the bytes of a CSV file into numbered records: TextoCsv decodes them, SeparadorCsv picks
 * the separator from the first line, and PercorrerCsv cuts the fields and hands over one record at
 * a time. LerCsv gathers the records in a list, while PercorrerArquivoCsv passes them straight to
 * its caller's function. Both file readers hold the whole text in memory.
 */
#include "LeitorCsv.h"

#include "ErroContagem.h"
#include "ExportacaoProjeto.h"

#include <QFile>
#include <QStringDecoder>

QString TextoCsv(const QByteArray& bytes)
{
    QByteArray corpo = bytes;
    if (corpo.startsWith("\xEF\xBB\xBF"))
        corpo.remove(0, 3);
    // Stateless makes a sequence cut off at the end of the bytes an error too, instead of keeping
    // it for a further call.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString texto = utf8.decode(corpo);
    if (!utf8.hasError())
        return texto;
    // One invalid sequence sends the whole file here. In Windows-1252 "ç" is the byte E7, which
    // followed by a plain letter is not valid UTF-8.
    return DecodificarWindows1252(corpo);
}

QChar SeparadorCsv(const QString& texto)
{
    int pontoVirgula = 0, virgula = 0;
    bool aspas = false;
    for (QChar c : texto) {
        if (c == QLatin1Char('"'))
            aspas = !aspas;
        else if (!aspas && (c == QLatin1Char('\n') || c == QLatin1Char('\r')))
            break;
        else if (!aspas && c == QLatin1Char(';'))
            ++pontoVirgula;
        else if (!aspas && c == QLatin1Char(','))
            ++virgula;
    }
    // A tie, or no separator at all, gives ';'. In a;"b,c,d" the quoted commas are not counted, so
    // ';' wins by 1 to 0.
    return virgula > pontoVirgula ? QLatin1Char(',') : QLatin1Char(';');
}

void PercorrerCsv(const QString& texto, const std::function<void(LinhaPlanilha&)>& registro)
{
    const QChar separador = SeparadorCsv(texto);
    const QChar aspas = QLatin1Char('"'), cr = QLatin1Char('\r'), lf = QLatin1Char('\n');
    const qsizetype n = texto.size();
    LinhaPlanilha atual;
    int linha = 1;
    atual.numero = 1;
    qsizetype i = 0;
    // Fields are cut out of the text whole; only a quoted field is copied piece by piece.
    while (i < n) {
        QString campo;
        if (texto.at(i) == aspas) {
            // Kept because `linha` moves on with the line breaks inside the field, while the error
            // must name the line where the quote opened.
            const int linhaAspas = linha;
            ++i;
            for (;;) {
                const qsizetype fim = texto.indexOf(aspas, i);
                const qsizetype ate = fim < 0 ? n : fim;
                const QStringView pedaco = QStringView(texto).mid(i, ate - i);
                linha += int(pedaco.count(lf));
                campo += pedaco;
                if (fim < 0) {
                    // The rest of the file would become this one field and every field after it empty.
                    throw ErroContagem(QStringLiteral("Linha %1, coluna %2: as aspas abertas neste campo não se "
                                                      "fecham até o fim do arquivo. Feche-as (\") ou retire-as.")
                                           .arg(linhaAspas)
                                           .arg(LetrasColuna(int(atual.celulas.size()) + 1)));
                }
                // A doubled quote stands for one: "a""b" is read as a"b.
                if (fim + 1 < n && texto.at(fim + 1) == aspas) {
                    campo += aspas;
                    i = fim + 2;
                    continue;
                }
                i = fim + 1;
                break;
            }
            // Anything between the closing quote and the separator stays with the field.
            const qsizetype inicio = i;
            while (i < n && texto.at(i) != separador && texto.at(i) != cr && texto.at(i) != lf)
                ++i;
            campo += QStringView(texto).mid(inicio, i - inicio);
        } else {
            const qsizetype inicio = i;
            while (i < n && texto.at(i) != separador && texto.at(i) != cr && texto.at(i) != lf)
                ++i;
            campo = texto.mid(inicio, i - inicio);
        }
        atual.celulas << campo;
        if (i < n && texto.at(i) == separador) {
            ++i;
            if (i == n)
                atual.celulas << QString();
            continue;
        }
        // End of the record: a line break (CR LF, LF or CR) or the end of the text.
        if (i < n) {
            // CR LF is taken as one break; otherwise the LF would count as a further line and
            // shift the numbers that follow.
            if (texto.at(i) == cr && i + 1 < n && texto.at(i + 1) == lf)
                ++i;
            ++i;
            ++linha;
        }
        // A blank line is skipped but still counted, so later records keep their line number in
        // the file.
        const bool vazio = atual.celulas.size() == 1 && atual.celulas.first().isEmpty();
        if (!vazio)
            registro(atual);
        // The function may have moved the cells out, so the record is made anew, numbered by the
        // line where the next one starts.
        atual = LinhaPlanilha();
        atual.numero = linha;
    }
}

LinhasPlanilha LerCsv(const QString& texto)
{
    LinhasPlanilha linhas;
    PercorrerCsv(texto, [&linhas](LinhaPlanilha& l) { linhas << std::move(l); });
    return linhas;
}

LinhasPlanilha LerArquivoCsv(const QString& arquivo)
{
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly))
        throw ErroContagem(QStringLiteral("Não foi possível abrir o arquivo %1: %2").arg(arquivo, f.errorString()));
    return LerCsv(TextoCsv(f.readAll()));
}

void PercorrerArquivoCsv(const QString& arquivo, const std::function<void(LinhaPlanilha&)>& registro)
{
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly))
        throw ErroContagem(QStringLiteral("Não foi possível abrir o arquivo %1: %2").arg(arquivo, f.errorString()));
    const QString texto = TextoCsv(f.readAll());
    // Closed before the records are handed over, so the file is not held open while they are
    // processed.
    f.close();
    PercorrerCsv(texto, registro);
}
