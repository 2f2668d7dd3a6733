// A second workstation for the tests: signs a user on against the database of a program folder, registers its
// computer, waits for "sair" on its input, then signs off and removes its row.
// medirix-estacao-teste <program folder> <computer> <user code> <password>
// A computer given as "-" is this running program's own session (computer and process), as the workstation uses.

#include "Acesso.h"
#include "Global.h"
#include "ModuloDados.h"
#include "TabelasAcesso.h"

#include <QCoreApplication>
#include <cstdio>
#include <iostream>
#include <string>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 5)
        return 64;
    const QString computador = QString::fromUtf8(argv[2]);
    PrepararPastas(QString::fromLocal8Bit(argv[1]));
    CarregarConfiguracao();
    TfdmApf dm;
    dmApf = &dm;
    try {
        dm.Conectar();
        VerificacaoAcesso v(dm);
        v.Iniciar();
        if (v.SairDaSenha(QString::fromUtf8(argv[3]), QString::fromUtf8(argv[4])) != VerificacaoAcesso::Resultado::Conferido
            || !v.Entrar())
            return 2;
        const bool propria = computador == QLatin1String("-");
        if (propria)
            RegistrarLogon(dm);
        else
            RegistrarLogon(dm, computador, QStringLiteral("operador"));
        std::printf("PRONTO\n");
        std::fflush(stdout);
        std::string linha;
        while (std::getline(std::cin, linha) && linha != "sair") {
        }
        EncerrarAcessoUsuario(dm);
        if (propria)
            RemoverLogon(dm);
        else
            RemoverLogon(dm, computador);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
