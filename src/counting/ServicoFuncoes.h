#pragma once
// What the data and transactional function windows run on include, change,
// delete and save: the situation guards, identifier allocation, the rating
// at save, the enhancement rewrites and kinds, "Dados Originais", and the
// removal of a function with its process-structure links.

#include "Pessoa.h"
#include "Projetos.h"
#include "RegrasContagem.h"

#include <QList>
#include <QSqlQuery>
#include <QString>

class TfdmApf;

/// Table and column names of one nature of function.
struct TabelasFuncao {
    QString desenvolvimento; ///< FUN_TD_D or FUN_TT_D
    QString melhoria;        ///< FUN_TD_M or FUN_TT_M
    QString colunaId;        ///< ID_FTD or ID_FTT
    QString colunaContagem;  ///< REG_LOGICOS or ARQ_LOGICOS
    /// The table of a project category (enhancement table for "MELHORIA", development otherwise).
    const QString& tabela(const QString& categoria) const;
};
const TabelasFuncao& TabelasDaNatureza(NaturezaFuncao natureza);

/// One data or transactional function as its window edits it.
struct Funcao {
    NaturezaFuncao natureza = NaturezaFuncao::Dados;
    int id = 0; ///< 0 until the first save
    QString aplicativo, projeto;
    QString projetoD; ///< development project a baseline copy came from; empty for a function of this project
    QString tipo;     ///< FUNCAO
    QString descricao;
    int contagem = 0; ///< record types (data) or files referenced (transactional)
    int itensDados = 0;
    QString complexidade;
    double pontos = 0;
    QString melhoria; ///< enhancement kind; empty for an unchanged baseline function
};

/// Largest count of record types, files referenced or data items a function may hold (the smallest is 0).
constexpr int LimiteContagem = 999999;

/// A rule a function breaks: the column it is about and the message for the user.
struct FalhaFuncao {
    QString coluna; ///< FUNCAO, DESCRICAO, REG_LOGICOS / ARQ_LOGICOS or ITENS_DADOS
    QString mensagem;
};
/// Every required-field and type rule the save checks, in its order; empty when it may be saved.
QList<FalhaFuncao> FalhasFuncao(const Funcao& funcao);
/// The bounds the window's fields keep a typed function in and the store enforces: the description's width (from
/// the catalogue) and the counts' range. A function read from a file is checked against them before any save.
QList<FalhaFuncao> FalhasLimitesFuncao(const Funcao& funcao);

/// "O projeto já foi finalizado!" for "F", "O projeto está suspenso!" for "S", empty otherwise.
QString MensagemSituacao(const QString& situacao);
/// Raises ErroContagem with `MensagemSituacao` unless the project may be changed.
void ExigirProjetoEditavel(const QString& situacao);

/// A new function as include starts it: current codes, first type (or `tipo`), counts 0, "INCLUSÃO" in an enhancement.
Funcao NovaFuncao(NaturezaFuncao natureza, const QString& categoria, const QString& aplicativo,
                  const QString& projeto, const QString& tipo = QString());
/// Marks a function for change: a baseline copy of an enhancement becomes "ALTERAÇÃO", one added by it "INCLUSÃO".
/// Returns whether the type may still be changed.
bool PrepararAlteracao(Funcao& funcao, const QString& categoria);

/// Reads one function of a project; false when it does not exist.
bool LerFuncao(TfdmApf& dm, NaturezaFuncao natureza, const QString& categoria, const QString& aplicativo,
               const QString& projeto, int id, Funcao& saida);
/// The functions of one nature of a project, by identifier (read once, front to back).
QList<Funcao> LerFuncoesProjeto(TfdmApf& dm, NaturezaFuncao natureza, const QString& categoria,
                                const QString& aplicativo, const QString& projeto);
