// Archive bytes in: listing and restoring them must neither crash, hang, hold memory out of proportion
// (run with -rss_limit_mb) nor write anywhere but inside the chosen folder. A listing never gives more
// entries than the header counts or the bytes have room for. The first byte picks the reader variant,
// restore path mode and rule; under the original paths nothing is written, but every target must be an
// absolute path without "..".

#include "TbsBackupRestauracao.h"

#include <QBuffer>
#include <QDir>
#include <QString>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace {
QString Base;

void Falhar(const char* motivo, const QString& caminho)
{
    std::fprintf(stderr, "%s: %s\n", motivo, caminho.toUtf8().constData());
    std::abort();
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    char modelo[] = "/tmp/fuzz-arquivo-XXXXXX";
    const char* pasta = mkdtemp(modelo);
    if (!pasta)
        std::abort();
    Base = QString::fromUtf8(pasta);
    std::atexit([] { QDir(Base).removeRecursively(); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dados, size_t tamanho)
{
    if (tamanho < 1)
        return 0;
    const uint8_t modo = dados[0];
    QBuffer buffer;
    buffer.setData(reinterpret_cast<const char*>(dados + 1), qsizetype(tamanho - 1));
    buffer.open(QIODevice::ReadOnly);

    const QString alvo = Base + QStringLiteral("/r/");
    static const TZRestorePath modos[] = {rpAbsolute, rpRelative, rpOriginal};
    const TZRestorePath caminho = modos[(modo >> 1) % 3];
    TbsBackupRestauracao leitor((modo & 1) ? VarianteLeitor::Extrator : VarianteLeitor::Estacao);
    leitor.SetArchivePath(Base);
    leitor.SetRestorePath(caminho);
    leitor.SetRestoreOption(static_cast<TZRestoreOption>((modo >> 1) / 3 % 5));
    leitor.OnDisplayMessage = [](TbsBackupRestauracao*, const QString&, TZOperation, bool&) {};
    leitor.OnDecompressFile = [&](TbsBackupRestauracao*, const QString& destino, const QString&, bool& acao) {
        if (caminho == rpOriginal) {
            if (!QDir::isAbsolutePath(destino) || destino.split(QLatin1Char('/')).contains(QStringLiteral("..")))
                Falhar("destino original relativo ou com ..", destino);
            acao = false;
        } else if (!destino.startsWith(alvo) || !QDir::cleanPath(destino).startsWith(alvo)) {
            Falhar("destino fora da pasta", destino);
        }
    };

    QStringList lista;
    leitor.ListEntries(lista, &buffer);
    if (lista.size() > qMax(0, leitor.FileCount()) || qint64(lista.size()) * 17 > qint64(tamanho))
        Falhar("lista maior que a contagem do cabeçalho ou que o arquivo comporta", QString::number(lista.size()));
    if (leitor.ErrorCode() != 0 && !lista.isEmpty())
        Falhar("lista danificada com entradas", QString::number(lista.size()));
    buffer.seek(0);
    leitor.RestoreFromStream(caminho == rpOriginal ? QString() : alvo, &buffer);

    for (const QString& nome : QDir(Base).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot))
        if (nome != QLatin1String("r"))
            Falhar("escrito fora da pasta", nome);
    QDir(alvo).removeRecursively();
    return 0;
}
