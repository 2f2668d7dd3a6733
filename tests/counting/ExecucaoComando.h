#pragma once
// Runs a medirix-cli command inside a test, in a program folder, and keeps its status and both outputs; puts the
// report templates where the report command reads them.

#include "ComandosCli.h"

#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QTextStream>

struct Execucao {
    int codigo;
    QString saida, erros;
};

inline Execucao ExecutarComandoCli(FuncaoComando comando, const QStringList& argumentos, const QString& pasta)
{
    QString saida, erros;
    QTextStream s(&saida), e(&erros);
    ContextoComando c{pasta, s, e};
    const int codigo = comando(argumentos, c);
    s.flush();
    e.flush();
    return {codigo, saida, erros};
}

/// Copies the report templates into the Reports folder of a program folder, where the report command reads them.
inline void CopiarModelos(const QString& modelos, const QString& pastaPrograma)
{
    QDir().mkpath(pastaPrograma + "/Reports");
    for (const QString& f : QDir(modelos).entryList(QDir::Files))
        QFile::copy(QDir(modelos).filePath(f), pastaPrograma + "/Reports/" + f);
}
