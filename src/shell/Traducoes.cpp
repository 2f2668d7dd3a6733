#include "Traducoes.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace {

// Texts of the toolkit its installed catalogue leaves in English: the kind of an entry in the file dialog's list.
class TraducoesComplementares : public QTranslator {
public:
    using QTranslator::QTranslator;
    bool isEmpty() const override { return false; }
    QString translate(const char* contexto, const char* texto, const char* = nullptr, int = -1) const override
    {
        if (qstrcmp(contexto, "QAbstractFileIconProvider") != 0 && qstrcmp(contexto, "QFileSystemModel") != 0)
            return QString();
        static const struct {
            const char* ingles;
            const char* portugues;
        } textos[] = {{"Folder", "Pasta"}, {"Drive", "Unidade"}, {"Shortcut", "Atalho"}, {"Alias", "Atalho"},
                      {"Unknown", "Desconhecido"}, {"File Folder", "Pasta"}, {"Computer", "Computador"}};
        for (const auto& t : textos)
            if (qstrcmp(texto, t.ingles) == 0)
                return QString::fromUtf8(t.portugues);
        return QString();
    }
};

} // namespace

bool InstalarTraducoes()
{
    // Installed first, it is asked last: the toolkit's catalogue answers what it holds.
    QCoreApplication::installTranslator(new TraducoesComplementares(QCoreApplication::instance()));
    // "qt_pt_BR" gathers the base, widget and print-support catalogues; it lives as long as the application.
    auto* traducao = new QTranslator(QCoreApplication::instance());
    const QLocale brasil(QLocale::Portuguese, QLocale::Brazil);
    return traducao->load(brasil, QStringLiteral("qt"), QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))
        && QCoreApplication::installTranslator(traducao);
}
