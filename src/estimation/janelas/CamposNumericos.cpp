/*
 * Finds the first editable field whose text the strict number reader rejects, reports its caption
 * and trimmed text, and stops there after moving the focus.
 */
#include "CamposNumericos.h"

#include "Dialogos.h"
#include "Utilitarios.h"

#include <QLineEdit>

bool CampoNumericoRecusado(QWidget* janela, const QList<CampoNumerico>& campos)
{
    for (const CampoNumerico& c : campos) {
        if (!c.campo || c.campo->isReadOnly() || NumeroEstritoLegivel(c.campo->text()))
            continue;
        MensagemErro(MensagemNumeroInvalido(c.legenda, c.campo->text().trimmed()), janela);
        c.campo->setFocus();
        return true;
    }
    return false;
}
