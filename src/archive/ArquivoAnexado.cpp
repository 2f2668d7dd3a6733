/*
 * Finds an archive appended to a program through the offset in the file's last 4 bytes, and tells
 * programs from plain archives by their first bytes.
 */
#include "ArquivoAnexado.h"

#include "FormatoArquivo.h"

#include <QFile>

namespace {
// Name length, total size, file count and the closing zero of the smallest archive.
constexpr qint64 MenorArquivo = 16;
} // namespace

bool LocalizarArquivoAnexado(QFile& programa, qint64& deslocamento)
{
    const qint64 tamanho = programa.size();
    if (tamanho < 4 + MenorArquivo || !programa.seek(tamanho - 4))
        return false;
    qint32 valor = 0;
    // In a 1000-byte file the largest offset accepted is 980: it leaves 16 bytes of archive before
    // the final 4.
    if (!formato::LerInteiro(programa, valor) || valor <= 0 || valor > tamanho - 4 - MenorArquivo ||
        !programa.seek(valor))
        return false;
    deslocamento = valor;
    return true;
}

bool PareceProgramaAutoExtrator(const QString& caminho)
{
    QFile arquivo(caminho);
    if (!arquivo.open(QIODevice::ReadOnly))
        return false;
    const QByteArray inicio = arquivo.read(4);
    return inicio == QByteArray("\x7f" "ELF") || inicio.startsWith("MZ");
}
