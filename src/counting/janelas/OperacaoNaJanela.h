#pragma once
// Running a counting operation from a registration window: how its refusals and database errors reach the user.

#include "Dialogos.h"
#include "ErroContagem.h"
#include "ErrosBanco.h"
#include "TfPadraoCadastro.h"

/// Runs `operacao`; a refusal of the counting rules becomes a warning and a database error the window's
/// translated message, after which the keyboard is back in the edit. True when it ran to the end.
template <typename Operacao>
bool ExecutarNaJanela(TfPadraoCadastro& janela, Operacao&& operacao)
{
    try {
        operacao();
        return true;
    } catch (const ErroContagem& e) {
        MensagemAviso(e.mensagem(), &janela);
        janela.DevolverFoco();
    } catch (const ErroBanco& e) {
        janela.TraduzirErroBanco(e);
    }
    return false;
}
