#pragma once
// The user's external tools: up to 20 slots of the per-user settings (organisation "Tarvok", application "Medirix",
// group "Tools"), slot n holding "Key" + n (the title) and "Path" + n (the program or document). A slot is free when
// its title is missing or empty; the list order is the slot order; titles compare without regard to case. Every
// operation opens the settings, reads or writes, and closes them again.

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

/// How many tools the menu can hold.
inline constexpr int MaximoFerramentas = 20;

struct FerramentaExterna {
    int slot = -1;
    QString titulo;
    QString caminho;
};

/// The tools of the non-free slots, in slot order.
QList<FerramentaExterna> ListarFerramentas();
/// Their titles, in slot order.
QStringList TitulosFerramentas();
/// The first slot whose title is missing or empty; -1 when all 20 are taken.
int PrimeiroSlotLivre();
/// The first tool with that title (any case); empty when there is none.
std::optional<FerramentaExterna> LocalizarFerramenta(const QString& titulo);
/// Writes a new tool into the first free slot; its slot, or -1 when none is free or the title is blank.
int IncluirFerramenta(const QString& titulo, const QString& caminho);
/// Rewrites the path of every slot with that title (any case); false when no slot has it.
bool AlterarCaminhoFerramenta(const QString& titulo, const QString& caminho);
/// Deletes both values of every slot with that title (any case); how many slots were freed.
int ExcluirFerramenta(const QString& titulo);
/// Clears all 20 slots and writes the titles into slots 0, 1, 2 ... in the given order, each with the path it had.
void ReescreverFerramentas(const QStringList& titulosEmOrdem);

/// The title proposed for a chosen program: its file name without folder and extension ("/opt/apps/calc" and
/// "C:\Apps\calc.exe" give "calc").
QString TituloProposto(const QString& programa);
/// Runs a tool: a program file is started directly (no shell), also when followed by its arguments (quoted where
/// they hold blanks); a document, a folder or an address with a scheme goes to the desktop's opener. False when
/// there is nothing to run or it could not be started or opened.
bool ExecutarFerramenta(const QString& caminho);
