/*
 * Decides whether a restore may replace the live database, asking first about the replacement and
 * then checking for other sessions.
 */
#include "ConfirmacaoRestauracao.h"

#include "BackupBase.h"
#include "Dialogos.h"
#include "ErrosBanco.h"
#include "Global.h"

#include <QString>
#include <QStringList>

bool ConfirmarSubstituicaoBase(TfdmApf& dm, const QString& arquivo, QWidget* pai)
{
    if (!Confirmar(PerguntaSubstituirBase(arquivo), QStringLiteral("no"), pai))
        return false;
    QStringList outras;
    try {
        outras = OutrasSessoes(dm);
    } catch (const ErroBanco& e) {
        // When the sessions cannot be listed, the restore is refused, since nobody can tell who
        // would lose work.
        MensagemErro(e.mensagem(), pai);
        return false;
    }
    if (outras.isEmpty())
        return true;
    if (!SessaoAtual().supervisor()) {
        MensagemAviso(TextoBaseEmUso(outras), pai);
        return false;
    }
    return Confirmar(TextoBaseEmUso(outras)
                         + QStringLiteral("\n\nSubstituir a base de dados mesmo assim? O que essas estações ainda não "
                                          "gravaram será perdido, e elas deverão ser reiniciadas."),
                     QStringLiteral("no"), pai);
}
