/*
 * Decides from two text settings whether a backup reminder is due and moves its date forward,
 * treating unreadable settings as a reminder that is off.
 */
#include "LembreteBackup.h"

#include "Global.h"
#include "Utilitarios.h"

namespace {
int DiasLembrete()
{
    bool ok = false;
    const int dias = uGlobal.DiasBackup.trimmed().toInt(&ok);
    return ok ? dias : 0;
}
} // namespace

bool LembreteBackupLigado()
{
    return DiasLembrete() > 0 && LerData(uGlobal.ProximoBackup).isValid();
}

bool LembreteBackupDevido(const QDate& hoje)
{
    // An invalid QDate sorts before any valid one, so without the first test an unreadable date
    // would count as due.
    return LembreteBackupLigado() && hoje >= LerData(uGlobal.ProximoBackup);
}

QString PerguntaLembreteBackup()
{
    return QStringLiteral("Backup agendado para %1. Deseja realizar a operação?").arg(uGlobal.ProximoBackup);
}

bool AvancarLembreteBackup(const QDate& hoje)
{
    if (!LembreteBackupLigado())
        return true;
    uGlobal.ProximoBackup = TextoData(hoje.addDays(DiasLembrete()));
    return GravarConfiguracao();
}
