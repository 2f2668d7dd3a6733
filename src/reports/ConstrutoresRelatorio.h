#pragma once
// The report builders. The engine knows how to render, lay out and export a report; what a report holds is told by
// the subsystem that owns it, which registers one builder per report at start-up:
//
//     RegistrarConstrutorRelatorio(Relatorio::Processos, [](const ContextoRelatorio& c, DadosRelatorio& d) {
//         d.linhas = LerLinhasDados(c.dm, sql, {c.pedido.aplicacao}, {});
//     });
//
// A list drawn straight from its rows (`ListaRelatorio`) registers its table and the query of its rows as well.

#include "DadosRelatorios.h"
#include "ListaRelatorio.h"

#include <QStringList>
#include <functional>
#include <optional>

class TfdmApf;

/// What a builder is handed.
struct ContextoRelatorio {
    TfdmApf& dm;
    Relatorio relatorio;
    const PedidoRelatorio& pedido;
    /// A list drawn from its rows: the rows are only counted (`TotalRegistros`) and summed, not kept.
    bool semLinhasDaLista;
};

/// Fills the variables and rows of a report; `dados` comes with the common variables and the data set's name.
/// A database error is raised (ErroBanco); a builder that prints past one keeps what it reached and sets `aviso`.
/// `TotalRegistros` is the number of rows unless the builder sets it.
using ConstrutorRelatorio = std::function<void(const ContextoRelatorio& contexto, DadosRelatorio& dados)>;

/// The table of a list report and the query of its rows with the columns `campos`.
struct ListaDeRelatorio {
    DefinicaoLista definicao;
    std::function<ConsultaLista(const PedidoRelatorio& pedido, const QStringList& campos)> consulta;
};

/// Registers the builder of a report (a second registration replaces the first; an empty builder takes it away).
void RegistrarConstrutorRelatorio(Relatorio r, ConstrutorRelatorio construtor,
                                  std::optional<ListaDeRelatorio> lista = std::nullopt);
/// Whether a builder is registered for the report.
bool ConstrutorRegistrado(Relatorio r);
/// The builder of a report; raises ErroRelatorio when none is registered.
ConstrutorRelatorio ConstrutorDe(Relatorio r);
/// The list registered with a report; nothing for a report that is not such a list.
const ListaDeRelatorio* ListaRegistrada(Relatorio r);
