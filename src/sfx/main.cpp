// TarvokSFX: the self-extractor. With "--list" or "--extract" it works without a display;
// otherwise it opens its window.

#include "ExtratorLinhaComando.h"
#include "TfAutoExtrator.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTextStream>
#include <QTranslator>

int main(int argc, char** argv)
{
    QStringList argumentos;
    for (int i = 1; i < argc; ++i)
        argumentos << QString::fromLocal8Bit(argv[i]);
    if (PedeLinhaComando(argumentos)) {
        QCoreApplication app(argc, argv);
        QTextStream saida(stdout), erros(stderr);
        return ExecutarLinhaComando(argumentos, QCoreApplication::applicationFilePath(), saida, erros);
    }
    QApplication app(argc, argv);
    // The toolkit's own texts (folder picker, standard buttons) in Brazilian Portuguese.
    QTranslator traducao;
    if (traducao.load(QLocale(QLocale::Portuguese, QLocale::Brazil), QStringLiteral("qt"), QStringLiteral("_"),
                      QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&traducao);
    TfAutoExtrator janela(QCoreApplication::applicationFilePath());
    janela.show();
    return app.exec();
}
