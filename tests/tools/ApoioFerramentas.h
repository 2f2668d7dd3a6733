#pragma once
// Support of the tool tests: a throw-away per-user settings store (the tool list) and program folder, the
// interception of what the desktop is asked to open, and an answer to the file dialogs.

#include "BaseDeTeste.h"

#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>
#include <gtest/gtest.h>

/// Records the local files the desktop is asked to open instead of opening them.
class AberturasInterceptadas : public QObject {
    Q_OBJECT
public:
    AberturasInterceptadas();
    ~AberturasInterceptadas() override;
    QStringList arquivos;

public slots:
    void abrir(const QUrl& url);
};

/// Answers the next file dialog with a path (a folder for a folder dialog, a file for a file dialog).
class RespostaDialogoArquivo : public QObject {
public:
    explicit RespostaDialogoArquivo(QString caminho);
    bool atendida = false;

private:
    void verificar();
    QString caminho_;
    QTimer timer_;
    QElapsedTimer desde_;
};

/// Every enabled control a person can operate, below `raiz`, whose accessible name is empty.
QStringList ControlesSemNome(QWidget* raiz);

/// Fixture: a program folder on a fresh SQLite database, the tool list in a folder of its own, message boxes
/// recorded instead of shown.
class TesteFerramentas : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    /// A real file in the program folder, to stand for a program.
    QString criarPrograma(const QString& nome);

    BaseDeTeste base_;
    QTemporaryDir registro_;
    QStringList mensagens_;
};
