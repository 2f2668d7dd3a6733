#pragma once
// The desktop's trash as the freedesktop trash layout sets it: the home trash ($XDG_DATA_HOME/Trash, by default
// ~/.local/share/Trash) for files on the home trash's file system, the top-directory trash for files on another
// one ($topdir/.Trash/$uid when the administrator made a valid $topdir/.Trash, else $topdir/.Trash-$uid); each trashed file beside its ".trashinfo" record (original path, deletion date). A
// trash that cannot be found or made is reported, and the file stays where it is.

#include <QDateTime>
#include <QString>

struct ResultadoLixeira {
    bool movido = false;
    QString motivo; ///< why not, in Portuguese, when not moved
    QString destino; ///< where the file went, when moved
};

/// Moves a file or folder into the trash; never anywhere else.
ResultadoLixeira MoverParaLixeira(const QString& caminho, const QDateTime& agora = QDateTime::currentDateTime());
