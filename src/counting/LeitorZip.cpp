/*
 * Gives access to the parts of a zip file by name through a memory map. Opening maps the file,
 * finds the end record and indexes the central directory; a part is then either inflated whole
 * into a byte array or handed out as a sequential device that inflates as it is read. Both ways
 * start from localizar, which turns a name into an entry and the offset of its data, and both
 * check the CRC-32. The mapping belongs to arquivo_, and bytes_ and the devices only point into
 * it, so no device may outlive the reader or its next abrir.
 */
#include "LeitorZip.h"

#include <QFile>
#include <cstring>
#include <zlib.h>

namespace {

constexpr quint32 AssinaturaFim = 0x06054b50, AssinaturaCentral = 0x02014b50, AssinaturaLocal = 0x04034b50;
constexpr qint64 TamanhoMaximoArquivo = 1024LL * 1024 * 1024;

// Built byte by byte, so neither alignment nor the host's byte order matters: 50 4B gives 0x4B50.
// The caller must have checked that p + 1 is inside the array.
quint16 le16(const QByteArray& b, qint64 p)
{
    return quint16(uchar(b.at(p))) | quint16(uchar(b.at(p + 1))) << 8;
}

quint32 le32(const QByteArray& b, qint64 p) { return quint32(le16(b, p)) | quint32(le16(b, p + 2)) << 16; }

} // namespace

// Returns false so that a failing step is a single return. No success clears erro_, so it has a
// meaning only right after a failure.
bool LeitorZip::falhar(const QString& motivo)
{
    erro_ = motivo;
    return false;
}

bool LeitorZip::abrir(const QString& arquivo)
{
    // The index and the borrowed bytes go first, so a failed open leaves nothing of the previous
    // file to be found.
    entradas_.clear();
    bytes_.clear();
    arquivo_.close();
    arquivo_.setFileName(arquivo);
    if (!arquivo_.open(QIODevice::ReadOnly))
        return falhar(arquivo_.errorString());
    if (arquivo_.size() > TamanhoMaximoArquivo)
        return falhar(QStringLiteral("arquivo grande demais"));
    // Mapped, the file's pages are read as the parts need them and count against no one's heap.
    if (arquivo_.size() > 0) {
        uchar* mapa = arquivo_.map(0, arquivo_.size());
        if (!mapa)
            return falhar(arquivo_.errorString());
        bytes_ = QByteArray::fromRawData(reinterpret_cast<const char*>(mapa), arquivo_.size());
    }
    // An empty file is not mapped and n is 0: the search would start at -22, so it never runs and
    // the file is refused below.
    const qint64 n = bytes_.size();
    // The end record is in the last 22 bytes plus at most a 65535-byte comment.
    qint64 fim = -1;
    // Starting 22 bytes from the end keeps every field of the record in range. In a 1000-byte file
    // without a comment the first try, at 978, succeeds.
    for (qint64 p = n - 22; p >= 0 && p >= n - 22 - 65535; --p)
        if (le32(bytes_, p) == AssinaturaFim) {
            fim = p;
            break;
        }
    if (fim < 0)
        return falhar(QStringLiteral("não é um arquivo compactado legível"));
    const quint16 total = le16(bytes_, fim + 10);
    const quint32 tamanhoDiretorio = le32(bytes_, fim + 12), inicio = le32(bytes_, fim + 16);
    // The sum is made in 64 bits because two 32-bit values could wrap round and pass. All ones is
    // the zip64 mark for a value kept elsewhere, which is not followed here.
    if (inicio == 0xFFFFFFFFu || qint64(inicio) + tamanhoDiretorio > fim)
        return falhar(QStringLiteral("o índice do arquivo compactado está danificado"));
    qint64 p = inicio;
    for (int i = 0; i < total; ++i) {
        if (p + 46 > fim || le32(bytes_, p) != AssinaturaCentral)
            return falhar(QStringLiteral("o índice do arquivo compactado está danificado"));
        Entrada e;
        e.metodo = le16(bytes_, p + 10);
        e.crc = le32(bytes_, p + 16);
        e.comprimido = le32(bytes_, p + 20);
        e.tamanho = le32(bytes_, p + 24);
        const quint16 nome = le16(bytes_, p + 28), extra = le16(bytes_, p + 30), comentario = le16(bytes_, p + 32);
        e.posicaoLocal = le32(bytes_, p + 42);
        if (p + 46 + nome > fim)
            return falhar(QStringLiteral("o índice do arquivo compactado está danificado"));
        // Keys are lower-cased here and in both lookups, so names match whatever their case.
        entradas_.insert(QString::fromUtf8(bytes_.mid(p + 46, nome)).toLower(), e);
        p += 46 + nome + extra + comentario;
    }
    return true;
}

