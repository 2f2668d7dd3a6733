// The workstation: splash, folders and settings, data module, main window, message loop.

#include "Dialogos.h"
#include "EstruturaBase.h"
#include "Global.h"
#include "Inicio.h"
#include "JanelaAbertura.h"
#include "RegistroJanelas.h"
#include "ModuloDados.h"
#include "TfMain.h"

#include <QApplication>
#include <QTimer>

#include <cstdio>

namespace {
// Ends the start-up: the message goes to the user and to the standard error of the process.
int encerrar(const char* mensagem, JanelaAbertura& abertura)
{
    abertura.hide();
    std::fprintf(stderr, "%s\n", mensagem);
    // Unattended runs (automated checks) have nobody to close the box.
    if (!qEnvironmentVariableIsSet("MEDIRIX_MENSAGENS_AUTOMATICAS"))
        MensagemErro(QString::fromUtf8(mensagem));
    return 1;
}
} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    IdentificarAplicacao();

    // The splash is painted before anything else runs; its version texts need nothing else.
    LerVersaoPrograma();
    JanelaAbertura abertura;
    abertura.show();
    QApplication::processEvents();
    PrepararAbertura(QCoreApplication::applicationDirPath());

    TfdmApf dm;
    dmApf = &dm;
    try {
        AbrirBase(dm);
        const ResultadoPreparacao r = PrepararEstacao(dm, [&abertura] {
            abertura.hide();
            MensagemAviso(AvisoReestruturacao);
        });
        if (!r.erro.isEmpty()) {
            abertura.hide();
            MensagemErro(r.erro);
        }
    } catch (const std::exception& e) {
        return encerrar(e.what(), abertura);
    }

    TfMain principal;
    RegistrarJanelas(principal);
    principal.showMaximized();
    abertura.close();

    // Lets an automated check start the program and see it close by itself.
    const int encerrarApos = qEnvironmentVariableIntValue("MEDIRIX_ENCERRAR_APOS_MS");
    if (encerrarApos > 0)
        QTimer::singleShot(encerrarApos, &principal, &QWidget::close);
    return app.exec();
}
