// Starts or stops the PostgreSQL server shared by every test program of one test run.
// Usage: medirix-pg-fixture start|stop FILE

#include "ServidorPostgres.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3) {
        std::fprintf(stderr, "uso: medirix-pg-fixture start|stop ARQUIVO\n");
        return 2;
    }
    if (args.at(1) == QLatin1String("stop")) {
        ServidorPostgres::pararCompartilhado(args.at(2));
        return 0;
    }
    QString motivo;
    if (!ServidorPostgres::iniciarCompartilhado(args.at(2), motivo)) {
        std::printf("PostgreSQL indisponível: %s\n", qPrintable(motivo));
        // Where CI runs, the server must start: its tests would otherwise all be skipped by a green run.
        // Elsewhere each test program tries on its own and skips with this reason.
        return qEnvironmentVariableIsSet("CI") ? 1 : 0;
    }
    std::printf("PostgreSQL iniciado para os testes.\n");
    return 0;
}
