// RTF bytes in: reading them into a document must neither crash, hang nor hold memory out of proportion
// (run with -rss_limit_mb), and the document never holds more characters than the input had bytes.

#include "LeitorRtf.h"

#include <QByteArray>
#include <QGuiApplication>
#include <QTextDocument>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // The documents are built as the windows build them, with the application object of a headless run.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char nome[] = "fuzz_leitor_rtf";
    static char* argv[] = {nome, nullptr};
    static QGuiApplication app(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dados, size_t tamanho)
{
    const QByteArray entrada = QByteArray::fromRawData(reinterpret_cast<const char*>(dados), qsizetype(tamanho));
    QTextDocument documento;
    LerRtf(entrada, documento);
    if (qsizetype(documento.characterCount()) > entrada.size() + 1) {
        std::fprintf(stderr, "documento com %d caracteres para %zu bytes\n", documento.characterCount(), tamanho);
        std::abort();
    }
    return 0;
}
