/*
 * Puts each Qt message through two drop tests, exact text first and then category, and hands what
 * survives to the handler saved at installation.
 */
#include "FiltroMensagensQt.h"

#include <QtGlobal>

namespace {
QtMessageHandler anterior = nullptr;
bool instalado = false;
bool silenciarToolkit = false;

void filtrar(QtMsgType tipo, const QMessageLogContext& contexto, const QString& mensagem)
{
    if (tipo == QtWarningMsg && MensagemQtDescartada(mensagem))
        return;
    if (silenciarToolkit && MensagemDoToolkit(tipo, contexto.category))
        return;
    if (anterior)
        anterior(tipo, contexto, mensagem);
}
} // namespace

bool MensagemQtDescartada(const QString& mensagem)
{
    return mensagem.trimmed() == QLatin1String("This plugin does not support propagateSizeHints()");
}

bool MensagemDoToolkit(QtMsgType tipo, const char* categoria)
{
    if (tipo == QtCriticalMsg || tipo == QtFatalMsg)
        return false;
    // The eight characters compared include the dot: "medirix.data" gives 0 and is kept, while
    // plain "medirix" or a null category counts as the toolkit's.
    return !categoria || qstrncmp(categoria, "medirix.", 8) != 0;
}

void InstalarFiltroMensagensQt(bool silenciarDoToolkit)
{
    // Who asks for the toolkit's messages (QT_LOGGING_RULES, or MEDIRIX_MENSAGENS_QT=1) gets them.
    if (silenciarDoToolkit && qEnvironmentVariableIsEmpty("QT_LOGGING_RULES")
        && qEnvironmentVariableIntValue("MEDIRIX_MENSAGENS_QT") != 1)
        silenciarToolkit = true;
    // A later call can still turn silencing on above, but installing twice would make filtrar its
    // own anterior and recurse without end.
    if (instalado)
        return;
    instalado = true;
    // qInstallMessageHandler returns the default handler (never null) when none was installed.
    anterior = qInstallMessageHandler(filtrar);
}
