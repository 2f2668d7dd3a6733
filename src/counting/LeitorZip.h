#pragma once
// Reading the parts of a zip file (the container of an ".xlsx" workbook) with
// zlib: the central directory names the parts, each stored or deflated.
// Written on zlib rather than on a zip library because the workbook writer's
// minizip and a second minizip cannot share one program.

#include <QByteArray>
#include <QFile>
#include <QHash>
#include <QIODevice>
#include <QString>

#include <memory>

class LeitorZip {
public:
    /// Reads the file's directory; false with `erro()` when it is not a readable zip file.
    bool abrir(const QString& arquivo);
    /// True when the part exists (name compared without case).
    bool existe(const QString& parte) const;
    /// The part's bytes; false with `erro()` when it is missing, damaged or larger than `limite`.
    bool ler(const QString& parte, QByteArray& dados, qint64 limite);
    /// The part as a sequential device that inflates it as it is read, a piece at a time, so that a part of any size
    /// takes little memory; null with `erro()` when it is missing or cannot be read. A damaged part shows as a read
    /// error of the device (its `errorString()`), the check of its size and checksum included. The device reads
    /// this reader's file: it must not outlive it.
    std::unique_ptr<QIODevice> abrirParte(const QString& parte);
    const QString& erro() const { return erro_; }

private:
    struct Entrada {
        quint16 metodo = 0;
        quint32 crc = 0, comprimido = 0, tamanho = 0, posicaoLocal = 0;
    };
    bool falhar(const QString& motivo);
    /// The entry of a part and where its data begins; false with `erro()`.
    bool localizar(const QString& parte, Entrada& entrada, qint64& inicio);

    QFile arquivo_;
    QByteArray bytes_; ///< the file, mapped into memory (not copied)
    QHash<QString, Entrada> entradas_; ///< by lower-case name
    QString erro_;
};
