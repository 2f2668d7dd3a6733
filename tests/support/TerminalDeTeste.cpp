/*
 * Forks a child onto a new pseudo-terminal, collects what it writes until the terminal closes,
 * then reaps it and turns its wait status into the result. When no child can be made, the result
 * keeps its initial -1.
 */
#include "TerminalDeTeste.h"

#include <QFile>

#include <cerrno>
#include <cstdlib>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

SaidaTerminal ExecutarEmTerminal(const QString& programa, const QStringList& argumentos, const QStringList& ambiente)
{
    std::vector<QByteArray> textos{QFile::encodeName(programa)};
    for (const QString& a : argumentos)
        textos.push_back(a.toLocal8Bit());
    // The pointers go into the byte arrays of `textos`, so they are taken only once that vector
    // has stopped growing.
    std::vector<char*> argv;
    for (QByteArray& t : textos)
        argv.push_back(t.data());
    argv.push_back(nullptr);
    std::vector<QByteArray> variaveis;
    for (const QString& v : ambiente)
        variaveis.push_back(v.toLocal8Bit());
    int mestre = -1;
    const pid_t pid = forkpty(&mestre, nullptr, nullptr, nullptr);
    SaidaTerminal s;
    if (pid < 0)
        return s;
    if (pid == 0) {
        // putenv keeps the pointer itself, so `variaveis` must stay alive until execv.
        for (QByteArray& v : variaveis)
            putenv(v.data());
        execv(argv.front(), argv.data());
        _exit(127);
    }
    QByteArray lido;
    char bloco[4096];
    for (;;) {
        const ssize_t n = read(mestre, bloco, sizeof bloco);
        if (n > 0)
            lido.append(bloco, n);
        else if (n < 0 && errno == EINTR)
            continue;
        else
            break; // EIO once the program closed the terminal
    }
    close(mestre);
    int estado = 0;
    waitpid(pid, &estado, 0);
    // A failed execv shows up here as 127; death by a signal gives -2.
    s.codigo = WIFEXITED(estado) ? WEXITSTATUS(estado) : -2;
    s.texto = QString::fromUtf8(lido);
    return s;
}
