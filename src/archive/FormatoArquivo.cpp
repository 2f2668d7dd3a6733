/*
 * Converts between the archive's stored form and the program's values: integers in a fixed byte
 * order, packed DOS date-times, disk-change names and stored paths. The functions share no state,
 * and the readers and writers move the device they are given.
 */
#include "FormatoArquivo.h"

#include <QIODevice>
#include <QtEndian>

namespace formato {

bool LerInteiro(QIODevice& origem, qint32& valor)
{
    char bytes[4];
    if (origem.read(bytes, 4) != 4)
        return false;
    valor = qFromLittleEndian<qint32>(bytes);
    return true;
}

bool GravarInteiro(QIODevice& destino, qint32 valor)
{
    char bytes[4];
    qToLittleEndian<qint32>(valor, bytes);
    return destino.write(bytes, 4) == 4;
}

bool LerBytes(QIODevice& origem, qint64 tamanho, QByteArray& bytes)
{
    if (tamanho < 0)
        return false;
    // The buffer is resized before reading, so after a failure its size says nothing about the
    // bytes received.
    bytes.resize(tamanho);
    return tamanho == 0 || origem.read(bytes.data(), tamanho) == tamanho;
}

quint32 DataHoraDos(const QDateTime& momento)
{
    const QDateTime local = momento.toLocalTime();
    QDate d = local.date();
    QTime t = local.time();
    if (!d.isValid() || d.year() < 1980) {
        d = QDate(1980, 1, 1);
        t = QTime(0, 0);
    } else if (d.year() > 2107) {
        d = QDate(2107, 12, 31);
        // 58 is the last second the two-second steps can hold.
        t = QTime(23, 59, 58);
    }
    // 15/03/2024 10:30:45 gives the date 44*512 + 3*32 + 15 = 22639 and the time 10*2048 + 30*32 +
    // 22 = 21462; it reads back as 10:30:44.
    const quint32 data = (quint32(d.year() - 1980) << 9) | (quint32(d.month()) << 5) | quint32(d.day());
    const quint32 hora = (quint32(t.hour()) << 11) | (quint32(t.minute()) << 5) | quint32(t.second() / 2);
    return (data << 16) | hora;
}

QDateTime MomentoDos(quint32 v)
{
    const QDate d(int((v >> 25) & 0x7f) + 1980, int((v >> 21) & 0x0f), int((v >> 16) & 0x1f));
    const QTime t(int((v >> 11) & 0x1f), int((v >> 5) & 0x3f), int(v & 0x1f) * 2);
    // Zero is invalid, as its month and day are 0; so is a seconds field of 30 or 31, which would
    // mean 60 or 62.
    if (!d.isValid() || !t.isValid())
        return QDateTime();
    return QDateTime(d, t);
}

QString TextoDataDos(quint32 dataHoraDos)
{
    const QDateTime m = MomentoDos(dataHoraDos);
    return m.isValid() ? m.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

QString TextoHoraDos(quint32 dataHoraDos)
{
    const QDateTime m = MomentoDos(dataHoraDos);
    return m.isValid() ? m.toString(QStringLiteral("hh:mm:ss")) : QString();
}

QString NomeTrocaDisco(int disco)
{
    return QLatin1String(PrefixoTrocaDisco) + QStringLiteral("%1").arg(disco, 3, 10, QLatin1Char('0'));
}

int DiscoDaTroca(const QString& nome)
{
    const QLatin1String prefixo(PrefixoTrocaDisco);
    if (!nome.startsWith(prefixo))
        return 0;
    const QString digitos = nome.mid(prefixo.size());
    if (digitos.size() != 3)
        return -1;
    // Checked digit by digit because toInt would also accept a sign, as in "+12".
    for (QChar c : digitos)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return -1;
    return digitos.toInt();
}

QString NomeParte(const QString& nomeArquivo, int disco)
{
    const int barra = qMax(nomeArquivo.lastIndexOf(QLatin1Char('/')), nomeArquivo.lastIndexOf(QLatin1Char('\\')));
    const int ponto = nomeArquivo.lastIndexOf(QLatin1Char('.'));
    // A dot counts only after the last separator: for disk 2, "/a.b/copia" becomes
    // "/a.b/copia.002" and "/a/copia.zip" becomes "/a/copia.002".
    const QString base = ponto > barra ? nomeArquivo.left(ponto) : nomeArquivo;
    return base + QStringLiteral(".%1").arg(disco, 3, 10, QLatin1Char('0'));
}

namespace {
int UltimoSeparador(const QString& nome)
{
    return qMax(nome.lastIndexOf(QLatin1Char('/')), nome.lastIndexOf(QLatin1Char('\\')));
}
} // namespace

QString NomeArmazenadoArquivo(const QString& nomeArmazenado)
{
    // Without a separator the index is -1, so the whole name is returned.
    return nomeArmazenado.mid(UltimoSeparador(nomeArmazenado) + 1);
}

QString PastaArmazenada(const QString& nomeArmazenado)
{
    const int i = UltimoSeparador(nomeArmazenado);
    // "/a.txt" gives an empty folder, just like "a.txt".
    return i < 0 ? QString() : nomeArmazenado.left(i);
}

} // namespace formato
