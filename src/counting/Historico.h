#pragma once
// The history of the changes of a project's counting data: one HISTORICO row per change of a function, of a link
// of the process structure, of the characteristics or of the project's situation, written by the operation that
// makes the change inside its own transaction (a change rolled back takes its rows with it), and its reading.

#include "Pessoa.h"
#include "ServicoFuncoes.h"

#include <QDateTime>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <functional>

class TfdmApf;
struct ItensInfluencia;

/// The kinds of change (OPERACAO).
namespace OperacoesHistorico {
inline const QString Inclusao = QStringLiteral("Inclusão");
inline const QString Alteracao = QStringLiteral("Alteração");
inline const QString Exclusao = QStringLiteral("Exclusão");
inline const QString Importacao = QStringLiteral("Importação");
inline const QString CopiaBase = QStringLiteral("Cópia da base");
inline const QString FinalizacaoInclusao = QStringLiteral("Finalização: inclusão");
inline const QString FinalizacaoAlteracao = QStringLiteral("Finalização: alteração");
inline const QString FinalizacaoExclusao = QStringLiteral("Finalização: exclusão");
inline const QString Finalizacao = QStringLiteral("Finalização");
inline const QString Suspensao = QStringLiteral("Suspensão");
inline const QString Reativacao = QStringLiteral("Reativação");
inline const QString Calibracao = QStringLiteral("Calibração");
} // namespace OperacoesHistorico

/// One change: what it touched and the values before and after by column name (an empty object: the item did not
/// exist). `id`, `quando` and `quem` are filled when the row is read.
struct Alteracao {
    QString aplicativo, projeto;
    QString tabela;   ///< FUN_TD_D, FUN_TD_M, FUN_TT_D, FUN_TT_M, ESTR_TT_D, ESTR_TT_M, ITEM_INF or PROJETO
    QString item;     ///< the function's identifier, "ID_FTT/ID_FTD" of a link, empty for the project's own rows
    QString operacao;
    QJsonObject antes, depois;
    int id = 0;
    QDateTime quando;
    Pessoa quem;
};

/// The clock of the history: the system's by default; a test sets its own (an empty function restores it).
void DefinirRelogioHistorico(std::function<QDateTime()> relogio);
/// The moment a change made now is recorded under, to the second.
QDateTime AgoraHistorico();
/// "yyyy-MM-dd HH:mm:ss", the stored form of a moment (it sorts as the moments do).
QString TextoMomento(const QDateTime& momento);
/// Reads "yyyy-MM-dd" (the end of that day) or "yyyy-MM-dd HH:mm:ss" (also "yyyy-MM-ddTHH:mm:ss");
/// false when the text is not such a moment.
bool LerMomento(const QString& texto, QDateTime& momento);

/// Writes the rows of the changes, numbered after the project's last one. Runs under the caller's transaction, the
/// one of the changes (on the server the numbering lock it takes lasts until that transaction ends). Raises
/// ErroBanco.
void RegistrarAlteracoes(TfdmApf& dm, const Pessoa& quem, const QList<Alteracao>& alteracoes);
void RegistrarAlteracao(TfdmApf& dm, const Pessoa& quem, const Alteracao& alteracao);

/// The table of a function of that nature in a development or an enhancement project.
QString TabelaHistoricoFuncao(NaturezaFuncao natureza, bool melhoria);
/// The values of a function by column name, as its table stores them.
QJsonObject ValoresFuncao(const Funcao& funcao, bool melhoria);
/// The change of a function: `antes` / `depois` null for an inclusion / a deletion.
Alteracao AlteracaoFuncao(const QString& operacao, bool melhoria, const Funcao* antes, const Funcao* depois);
/// The values of a characteristics row by column name.
QJsonObject ValoresItensInfluencia(const ItensInfluencia& itens);
/// A characteristics row read back from its values (the values of a new row where a column is missing).
ItensInfluencia ItensDosValores(const QJsonObject& valores);

/// The functions of a project, both natures, keyed by "TABELA/ITEM", with their values.
using EstadoFuncoes = QHash<QString, QJsonObject>;
EstadoFuncoes LerEstadoFuncoes(TfdmApf& dm, const QString& aplicativo, const QString& projeto, bool melhoria);
/// One change per function that differs between two states of a project: inclusions, changes and deletions under
/// the three given kinds, in table and identifier order.
QList<Alteracao> DiferencasFuncoes(const QString& aplicativo, const QString& projeto, const EstadoFuncoes& antes,
                                   const EstadoFuncoes& depois, const QString& inclusao, const QString& alteracao,
                                   const QString& exclusao);

/// Which changes to read; empty fields do not filter.
struct FiltroHistorico {
    QString aplicativo, projeto; ///< required
    QString tabela, item;        ///< one function, link or row
    QDateTime desde, ate;        ///< inclusive, to the second
    QString pessoa;              ///< part of the user's name, any case
    bool soFuncoes = false;      ///< only the functions' rows (an identifier names a data and a transactional one)
};
/// The project's changes that pass the filter, newest first.
QList<Alteracao> LerHistorico(TfdmApf& dm, const FiltroHistorico& filtro);

/// One column of a change: its values before and after as text (empty where that side has no such column).
struct ColunaAlteracao {
    QString coluna, antes, depois;
    bool mudou = false;
};
/// The columns of a change, those of `antes` first and then those only `depois` has; `soMudadas`: only the ones
/// whose value changed.
QList<ColunaAlteracao> ColunasAlteracao(const Alteracao& alteracao, bool soMudadas);
/// What a change touched, in words: "Função de Dados 12", "Função de Transação 7", "Ligação da Transação 7 à
/// Função de Dados 12", "Características Gerais", "Projeto".
QString ItemAlteracao(const Alteracao& alteracao);