bool LeitorZip::existe(const QString& parte) const { return entradas_.contains(parte.toLower()); }

// On success the compressed bytes, from inicio on, lie wholly inside bytes_; ler and ParteZip rely
// on this and check no bounds themselves.
bool LeitorZip::localizar(const QString& parte, Entrada& e, qint64& inicio)
{
    const auto it = entradas_.constFind(parte.toLower());
    if (it == entradas_.cend())
        return falhar(QStringLiteral("falta a parte %1").arg(parte));
    e = *it;
    if (e.tamanho == 0xFFFFFFFFu || e.comprimido == 0xFFFFFFFFu)
        return falhar(QStringLiteral("a parte %1 é grande demais").arg(parte));
    const qint64 local = e.posicaoLocal;
    if (local + 30 > bytes_.size() || le32(bytes_, local) != AssinaturaLocal)
        return falhar(QStringLiteral("a parte %1 está danificada").arg(parte));
    // The local header's own name and extra lengths count here, as they may differ from the
    // directory's. A header at 100 with a 19-byte name and no extra puts the data at 149.
    inicio = local + 30 + le16(bytes_, local + 26) + le16(bytes_, local + 28);
    if (inicio + e.comprimido > bytes_.size())
        return falhar(QStringLiteral("a parte %1 está truncada").arg(parte));
    if (e.metodo != 0 && e.metodo != 8)
        return falhar(QStringLiteral("a parte %1 usa uma compressão desconhecida").arg(parte));
    return true;
}

namespace {

// A part read as it is inflated. Its checksum and size are checked when the last byte has been given out.
class ParteZip : public QIODevice {
public:
    ParteZip(const char* dados, quint32 comprimido, quint32 tamanho, quint32 crc, bool deflate, const QString& nome)
        : dados_(dados), comprimido_(comprimido), tamanho_(tamanho), crc_(crc), deflate_(deflate), nome_(nome)
    {
        if (deflate_) {
            // Negative window bits mean raw deflate, without the zlib header, as zip stores it. A
            // failed start is reported by the first read, since a constructor returns nothing.
            iniciado_ = inflateInit2(&z_, -MAX_WBITS) == Z_OK;
            z_.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(dados_));
            z_.avail_in = comprimido_;
        }
    }
    ~ParteZip() override
    {
        if (iniciado_)
            inflateEnd(&z_);
    }
    bool isSequential() const override { return true; }
    // The base class is asked too because QIODevice may still hold buffered bytes after the last
    // one was inflated.
    bool atEnd() const override { return fim_ && QIODevice::atEnd(); }

protected:
    qint64 readData(char* destino, qint64 maximo) override
    {
        if (falhou_)
            return -1;
        if (fim_ || maximo <= 0)
            return 0;
        qint64 dados = 0;
        if (!deflate_) {
            dados = qMin<qint64>(maximo, qint64(comprimido_) - entregue_);
            std::memcpy(destino, dados_ + entregue_, size_t(dados));
        } else {
            if (!iniciado_)
                return falhar();
            z_.next_out = reinterpret_cast<Bytef*>(destino);
            // At most 1 MiB is produced per call, which also keeps the count within zlib's 32-bit
            // field; a short read is allowed.
            z_.avail_out = uInt(qMin<qint64>(maximo, 1 << 20));
            const uInt antes = z_.avail_out;
            const int r = inflate(&z_, Z_NO_FLUSH);
            dados = qint64(antes - z_.avail_out);
            // All the input was given at the start, so no output with none left means the stream
            // was cut. The call that meets the end may itself yield 0 bytes.
            if (r == Z_STREAM_END)
                terminou_ = true;
            else if (r != Z_OK || (dados == 0 && z_.avail_in == 0))
                return falhar();
        }
        // Stops a stream that inflates past its declared size as soon as it does so.
        if (entregue_ + dados > tamanho_)
            return falhar();
        crcLido_ = crc32(crcLido_, reinterpret_cast<const Bytef*>(destino), uInt(dados));
        entregue_ += dados;
        if ((!deflate_ && entregue_ == qint64(comprimido_)) || terminou_) {
            fim_ = true;
            // Earlier pieces have already gone out by now, so what was made from them is
            // provisional until the end is reached without error.
            if (entregue_ != qint64(tamanho_) || quint32(crcLido_) != crc_)
                return falhar();
        }
        return dados;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    qint64 falhar()
    {
        falhou_ = true;
        // TrechosLimitados copies this text and conferirXml reports it in place of the XML error
        // it causes.
        setErrorString(QStringLiteral("a parte %1 está danificada").arg(nome_));
        return -1;
    }

    const char* dados_;
    quint32 comprimido_, tamanho_, crc_;
    bool deflate_;
    QString nome_;
    // Zeroed before the constructor body runs, since inflateInit2 reads the allocator fields and
    // null selects zlib's own.
    z_stream z_{};
    bool iniciado_ = false, terminou_ = false, fim_ = false, falhou_ = false;
    qint64 entregue_ = 0;
    uLong crcLido_ = crc32(0L, Z_NULL, 0);
};

} // namespace

