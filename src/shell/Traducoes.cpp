#include "Traducoes.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

bool InstalarTraducoes()
{
    // "qt_pt_BR" gathers the base, widget and print-support catalogues; it lives as long as the application.
    auto* traducao = new QTranslator(QCoreApplication::instance());
    const QLocale brasil(QLocale::Portuguese, QLocale::Brazil);
    return traducao->load(brasil, QStringLiteral("qt"), QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))
        && QCoreApplication::installTranslator(traducao);
}
