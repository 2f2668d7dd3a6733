#pragma once
// Pictures of the workstation: the freedesktop icon theme the commands draw
// from and the icon every window of the program shows.

#include <QString>

/// Name of the installed icon theme the program falls back to.
inline const QString TemaIcones = QStringLiteral("Adwaita");
/// Theme icon of the program, shown by the main window and every child window.
inline const QString IconePrograma = QStringLiteral("accessories-calculator");

/// Selects the icon theme (the desktop's own when it has one) and sets the program icon; needs the application object.
void PrepararIcones();