// Null means the part could not be located, with the reason in erro_. Damage met while reading
// shows only on the device.
std::unique_ptr<QIODevice> LeitorZip::abrirParte(const QString& parte)
{
    Entrada e;
    qint64 inicio = 0;
    if (!localizar(parte, e, inicio))
        return nullptr;
    auto dispositivo = std::make_unique<ParteZip>(bytes_.constData() + inicio, e.comprimido, e.tamanho, e.crc,
                                                  e.metodo == 8, parte);
    dispositivo->open(QIODevice::ReadOnly);
    return dispositivo;
}

// After a false return dados may hold bytes that failed a check and must not be used.
bool LeitorZip::ler(const QString& parte, QByteArray& dados, qint64 limite)
{
    Entrada e;
    qint64 inicio = 0;
    if (!localizar(parte, e, inicio))
        return false;
    if (qint64(e.tamanho) > limite)
        return falhar(QStringLiteral("a parte %1 é grande demais").arg(parte));
    dados = QByteArray();
    if (e.metodo == 0) {
        dados = QByteArray(bytes_.constData() + inicio, e.comprimido);
    } else if (e.metodo == 8) {
        dados.resize(e.tamanho);
        z_stream z{};
        if (inflateInit2(&z, -MAX_WBITS) != Z_OK)
            return falhar(QStringLiteral("a parte %1 não pôde ser descompactada").arg(parte));
        z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes_.constData() + inicio));
        z.avail_in = e.comprimido;
        z.next_out = reinterpret_cast<Bytef*>(dados.data());
        z.avail_out = e.tamanho;
        // One call must finish the stream in exactly the declared size: with 100 declared, 120
        // bytes never reach the end and 80 fail the total_out test.
        const int r = inflate(&z, Z_FINISH);
        const bool ok = r == Z_STREAM_END && z.total_out == e.tamanho;
        inflateEnd(&z);
        if (!ok)
            return falhar(QStringLiteral("a parte %1 está danificada").arg(parte));
    } else {
        return falhar(QStringLiteral("a parte %1 usa uma compressão desconhecida").arg(parte));
    }
    const quint32 crc = quint32(crc32(0L, reinterpret_cast<const Bytef*>(dados.constData()), uInt(dados.size())));
    if (crc != e.crc)
        return falhar(QStringLiteral("a parte %1 está danificada").arg(parte));
    return true;
}
