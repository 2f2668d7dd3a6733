#pragma once
// The archive appended to a self-extracting program: the program's bytes, the archive, and the
// program's length (the archive's offset) in the last 4 bytes, little-endian.

#include <QString>
#include <QtGlobal>

class QFile;

/// Reads the offset in the last 4 bytes of the open file and moves there; false (position
/// unchanged) when the file is too short, the offset is 0 (no program before it: a bare program
/// ends in zeros) or it leaves no room for an archive.
bool LocalizarArquivoAnexado(QFile& programa, qint64& deslocamento);

/// Whether the file begins like a program (ELF or MZ header) rather than like an archive.
bool PareceProgramaAutoExtrator(const QString& caminho);
