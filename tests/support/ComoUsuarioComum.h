#pragma once
// Runs part of a test as an unprivileged user, for the checks that root would pass by reading anything.

#include <QProcessEnvironment>
#include <QString>

/// Runs the disabled test `filtro` ("Grupo.DISABLED_Nome") of this test program in a child process: as the user
/// `nobody` (through runuser) when we are root, as ourselves otherwise. The program is copied into a folder any
/// user can enter, wherever the build lives. Returns the child's exit code (-1 when it did not end within a
/// minute, -2 when it did not run exactly one test); `saida` receives what it printed.
int RodarComoUsuarioComum(const QString& filtro, QString& saida,
                          const QProcessEnvironment& ambiente = QProcessEnvironment::systemEnvironment());
