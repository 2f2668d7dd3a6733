/*
 * Sits in Qt's message chain: the handler compares warnings with one known text and hands
 * everything else to the handler it replaced, whose address the installer keeps.
 */
#include "FiltroMensagensQt.h"

#include <QtGlobal>

namespace {
QtMessageHandler anterior = nullptr;
bool instalado = false;

void filtrar(QtMsgType tipo, const QMessageLogContext& contexto, const QString& mensagem)
{
    if (tipo == QtWarningMsg && MensagemQtDescartada(mensagem))
        return;
    if (anterior)
        anterior(tipo, contexto, mensagem);
}
} // namespace

bool MensagemQtDescartada(const QString& mensagem)
{
    return mensagem.trimmed() == QLatin1String("This plugin does not support propagateSizeHints()");
}

void InstalarFiltroMensagensQt()
{
    // A second installation would make the filter its own predecessor, and the first message
    // passed on would recurse without end.
    if (instalado)
        return;
    instalado = true;
    // qInstallMessageHandler returns the default handler (never null) when none was installed.
    anterior = qInstallMessageHandler(filtrar);
}