/// The refusal of giving a baseline copy (`gravada`, as stored) another type; empty when allowed.
QString RecusaTipoBase(const Funcao& gravada, const QString& tipo);
/// What a save does to a function after its checks: in an enhancement the conversion rewrite ("AEC" to "AIE",
/// "EEC" to "EE", kind "CONVERSÃO"), then the rating into complexity and points.
void AplicarRegrasGravacao(Funcao& funcao, bool melhoria);
/// Saves a function as its window does: checks, conversion rewrite, new identifier, rating, insert or update,
/// in one transaction. The stored project row decides category and situation (`categoria` is the caller's view);
/// in an enhancement the stored function decides whether it is a baseline copy, whose type cannot change. A new
/// enhancement function is numbered after every identifier of the application, baseline included; an identifier
/// another station took meanwhile is skipped. A change of a function that no longer exists, or that no longer
/// holds the values of `lida` (the function as the caller read it, when given), is refused with
/// `ErroRegistroAlteradoPorOutro()`. Raises ErroContagem (refused) or ErroBanco, leaving the stored rows as they were.
/// The change is recorded in the history under `quem`, in the same transaction.
void SalvarFuncao(TfdmApf& dm, const QString& categoria, Funcao& funcao, bool inclusao,
                  const Funcao* lida = nullptr, const Pessoa& quem = PessoaDoSistema());

/// Saves functions of one project as `SalvarFuncao` saves each one: the project row is read and checked once.
/// With `lote` the caller holds the transaction that covers every save (a failure leaves it to roll back), new
/// identifiers continue from the highest one read once, and new functions are sent in groups of rows by one
/// prepared insert: `concluir` sends the last groups and must run before the caller commits (a group that clashes
/// with identifiers another station took meanwhile is numbered again). Without `lote` each save is a transaction of
/// its own and reads the highest identifier again. Every save is recorded in the history under `quem` (a batch's
/// new functions as imported ones, with their group).
class GravacaoFuncoes {
public:
    /// Raises ErroContagem when the project is not registered or may not be changed.
    GravacaoFuncoes(TfdmApf& dm, const QString& aplicativo, const QString& projeto, bool lote = false,
                    const Pessoa& quem = PessoaDoSistema());
    const Projeto& projeto() const { return projeto_; }
    bool melhoria() const;
    /// The person the saves are recorded under.
    const Pessoa& quem() const { return quem_; }
    /// Saves one function of the project as `SalvarFuncao` does.
    void salvar(Funcao& funcao, bool inclusao, const Funcao* lida = nullptr);
    /// The same save recorded in the history as the kind of change `operacao`.
    void salvar(Funcao& funcao, bool inclusao, const Funcao* lida, const QString& operacao);
    /// Adds a new function that was checked and rated already (as `salvar` would store it, `AplicarRegrasGravacao`
    /// done): in a batch it is only numbered and queued; otherwise it goes through `salvar`.
    void incluirAvaliada(const Funcao& funcao);
    /// In a batch, sends the new functions still waiting; nothing to do otherwise.
    void concluir();

    /// New functions a batch sends in one insert.
    static constexpr int LinhasPorInsercao = 64;

private:
    void enviar(int natureza);
    void inserirNovo(Funcao& f);
    int proximoIdentificador(NaturezaFuncao natureza);

    TfdmApf& dm_;
    Projeto projeto_;
    bool lote_;
    Pessoa quem_;
    int proximo_[2] = {0, 0};  ///< next identifier of each nature in a batch; 0 until read
    QSqlQuery insercao_[2];    ///< the prepared insert of a whole group of each nature in a batch
    QList<Funcao> pendentes_[2]; ///< new functions of each nature waiting for their group's insert
};

enum class ResultadoExclusao { Eliminada, MarcadaExclusao };
/// Deletes a function with its links; a baseline copy of an enhancement is kept and marked "EXCLUSÃO" instead.
/// The stored project row decides category and situation, and `lida` guards against another user's change, as in
/// `SalvarFuncao`; a function already deleted is refused the same way.
ResultadoExclusao ExcluirFuncao(TfdmApf& dm, const QString& categoria, Funcao& funcao, const Funcao* lida = nullptr,
                                const Pessoa& quem = PessoaDoSistema());
/// Copies the baseline's description, counts and complexity into an enhancement function and empties its kind;
/// false (function untouched) when the baseline row is missing or cannot be read.
bool DadosOriginais(TfdmApf& dm, Funcao& funcao);

/// Deletes the links of a data function in the current application (and current enhancement project).
void EliminarEstruturaFuncaoDados(TfdmApf& dm, int id);
/// Deletes the links of a transactional function in the current application (and current enhancement project).
void EliminarEstruturaFuncaoTransacao(TfdmApf& dm, int id);
/// The links of a function in the given context: ESTR_TT_D for "DESENVOLVIMENTO", ESTR_TT_M for "MELHORIA".
void EliminarEstruturaFuncao(TfdmApf& dm, NaturezaFuncao natureza, int id, const QString& categoria,
                             const QString& aplicativo, const QString& projeto);
