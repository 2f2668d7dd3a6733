/*
 * Decodes archive bytes into plain structures and builds such bytes by hand, both without the
 * component under test, and prepares files for the fixture. LerArquivoBruto moves one Cursor
 * through the bytes and passes each entry's block to LerBloco; a failed read leaves a flag in the
 * cursor that ends the walk. EscritorBruto appends to one buffer and returns itself, so the order
 * of chained calls is the byte order. It doesn't check that order, which lets tests write
 * malformed archives.
 */
#include "AjudaArquivo.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QtEndian>

#include <zlib.h>

namespace {
// A failed read leaves pos where it was and clears ok for good, so a later, shorter read can still
// return data; callers must test ok before they use a result. The bytes are held by reference and
// must outlive the cursor.
struct Cursor {
    const QByteArray& b;
    qint64 pos = 0;
    bool ok = true;

    qint32 inteiro()
    {
        if (pos + 4 > b.size()) {
            ok = false;
            return 0;
        }
        const qint32 v = qFromLittleEndian<qint32>(b.constData() + pos);
        pos += 4;
        return v;
    }
    QByteArray bytes(qint64 n)
    {
        if (n < 0 || pos + n > b.size()) {
            ok = false;
            return {};
        }
        const QByteArray r = b.mid(pos, n);
        pos += n;
        return r;
    }
};

bool LerBloco(Cursor& c, EntradaLida& e)
{
    // The explicit 4 keeps the zero byte in the comparison. A short read returns an empty array,
    // which also differs.
    if (c.bytes(4) != QByteArray("QX1\0", 4))
        return false;
    for (;;) {
        const qint32 n = c.inteiro();
        if (!c.ok)
            return false;
        e.pedacos.push_back(n);
        if (n == 0)
            return true;
        // The sign picks the encoding: -3 is followed by three raw bytes, 3 by three bytes of a
        // zlib stream.
        const QByteArray dados = c.bytes(n < 0 ? -n : n);
        if (!c.ok)
            return false;
        if (n < 0) {
            e.conteudo += dados;
            continue;
        }
        QByteArray saida(16384, '\0');
        // Goes in as the buffer's capacity and comes out as the decoded length; a chunk that
        // expands to 16,385 bytes makes uncompress fail.
        uLongf tamanho = 16384;
        if (uncompress(reinterpret_cast<Bytef*>(saida.data()), &tamanho,
                       reinterpret_cast<const Bytef*>(dados.constData()), uLong(dados.size())) != Z_OK)
            return false;
        e.conteudo += saida.left(int(tamanho));
    }
}
} // namespace

// valido stays false on each early return after damage, and the entry being read is then left out
// of entradas.
ArquivoLido LerArquivoBruto(const QByteArray& bytes, bool comCabecalho)
{
    ArquivoLido a;
    Cursor c{bytes};
    if (comCabecalho) {
        a.nome = QString::fromUtf8(c.bytes(c.inteiro()));
        a.total = c.inteiro();
        a.quantidade = c.inteiro();
    } else {
        // A continuation volume begins with the rest of a block.
        EntradaLida e;
        e.nome = QStringLiteral("(continuação)");
        if (!LerBloco(c, e))
            return a;
        a.entradas.push_back(e);
    }
    while (c.ok) {
        const qint32 n = c.inteiro();
        if (!c.ok || n == 0)
            break;
        EntradaLida e;
        e.nome = QString::fromUtf8(c.bytes(n));
        if (e.nome.startsWith(QLatin1String("NEXT:DISK"))) {
            e.trocaDisco = true;
            a.entradas.push_back(e);
            a.fim = c.pos;
            a.valido = c.ok;
            return a;
        }
        e.data = c.inteiro();
        // Also catches a failed name or date read, since LerBloco returns false once ok is
        // cleared.
        if (!LerBloco(c, e))
            return a;
        a.entradas.push_back(e);
    }
    a.fim = c.pos;
    a.valido = c.ok;
    return a;
}

EscritorBruto& EscritorBruto::Inteiro(qint32 v)
{
    char b[4];
    qToLittleEndian(v, b);
    m_bytes.append(b, 4);
    return *this;
}

EscritorBruto& EscritorBruto::Texto(const QByteArray& t)
{
    m_bytes += t;
    return *this;
}

EscritorBruto& EscritorBruto::Cabecalho(const QByteArray& nome, qint32 total, qint32 quantidade)
{
    return Nome(nome).Inteiro(total).Inteiro(quantidade);
}

EscritorBruto& EscritorBruto::Assinatura(const char* s)
{
    m_bytes.append(s, 3);
    m_bytes.append('\0');
    return *this;
}

