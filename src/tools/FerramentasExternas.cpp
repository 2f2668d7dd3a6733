/*
 * Keeps the user's list of external tools in QSettings and starts them. The list is a fixed number
 * of slots, each with a title and a path; an empty title marks a free slot, so gaps are allowed.
 * ListaRegistro does the reading and writing by slot number, and the functions above it search by
 * title, ignoring case. The settings are read afresh on each call, with no copy held in memory.
 * Starting a tool works from its stored text alone, which may be a file, an address or a command
 * line.
 */
#include "FerramentasExternas.h"

#include <QDesktopServices>
#include <QProcess>
#include <QStandardPaths>
#include <QFileInfo>
#include <QSettings>
#include <QUrl>

#include <algorithm>

namespace {

// The tool list of the current user, positioned on its group.
class ListaRegistro {
public:
    // The group stays open for the object's life, so the keys below are relative to it: slot 3 is
    // "Tools/Key3" and "Tools/Path3".
    ListaRegistro() : s_(QStringLiteral("Tarvok"), QStringLiteral("Medirix")) { s_.beginGroup(QStringLiteral("Tools")); }

    QString titulo(int n) const { return s_.value(chaveTitulo(n)).toString(); }
    QString caminho(int n) const { return s_.value(chaveCaminho(n)).toString(); }
    // The title alone decides: a path left without a title counts as free and may be overwritten.
    bool livre(int n) const { return titulo(n).isEmpty(); }
    void gravar(int n, const QString& titulo, const QString& caminho)
    {
        s_.setValue(chaveTitulo(n), titulo);
        s_.setValue(chaveCaminho(n), caminho);
    }
    void gravarCaminho(int n, const QString& caminho) { s_.setValue(chaveCaminho(n), caminho); }
    void apagar(int n)
    {
        s_.remove(chaveTitulo(n));
        s_.remove(chaveCaminho(n));
    }

private:
    static QString chaveTitulo(int n) { return QStringLiteral("Key") + QString::number(n); }
    static QString chaveCaminho(int n) { return QStringLiteral("Path") + QString::number(n); }
    QSettings s_;
};

bool mesmoTitulo(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

} // namespace

QList<FerramentaExterna> ListarFerramentas()
{
    const ListaRegistro lista;
    QList<FerramentaExterna> r;
    // Free slots are skipped, and each entry keeps its slot number, which can differ from its
    // position in the result.
    for (int n = 0; n < MaximoFerramentas; ++n)
        if (!lista.livre(n))
            r.append({n, lista.titulo(n), lista.caminho(n)});
    return r;
}

QStringList TitulosFerramentas()
{
    QStringList r;
    for (const FerramentaExterna& f : ListarFerramentas())
        r << f.titulo;
    return r;
}

int PrimeiroSlotLivre()
{
    const ListaRegistro lista;
    for (int n = 0; n < MaximoFerramentas; ++n)
        if (lista.livre(n))
            return n;
    return -1;
}

std::optional<FerramentaExterna> LocalizarFerramenta(const QString& titulo)
{
    // With repeated titles the lowest slot wins.
    for (const FerramentaExterna& f : ListarFerramentas())
        if (mesmoTitulo(f.titulo, titulo))
            return f;
    return std::nullopt;
}

int IncluirFerramenta(const QString& titulo, const QString& caminho)
{
    // An empty title would be stored as a slot that still counts as free, so blank titles are
    // refused. The title is otherwise stored as given, blanks included.
    if (titulo.trimmed().isEmpty())
        return -1;
    const int n = PrimeiroSlotLivre();
    if (n < 0)
        return -1;
    // The temporary writes both values and hands them to the settings store when it is destroyed
    // at the end of the statement.
    ListaRegistro().gravar(n, titulo, caminho);
    return n;
}

bool AlterarCaminhoFerramenta(const QString& titulo, const QString& caminho)
{
    ListaRegistro lista;
    bool alterou = false;
    // Goes through the whole list without stopping at a match, since IncluirFerramenta does not
    // prevent the same title in two slots.
    for (int n = 0; n < MaximoFerramentas; ++n)
        if (!lista.livre(n) && mesmoTitulo(lista.titulo(n), titulo)) {
            lista.gravarCaminho(n, caminho);
            alterou = true;
        }
    return alterou;
}

int ExcluirFerramenta(const QString& titulo)
{
    ListaRegistro lista;
    int excluidas = 0;
    for (int n = 0; n < MaximoFerramentas; ++n)
        if (!lista.livre(n) && mesmoTitulo(lista.titulo(n), titulo)) {
            lista.apagar(n);
            ++excluidas;
        }
    return excluidas;
}

void ReescreverFerramentas(const QStringList& titulosEmOrdem)
{
    // The paths are taken before any slot is cleared.
    const QList<FerramentaExterna> atuais = ListarFerramentas();
    QList<FerramentaExterna> novas;
    for (const QString& t : titulosEmOrdem) {
        // A title without a stored tool keeps an empty path, and the new spelling of the title is
        // the one saved.
        FerramentaExterna f{-1, t, QString()};
        for (const FerramentaExterna& a : atuais)
            if (mesmoTitulo(a.titulo, t)) {
                f.caminho = a.caminho;
                break;
            }
        novas << f;
    }
    ListaRegistro lista;
    // Clears each slot first, so a shorter list leaves no old entries behind. With A and B stored
    // and only B given, B moves to slot 0 and A is gone.
    for (int n = 0; n < MaximoFerramentas; ++n)
        lista.apagar(n);
    // Titles beyond MaximoFerramentas are dropped.
    for (int n = 0; n < novas.size() && n < MaximoFerramentas; ++n)
        lista.gravar(n, novas.at(n).titulo, novas.at(n).caminho);
}

QString TituloProposto(const QString& programa)
{
    // Both separators count: a path written for another system still gives its name.
    const QString texto = programa.trimmed();
    // The rightmost separator of either kind counts. With none, both searches give -1 and the name
    // starts at 0.
    const qsizetype barra = std::max(texto.lastIndexOf(QLatin1Char('/')), texto.lastIndexOf(QLatin1Char('\\')));
    QString nome = texto.mid(barra + 1);
    const qsizetype ponto = nome.lastIndexOf(QLatin1Char('.'));
    // Cuts only the last extension: "C:\Apps\calc.exe" gives "calc" and "a.tar.gz" gives "a.tar".
    // A dot in first place is kept, as the name would otherwise be empty.
    if (ponto > 0)
        nome.truncate(ponto);
    return nome;
}

namespace {
/// Starts a program file directly, in its own folder, with the arguments as given (no shell reads them).
bool IniciarPrograma(const QFileInfo& programa, const QStringList& argumentos)
{
    return QProcess::startDetached(programa.absoluteFilePath(), argumentos, programa.absolutePath());
}

bool Executavel(const QFileInfo& info) { return info.isFile() && info.isExecutable(); }
} // namespace

bool ExecutarFerramenta(const QString& caminho)
{
    const QString texto = caminho.trimmed();
    if (texto.isEmpty())
        return false;
    // The whole text is tried as a path first, so a path with blanks works without quotes and is
    // not split into arguments.
    const QFileInfo inteiro(texto);
    if (inteiro.exists()) {
        // A program runs; the desktop's opener does not run programs. A document or folder goes to the opener.
        if (Executavel(inteiro))
            return IniciarPrograma(inteiro, {});
        return QDesktopServices::openUrl(QUrl::fromLocalFile(inteiro.absoluteFilePath()));
    }
    const QUrl endereco(texto, QUrl::StrictMode);
    // A scheme of one letter is a drive, not an address.
    if (endereco.isValid() && endereco.scheme().size() > 1)
        return QDesktopServices::openUrl(endereco);
    // A program followed by its arguments, quoted where they hold blanks.
    QStringList partes = QProcess::splitCommand(texto);
    if (partes.isEmpty())
        return false;
    QFileInfo programa(partes.takeFirst());
    // A bare name is looked up in the PATH; one with a "/" is taken as it stands. When nothing is
    // found the path is empty, and the test below returns false.
    if (!programa.exists() && !programa.filePath().contains(QLatin1Char('/')))
        programa = QFileInfo(QStandardPaths::findExecutable(programa.filePath()));
    if (!Executavel(programa))
        return false;
    // True means the program was started; it runs detached, and its outcome is not awaited.
    return IniciarPrograma(programa, partes);
}
