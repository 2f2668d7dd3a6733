#pragma once
// Test helpers: files in a temporary folder, an independent reader of the archive bytes and a
// writer of hand-made (also damaged) archives.

#include "TbsBackup.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <vector>

/// One entry as the bytes hold it.
struct EntradaLida {
    QString nome;
    qint32 data = 0;
    std::vector<qint32> pedacos; // chunk lengths as written (negative: raw)
    QByteArray conteudo;         // the chunks decoded
    bool trocaDisco = false;
};

/// A whole archive as the bytes hold it.
struct ArquivoLido {
    bool valido = false;
    QString nome;
    qint32 total = 0;
    qint32 quantidade = 0;
    std::vector<EntradaLida> entradas;
    qint64 fim = 0; // offset after the closing zero (or the "NEXT:DISK" entry)
};

/// Parses archive bytes with zlib's own uncompress; `valido` false when the bytes do not follow the format.
ArquivoLido LerArquivoBruto(const QByteArray& bytes, bool comCabecalho = true);

/// Builds archive bytes by hand.
class EscritorBruto {
public:
    EscritorBruto& Inteiro(qint32 v);
    EscritorBruto& Texto(const QByteArray& t);
    EscritorBruto& Nome(const QByteArray& t) { return Inteiro(qint32(t.size())).Texto(t); }
    EscritorBruto& Cabecalho(const QByteArray& nome, qint32 total, qint32 quantidade);
    /// An entry with its date and a block holding the data in one compressed chunk (raw when `bruto`).
    EscritorBruto& Arquivo(const QByteArray& nome, qint32 data, const QByteArray& dados, bool bruto = false);
    EscritorBruto& Assinatura(const char* s = "QX1");
    EscritorBruto& PedacoComprimido(const QByteArray& dados);
    EscritorBruto& PedacoBruto(const QByteArray& dados);
    EscritorBruto& Fim() { return Inteiro(0); }
    const QByteArray& Bytes() const { return m_bytes; }

private:
    QByteArray m_bytes;
};

/// An archive whose header counts `quantidade` files and whose entry list is `pedacos` compressed chunks,
/// each 16,384 bytes of `linha` repeated; the file `depois` ("conteudo") follows the list.
QByteArray ArquivoComListaLonga(qint32 quantidade, int pedacos, const QByteArray& linha,
                                const QByteArray& depois = "/x/depois.txt");
/// A self-extracting program: the program's bytes, the archive and the program's length in 4 bytes.
QByteArray ComPrograma(const QByteArray& programa, const QByteArray& arquivo);

QByteArray LerTudo(const QString& caminho);
void GravarTudo(const QString& caminho, const QByteArray& bytes);
/// Deterministic bytes that do not compress.
QByteArray BytesAleatorios(int tamanho, quint32 semente = 1);
/// Text that compresses well.
QByteArray TextoRepetido(int tamanho);
/// Sets a file's modification time.
void DefinirData(const QString& caminho, const QDateTime& momento);

/// A temporary folder and a component aimed at "<folder>/arq/backup.qxk", with its messages kept.
class ArquivoTeste : public ::testing::Test {
protected:
    void SetUp() override;
    /// Full path of a name inside the temporary folder.
    QString Caminho(const QString& relativo) const;
    /// Writes a file (creating its folders) with an even-second date, and returns its path.
    QString Criar(const QString& relativo, const QByteArray& dados,
                  const QDateTime& data = QDateTime(QDate(2020, 5, 17), QTime(10, 20, 30)));
    QString Arquivo() const { return componente.FullArchiveName(); }
    ArquivoLido LerGerado() const { return LerArquivoBruto(LerTudo(Arquivo())); }

    QTemporaryDir pasta;
    TbsBackup componente;
    QStringList mensagens;
};
