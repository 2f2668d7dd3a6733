// The workstation: splash, folders and settings, data module, main window, message loop.

#include "Dialogos.h"
#include "EstruturaBase.h"
#include "FiltroMensagensQt.h"
#include "Global.h"
#include "Inicio.h"
#include "JanelaAbertura.h"
#include "PreparacaoProcesso.h"
#include "RegistroJanelas.h"
#include "TabelasAcesso.h"
#include "ModuloDados.h"
#include "TfMain.h"
#include "Utilitarios.h"

#include <QApplication>
#include <QDir>
#include <QTimer>

#include <cstdio>

namespace {
enum class Gravidade { Aviso, Erro };

// Every start-up message: to the standard error of the process and, unless the run is unattended (automated
// checks have nobody to close the box), to the user.
void informar(const QString& mensagem, Gravidade gravidade, JanelaAbertura& abertura)
{
    abertura.hide();
    std::fprintf(stderr, "%s\n", mensagem.toUtf8().constData());
    std::fflush(stderr);
    if (qEnvironmentVariableIsSet("MEDIRIX_MENSAGENS_AUTOMATICAS"))
        return;
    if (gravidade == Gravidade::Erro)
        MensagemErro(mensagem);
    else
        MensagemAviso(mensagem);
}

// Ends the start-up: the one path of every fatal message.
int encerrar(const QString& mensagem, JanelaAbertura& abertura)
{
    informar(mensagem, Gravidade::Erro, abertura);
    return 1;
}
} // namespace

int main(int argc, char** argv)
{
    InstalarFiltroMensagensQt(true);
    FixarLocalidadeToolkit();
    QApplication app(argc, argv);
    IdentificarAplicacao();

    // The splash is painted before anything else runs; its version texts need nothing else.
    LerVersaoPrograma();
    JanelaAbertura abertura;
    abertura.show();
    QApplication::processEvents();
    const QString pastaPrograma = PastaPrograma();
    ProtegerPastaPrograma(pastaPrograma); // the user's own folder holds the access tables' digests
    QStringList preservados;
    const QStringList naoCopiados = CopiarArquivosDistribuidos(pastaPrograma, &preservados);
    if (!preservados.isEmpty())
        informar(AvisoArquivosPreservados(preservados), Gravidade::Aviso, abertura);
    if (!naoCopiados.isEmpty())
        informar(QStringLiteral("Não foi possível copiar para a pasta do programa os arquivos instalados:\n%1\n"
                                "Verifique o espaço livre e as permissões da pasta.")
                     .arg(QDir::toNativeSeparators(naoCopiados.join(QLatin1Char('\n')))),
                 Gravidade::Aviso, abertura);
    const QString avisoConfiguracao = PrepararAbertura(pastaPrograma);
    if (!avisoConfiguracao.isEmpty())
        informar(avisoConfiguracao, Gravidade::Aviso, abertura);

    TfdmApf dm;
    dmApf = &dm;
    try {
        AbrirBase(dm);
        if (!dm.avisoConexao().isEmpty())
            informar(dm.avisoConexao(), Gravidade::Aviso, abertura);
        const ResultadoPreparacao r = PrepararEstacao(dm, [&abertura] {
            informar(AvisoReestruturacao, Gravidade::Aviso, abertura);
        });
        // Never a main window over a database without all its tables.
        if (!r.mensagemFatal().isEmpty())
            return encerrar(r.mensagemFatal(), abertura);
        if (!r.erro.isEmpty())
            informar(r.erro, Gravidade::Erro, abertura);
        if (!r.aviso.isEmpty())
            informar(r.aviso, Gravidade::Aviso, abertura);
    } catch (const ErroBanco& e) {
        return encerrar(e.mensagemComCausa() + QStringLiteral("\r\nA aplicação será finalizada!"), abertura);
    } catch (const std::exception& e) {
        return encerrar(QString::fromUtf8(e.what()), abertura);
    }

    TfMain principal;
    RegistrarJanelas(principal);
    abertura.hide(); // the sign-on dialog, when the security level asks for it, is not hidden behind the splash
    if (!SolicitarAcessoNaAbertura(principal))
        return 1;
    principal.showMaximized();
    abertura.close();

    // Lets an automated check start the program and see it close by itself.
    const int encerrarApos = qEnvironmentVariableIntValue("MEDIRIX_ENCERRAR_APOS_MS");
    if (encerrarApos > 0)
        QTimer::singleShot(encerrarApos, &principal, &QWidget::close);
    return app.exec();
}
