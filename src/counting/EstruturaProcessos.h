#pragma once
// The links between a transactional function and the data functions it uses
// (ESTR_TT_D, ESTR_TT_M): the operation list, the checks of a link and the
// statements that include, change and delete one.

#include "Pessoa.h"

#include <QString>
#include <QStringList>

class TfdmApf;

namespace EstruturaProcessos {

inline const QString MensagemOperacaoInvalida = QStringLiteral("Valor inválido para o campo!");
inline const QString MensagemFuncaoInvalida = QStringLiteral("Valor inválido para a função!");

/// "Lê", "Grava", "Lê-Grava", "Controle", in this order.
const QStringList& Operacoes();

enum class Recusa {
    Nenhuma,
    Operacao, ///< not one of the four operations
    Funcao,   ///< the operation does not suit the data function's type
};

/// Checks a link before it is written: the operation must be one of the four, an "AIE" may only be read, and a
/// data function of type "CE" refuses "Lê-Grava" and "Controle" (data functions are never of that type).
Recusa ValidarLigacao(const QString& tipoDados, const QString& operacao);
/// The message of a refusal; empty for Recusa::Nenhuma.
QString MensagemRecusa(Recusa recusa);

/// One link; `projeto` is used only for an enhancement.
struct Ligacao {
    int idTransacao = 0;
    QString aplicativo;
    QString projeto;
    int idDados = 0;
    QString operacao;
    QString operacaoLida; ///< the operation as the caller read it; when given, a link changed since is not written
};

/// ESTR_TT_M for "MELHORIA", ESTR_TT_D otherwise.
QString TabelaLigacoes(const QString& categoria);

// Each of the three records the change in the history under `quem`, in the same transaction.
/// Inserts the link; throws ErroBanco (e.g. when it already exists).
void IncluirLigacao(TfdmApf& dm, const QString& categoria, const Ligacao& ligacao,
                    const Pessoa& quem = PessoaDoSistema());
/// Writes the operation of the link with the same key; throws ErroBanco, `ErroRegistroAlteradoPorOutro()` when the
/// link is gone or (with `operacaoLida`) holds another operation.
void AlterarOperacao(TfdmApf& dm, const QString& categoria, const Ligacao& ligacao,
                     const Pessoa& quem = PessoaDoSistema());
/// Deletes the link with the same key; throws ErroBanco, refusing a changed or vanished link as `AlterarOperacao`.
void EliminarLigacao(TfdmApf& dm, const QString& categoria, const Ligacao& ligacao,
                     const Pessoa& quem = PessoaDoSistema());

} // namespace EstruturaProcessos
