#pragma once
// The browse and edit life of a registration window without the window: the state, the pending row and the
// bookmark of the row that was current when the edit began, the save, delete and apply through the cached row set
// with their database errors as results, and the enabling of the commands as data computed from the state.

#include "ConjuntoCache.h"

#include <QString>
#include <functional>

class ErroBanco;
class TfdmApf;

enum class EstadoCadastro { Consulta, Inclusao, Alteracao };

/// Where the list stands, for the movement and order commands.
struct PosicaoLista {
    int linhas = 0;  ///< rows listed
    int atual = -1;  ///< the current row; -1 for none
};

/// The commands of a registration window on or off, and what its pages allow.
struct HabilitacaoCadastro {
    bool incluir = false, alterar = false, eliminar = false, salvar = false, cancelar = false;
    bool primeiro = false, anterior = false, proximo = false, ultimo = false;
    bool atualizar = false, ascendente = false, descendente = false;
    bool sair = false;            ///< "Sair da tela" and "&Sair"
    bool listaVisivel = false;    ///< the "Lista" tab is shown
    bool camposEditaveis = false; ///< the bound fields take typing
    bool operator==(const HabilitacaoCadastro&) const = default;
};

/// The movement and order commands by the rows listed and the current row: a move that cannot go anywhere (the
/// only row, the first or the last) is not offered.
void HabilitarMovimento(HabilitacaoCadastro& h, const PosicaoLista& posicao);
/// The enabling of a state: in the browse state every list command (movement by the position), save and cancel
/// off; while a row is included or changed only save and cancel, the list hidden and the fields open.
HabilitacaoCadastro HabilitacaoDoEstado(EstadoCadastro estado, const PosicaoLista& posicao);

/// The outcome of a write; on failure the message the user reads and how the store refused.
struct ResultadoCadastro {
    bool ok = true;
    QString mensagem;          ///< "Registro duplicado!", "Integridade referencial violada!", ...
    int codigo = 0;            ///< the classified code of ErroBanco
    bool desatualizado = false; ///< the row changed or vanished since it was read (another user wrote it)
    explicit operator bool() const { return ok; }
    static ResultadoCadastro Falha(const ErroBanco& erro);
};

class ControleCadastro {
public:
    static inline const QString TextoInclusao = QStringLiteral("Inclusão em andamento...");
    static inline const QString TextoAlteracao = QStringLiteral("Alteração em andamento...");

    explicit ControleCadastro(ConjuntoCache& conjunto) : conjunto_(conjunto) {}

    EstadoCadastro estado() const { return estado_; }
    bool emEdicao() const { return estado_ != EstadoCadastro::Consulta; }
    /// The status text of the state: "Inclusão em andamento...", "Alteração em andamento..." or empty.
    QString textoSituacao() const;
    /// The row being included or changed; -1 when none.
    int linhaPendente() const { return conjunto_.linhaEditada(); }
    /// The bookmark of the row that was current when the edit began.
    qint64 marcador() const { return marcador_; }

    /// Starts an inclusion from the current row: appends an empty row and returns it; -1 while editing.
    int incluir(int linhaAtual);
    /// Starts changing a listed row; false while editing or without such a row.
    bool alterar(int linha);
    /// Posts and applies the pending row (`antes` first, in the same transaction). On success the browse state;
    /// on failure the edit stays in progress with the row as typed.
    ResultadoCadastro salvar(TfdmApf& dm, const std::function<void()>& antes = {});
    /// Deletes a listed row and applies at once; on failure the row stays.
    ResultadoCadastro excluir(TfdmApf& dm, int linha, const std::function<void()>& antes = {});
    /// Applies the pending changes of the set (asked for on close).
    ResultadoCadastro aplicarPendencias(TfdmApf& dm);
    /// Drops the pending row; returns the bookmarked row (-1 when it no longer exists).
    int cancelar();
    /// The browse state, the row set left as it is (after a domain operation wrote the row itself).
    void encerrar() { estado_ = EstadoCadastro::Consulta; }

    HabilitacaoCadastro habilitacao(const PosicaoLista& posicao) const { return HabilitacaoDoEstado(estado_, posicao); }

    /// Runs a write; a database error becomes the result.
    static ResultadoCadastro Executar(const std::function<void()>& operacao);

private:
    ConjuntoCache& conjunto_;
    EstadoCadastro estado_ = EstadoCadastro::Consulta;
    qint64 marcador_ = -1;
};
