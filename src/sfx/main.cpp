// TarvokSFX: the self-extractor window. With "--list" or "--extract" it works without a display; with
// "--open FILE" its window shows the archive appended to FILE (how the self-extractor stub of a backup hands
// over); otherwise it opens its window over its own file.

#include "ExtratorLinhaComando.h"
#include "TfAutoExtrator.h"

#include <QApplication>
#include <QFileInfo>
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
    QString pacote;
    if (argumentos.value(0) == QLatin1String("--open")) {
        if (argumentos.size() != 2) {
            QTextStream(stderr) << "Uso: TarvokSFX --open ARQUIVO.run" << Qt::endl;
            return 2;
        }
        pacote = QFileInfo(argumentos.at(1)).absoluteFilePath();
    }
    // Without a display the window cannot open: the command-line usage, not an abort.
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") &&
        qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        QCoreApplication app(argc, argv);
        QTextStream saida(stderr), erros(stderr);
        ExecutarLinhaComando({QStringLiteral("--help")}, QCoreApplication::applicationFilePath(), saida, erros);
        return 2;
    }
    QApplication app(argc, argv);
    // The toolkit's own texts (folder picker, standard buttons) in Brazilian Portuguese.
    QTranslator traducao;
    if (traducao.load(QLocale(QLocale::Portuguese, QLocale::Brazil), QStringLiteral("qt"), QStringLiteral("_"),
                      QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&traducao);
    TfAutoExtrator janela(pacote.isEmpty() ? QCoreApplication::applicationFilePath() : pacote);
    janela.show();
    return app.exec();
}
