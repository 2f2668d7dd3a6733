#pragma once
// Pictures of the workstation: the freedesktop icon theme the commands draw
// from and the icon every window of the program shows.

#include <QIcon>
#include <QString>

/// Name of the installed icon theme the program falls back to.
inline const QString TemaIcones = QStringLiteral("Adwaita");
/// The program's own icon in the hicolor theme, shown by the menu entry, the main window and every child window.
inline const QString IconePrograma = QStringLiteral("br.com.tarvok.Medirix");

/// Selects the icon theme (the desktop's own when it has one), adds the shipped icons of a build to the search
/// path and sets the program icon; needs the application object.
void PrepararIcones();
/// A picture of the theme for an enabled command: a one-colour symbolic picture is drawn in the palette's text
/// colour (a pale grey one would read as disabled); a coloured one as it is. The name stays the theme's.
QIcon IconeComando(const QString& nome);
/// Whether the picture is one colour only (a symbolic picture), judged at the size.
bool FiguraMonocromatica(const QImage& figura);
