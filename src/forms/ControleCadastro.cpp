/*
 * Moves a registration window between browsing and editing: incluir or alterar bookmarks the
 * current row and opens an edit in the cached row set, and salvar or cancelar ends it. Writes go
 * through Executar, which turns a thrown ErroBanco into a result, so salvar returns to browsing
 * only after a write that did not throw. The commands offered are computed from the state and the
 * list position, with nothing stored.
 */
#include "ControleCadastro.h"

#include "ErrosBanco.h"
#include "ModuloDados.h"

void HabilitarMovimento(HabilitacaoCadastro& h, const PosicaoLista& p)
{
    const bool linhas = p.linhas > 0;
    // With 3 rows, row 0 allows only the forward moves and row 2 only the backward ones.
    h.primeiro = h.anterior = linhas && p.atual > 0;
    h.proximo = h.ultimo = linhas && p.atual < p.linhas - 1;
    h.ascendente = h.descendente = linhas;
}

HabilitacaoCadastro HabilitacaoDoEstado(EstadoCadastro estado, const PosicaoLista& posicao)
{
    HabilitacaoCadastro h;
    if (estado != EstadoCadastro::Consulta) {
        h.salvar = h.cancelar = true;
        h.camposEditaveis = true;
        return h;
    }
    h.incluir = h.alterar = h.eliminar = h.atualizar = true;
    h.sair = h.listaVisivel = true;
    HabilitarMovimento(h, posicao);
    return h;
}

ResultadoCadastro ResultadoCadastro::Falha(const ErroBanco& erro)
{
    ResultadoCadastro r;
    r.ok = false;
    r.mensagem = erro.mensagem();
    r.codigo = erro.codigo();
    r.desatualizado = erro.codigo() == ErroRegistroAlterado;
    return r;
}

ResultadoCadastro ControleCadastro::Executar(const std::function<void()>& operacao)
{
    try {
        operacao();
    } catch (const ErroBanco& e) {
        // Only ErroBanco becomes a result; an exception of another type goes on to the caller.
        return ResultadoCadastro::Falha(e);
    }
    return {};
}

QString ControleCadastro::textoSituacao() const
{
    switch (estado_) {
    case EstadoCadastro::Inclusao:
        return TextoInclusao;
    case EstadoCadastro::Alteracao:
        return TextoAlteracao;
    case EstadoCadastro::Consulta:
        break;
    }
    return {};
}

int ControleCadastro::incluir(int linhaAtual)
{
    if (emEdicao())
        return -1;
    // The bookmark is taken before the new row is appended, while linhaAtual still names the row
    // that cancelar goes back to.
    marcador_ = conjunto_.idLinha(linhaAtual);
    estado_ = EstadoCadastro::Inclusao;
    return conjunto_.incluir();
}

bool ControleCadastro::alterar(int linha)
{
    if (emEdicao() || conjunto_.vazio() || linha < 0 || linha >= conjunto_.rowCount())
        return false;
    marcador_ = conjunto_.idLinha(linha);
    estado_ = EstadoCadastro::Alteracao;
    conjunto_.alterar(linha);
    return true;
}

ResultadoCadastro ControleCadastro::salvar(TfdmApf& dm, const std::function<void()>& antes)
{
    ResultadoCadastro r = Executar([&] { conjunto_.salvarEdicao(dm, antes); });
    if (r)
        estado_ = EstadoCadastro::Consulta;
    return r;
}

ResultadoCadastro ControleCadastro::excluir(TfdmApf& dm, int linha, const std::function<void()>& antes)
{
    return Executar([&] { conjunto_.excluir(dm, linha, antes); });
}

ResultadoCadastro ControleCadastro::aplicarPendencias(TfdmApf& dm)
{
    return Executar([&] { conjunto_.aplicar(dm); });
}

int ControleCadastro::cancelar()
{
    conjunto_.cancelarEdicao();
    estado_ = EstadoCadastro::Consulta;
    // Looked up by id after the pending row is dropped, so the line number fits the set as it now
    // stands.
    return conjunto_.linhaDoId(marcador_);
}
