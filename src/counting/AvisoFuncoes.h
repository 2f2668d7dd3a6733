#pragma once
// The one notice the counting windows share: a project's functions (or its characteristics) were saved, so every
// count or estimate on screen for that project reads its figures again.

#include <QObject>
#include <QString>

class AvisoFuncoes : public QObject {
    Q_OBJECT
public:
    /// The notice of the run.
    static AvisoFuncoes& instancia();
    /// Tells every listener that the functions of the project changed.
    static void Avisar(const QString& aplicativo, const QString& projeto);

signals:
    void FuncoesAlteradas(const QString& aplicativo, const QString& projeto);
};
