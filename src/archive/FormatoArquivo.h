#pragma once
// Constants and small readers/writers of the archive format: little-endian 32-bit integers,
// stored names, DOS date-times and the "NEXT:DISK" part names.

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QtGlobal>

class QIODevice;

namespace formato {

/// Largest number of file bytes in one chunk, and the size of the compression buffer.
constexpr int TamanhoPedaco = 16384;
/// A volume is full when its position reaches its capacity minus this margin.
constexpr qint64 MargemVolume = 16484;
/// Longest stored name (in bytes) a reader accepts; longer lengths mean a damaged archive.
constexpr qint32 TamanhoMaximoNome = 32768;
/// Longest entry-list line a reader accepts: a stored name, a TAB, the date-time, "=", the size and CR LF.
constexpr qint32 TamanhoMaximoLinhaLista = TamanhoMaximoNome + 64;
/// Fewest bytes a stored file takes: name length, a one-byte name, date, signature and end marker.
constexpr qint32 TamanhoMinimoEntrada = 17;
/// Highest disk number a "NEXT:DISK" entry can hold (three digits).
constexpr int UltimoDisco = 999;

inline constexpr char Assinatura[4] = {'Q', 'X', '1', '\0'};
inline constexpr char AssinaturaAntiga[4] = {'E', 'C', '2', '\0'};
inline constexpr char NomeListaEntradas[] = "FILE:ENTRY";
inline constexpr char NomeListaAntiga[] = "FILE:LIST";
inline constexpr char PrefixoTrocaDisco[] = "NEXT:DISK";

/// Reads one signed little-endian 32-bit integer; false at the end of the data.
bool LerInteiro(QIODevice& origem, qint32& valor);
/// Writes one signed little-endian 32-bit integer; false when not every byte was written.
bool GravarInteiro(QIODevice& destino, qint32 valor);
/// Reads exactly `tamanho` bytes; false when fewer are there.
bool LerBytes(QIODevice& origem, qint64 tamanho, QByteArray& bytes);

/// The DOS date-time of a moment (local time; clamped to 1980..2107, odd seconds rounded down).
quint32 DataHoraDos(const QDateTime& momento);
/// The local moment of a DOS date-time; invalid when the fields are out of range.
QDateTime MomentoDos(quint32 dataHoraDos);
/// The date text ("dd/MM/yyyy") of a DOS date-time; empty when invalid.
QString TextoDataDos(quint32 dataHoraDos);
/// The time text ("hh:mm:ss") of a DOS date-time; empty when invalid.
QString TextoHoraDos(quint32 dataHoraDos);

/// The stored name of a disk change: "NEXT:DISK" and the number in three digits.
QString NomeTrocaDisco(int disco);
/// The disk number of a disk-change name, 0 when the name is not one, -1 when it is malformed.
int DiscoDaTroca(const QString& nome);
/// The archive name with its extension replaced by "." and the disk number in three digits.
QString NomeParte(const QString& nomeArquivo, int disco);

/// The file-name part of a stored name, whichever separator it uses ('/' or '\').
QString NomeArmazenadoArquivo(const QString& nomeArmazenado);
/// The folder part of a stored name (without the separator); empty when there is none.
QString PastaArmazenada(const QString& nomeArmazenado);

} // namespace formato
