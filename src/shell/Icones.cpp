#include "Icones.h"

#include <QApplication>
#include <QIcon>
#include <QStandardPaths>

void PrepararIcones()
{
    // Some platform plugins (a virtual display, offscreen) search only the resources: add the desktop's folders.
    QStringList caminhos = QIcon::themeSearchPaths();
    for (const QString& pasta :
         QStandardPaths::locateAll(QStandardPaths::GenericDataLocation, QStringLiteral("icons"), QStandardPaths::LocateDirectory))
        if (!caminhos.contains(pasta))
            caminhos << pasta;
    QIcon::setThemeSearchPaths(caminhos);
    QIcon::setFallbackThemeName(TemaIcones);
    // Without a desktop session Qt reports the bare "hicolor" theme, which holds none of our pictures.
    const QString tema = QIcon::themeName();
    if (tema.isEmpty() || tema == QLatin1String("hicolor"))
        QIcon::setThemeName(TemaIcones);
    QApplication::setWindowIcon(QIcon::fromTheme(IconePrograma));
}
