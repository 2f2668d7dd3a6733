// Archive bytes in: listing and restoring them must neither crash, hang nor write anywhere but
// inside the chosen folder. The first byte picks the reader variant, restore path mode and rule.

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
    TbsBackupRestauracao leitor((modo & 1) ? VarianteLeitor::Extrator : VarianteLeitor::Estacao);
    leitor.SetArchivePath(Base);
    leitor.SetRestorePath((modo & 2) ? rpRelative : rpAbsolute);
    leitor.SetRestoreOption(static_cast<TZRestoreOption>((modo >> 2) % 5));
    leitor.OnDisplayMessage = [](TbsBackupRestauracao*, const QString&, TZOperation, bool&) {};
    leitor.OnDecompressFile = [&](TbsBackupRestauracao*, const QString& destino, const QString&, bool&) {
        if (!destino.startsWith(alvo) || !QDir::cleanPath(destino).startsWith(alvo))
            Falhar("destino fora da pasta", destino);
    };

    QStringList lista;
    leitor.ListEntries(lista, &buffer);
    buffer.seek(0);
    leitor.RestoreFromStream(alvo, &buffer);

    for (const QString& nome : QDir(Base).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot))
        if (nome != QLatin1String("r"))
            Falhar("escrito fora da pasta", nome);
    QDir(alvo).removeRecursively();
    return 0;
}
