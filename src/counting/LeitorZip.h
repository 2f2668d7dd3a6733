#pragma once
// Reading the parts of a zip file (the container of an ".xlsx" workbook) with
// zlib: the central directory names the parts, each stored or deflated.
// Written on zlib rather than on a zip library because the workbook writer's
// minizip and a second minizip cannot share one program.

#include <QByteArray>
#include <QHash>
#include <QString>

class LeitorZip {
public:
    /// Reads the file's directory; false with `erro()` when it is not a readable zip file.
    bool abrir(const QString& arquivo);
    /// True when the part exists (name compared without case).
    bool existe(const QString& parte) const;
    /// The part's bytes; false with `erro()` when it is missing, damaged or larger than `limite`.
    bool ler(const QString& parte, QByteArray& dados, qint64 limite);
    const QString& erro() const { return erro_; }

private:
    struct Entrada {
        quint16 metodo = 0;
        quint32 crc = 0, comprimido = 0, tamanho = 0, posicaoLocal = 0;
    };
    bool falhar(const QString& motivo);

    QByteArray bytes_;
    QHash<QString, Entrada> entradas_; ///< by lower-case name
    QString erro_;
};