// compressBound sizes the buffer for the worst case, so compress has room. The data isn't split:
// more than 16,384 bytes give a chunk that LerBloco refuses.
EscritorBruto& EscritorBruto::PedacoComprimido(const QByteArray& dados)
{
    QByteArray saida(int(compressBound(uLong(dados.size()))), '\0');
    uLongf tamanho = uLongf(saida.size());
    compress(reinterpret_cast<Bytef*>(saida.data()), &tamanho, reinterpret_cast<const Bytef*>(dados.constData()),
             uLong(dados.size()));
    return Inteiro(qint32(tamanho)).Texto(saida.left(int(tamanho)));
}

EscritorBruto& EscritorBruto::PedacoBruto(const QByteArray& dados)
{
    return Inteiro(-qint32(dados.size())).Texto(dados);
}

EscritorBruto& EscritorBruto::Arquivo(const QByteArray& nome, qint32 data, const QByteArray& dados, bool bruto)
{
    Nome(nome).Inteiro(data).Assinatura();
    // An empty raw chunk would be written as length 0, which LerBloco takes as the end of the
    // block; the zero from Fim would then close the archive early.
    if (!dados.isEmpty())
        bruto ? PedacoBruto(dados) : PedacoComprimido(dados);
    return Fim();
}

QByteArray ArquivoComListaLonga(qint32 quantidade, int pedacos, const QByteArray& linha, const QByteArray& depois)
{
    QByteArray texto;
    // linha must not be empty, or this never ends. With a 10-byte line, 1,639 copies make 16,390
    // bytes and the cut leaves 4 bytes of the last one.
    while (texto.size() < 16384)
        texto += linha;
    texto.truncate(16384);
    // Every chunk holds the same bytes: compress once, repeat the stream.
    const QByteArray pedaco = EscritorBruto().PedacoComprimido(texto).Bytes();
    EscritorBruto escritor;
    escritor.Cabecalho("lista.qxk", 0, quantidade).Nome("FILE:ENTRY").Inteiro(0).Assinatura();
    QByteArray bytes = escritor.Bytes();
    bytes.reserve(bytes.size() + qsizetype(pedacos) * pedaco.size() + 64);
    for (int i = 0; i < pedacos; ++i)
        bytes += pedaco;
    return bytes + EscritorBruto().Fim().Arquivo(depois, 0, "conteudo").Fim().Bytes();
}

QByteArray ComPrograma(const QByteArray& programa, const QByteArray& arquivo)
{
    // With a 5,004-byte program the trailer holds 5004, the offset where the archive starts.
    return programa + arquivo + EscritorBruto().Inteiro(qint32(programa.size())).Bytes();
}

QByteArray LerTudo(const QString& caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void GravarTudo(const QString& caminho, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(caminho).path());
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << caminho.toStdString();
    f.write(bytes);
}

// Tests call this again with the same size and seed to get the expected content, so the result
// must depend on those two alone.
QByteArray BytesAleatorios(int tamanho, quint32 semente)
{
    QRandomGenerator gerador(semente);
    QByteArray b(tamanho, '\0');
    for (int i = 0; i < tamanho; ++i)
        b[i] = char(gerador.generate() & 0xff);
    return b;
}

QByteArray TextoRepetido(int tamanho)
{
    const QByteArray frase = "Contagem de pontos de funcao do projeto; ";
    QByteArray b;
    while (b.size() < tamanho)
        b += frase + QByteArray::number(b.size() % 97) + '\n';
    return b.left(tamanho);
}

void DefinirData(const QString& caminho, const QDateTime& momento)
{
    // Append opens the file for setFileTime without truncating what was written.
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::Append));
    ASSERT_TRUE(f.setFileTime(momento, QFileDevice::FileModificationTime));
}

void ArquivoTeste::SetUp()
{
    ASSERT_TRUE(pasta.isValid());
    QDir().mkpath(Caminho(QStringLiteral("arq")));
    componente.SetArchivePath(Caminho(QStringLiteral("arq")));
    componente.SetArchiveName(QStringLiteral("backup.qxk"));
    componente.OnDisplayMessage = [this](TbsBackupRestauracao*, const QString& msg, TZOperation, bool&) {
        mensagens << msg;
    };
}

QString ArquivoTeste::Caminho(const QString& relativo) const
{
    return pasta.path() + QLatin1Char('/') + relativo;
}

QString ArquivoTeste::Criar(const QString& relativo, const QByteArray& dados, const QDateTime& data)
{
    const QString caminho = Caminho(relativo);
    GravarTudo(caminho, dados);
    // Comes after the write, which would otherwise reset the date.
    DefinirData(caminho, data);
    return caminho;
}
