#pragma once
// What a report hands its template: the variables (all text) and the rows of its data set, read from the
// database with the project's codes.

#include "CatalogoRelatorios.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <any>
#include <functional>
#include <memory>
#include <optional>

class QSqlQuery;
class TfdmApf;

/// The content of a report that its caller prepared whole (a saved estimate): the variables, and the rows of the
/// report's data set and of other sets by name, all with the same columns.
struct ConteudoPronto {
    QMap<QString, QString> variaveis;
    QStringList colunas;
    QList<QStringList> linhas;
    QMap<QString, QList<QStringList>> listas;
};

/// The common inputs of a report request.
struct PedidoRelatorio {
    QString aplicacao, projeto;
    QString categoria;    ///< shown in the subtitle (the current category)
    QString dataEmissao;  ///< "dd/MM/yyyy"
    QString baseExportacao; ///< empty: the report's default, in the documents folder
    QString linhaCusto;   ///< cost reports: the eleven values separated by ";"
    QString custoPontoFuncao; ///< report by point: the cost per point as shown
    std::optional<int> fase;  ///< "Detalhamento de Custos": one phase only
    /// Cost reports: the estimate (`Estimativa`) the line was taken from, whose inputs the report prints; the
    /// scenario comparison is computed from it. Held as whatever the subsystem that owns the report hands its builder.
    std::any estimativa;
    /// "Estimativa Gravada": what is printed, as it was saved.
    std::optional<ConteudoPronto> conteudo;
    QDate periodoDesde, periodoAte; ///< "Portfólio": the finalization dates of its work figures (empty: open)
    /// "Calibração": the environment as shown ("10 - Java") and the calibration (`ResultadoCalibracao`) the window made.
    QString ambiente;
    std::any calibracao;
    std::any historico;   ///< "Histórico de Alterações": which changes (a `FiltroHistorico`); empty: all the project's
    QDateTime momento;    ///< "Contagem Detalhada": the count as of this moment; invalid: as it is now
};

/// One row of a data set: the display texts of its columns, whose names the rows of a set share.
class LinhaDados {
public:
    LinhaDados() = default;
    LinhaDados(std::shared_ptr<const QStringList> colunas, QStringList valores)
        : colunas_(std::move(colunas)), valores_(std::move(valores))
    {
    }
    /// The text of a column; empty when the row has no such column.
    QString value(const QString& coluna) const
    {
        const qsizetype i = colunas_ ? colunas_->indexOf(coluna) : -1;
        return i >= 0 ? valores_.value(i) : QString();
    }
    const QStringList& colunas() const
    {
        static const QStringList nenhuma;
        return colunas_ ? *colunas_ : nenhuma;
    }
    const QStringList& valores() const { return valores_; }

private:
    std::shared_ptr<const QStringList> colunas_;
    QStringList valores_;
};

struct DadosRelatorio {
    QMap<QString, QString> variaveis;
    QString conjunto;         ///< data set name, empty when none
    QList<LinhaDados> linhas;
    /// Other row sets of the report, small enough to be handed to the template whole, by name.
    QMap<QString, QList<LinhaDados>> listas;
    QString aviso;            ///< count reports: a database error after which the figures reached are printed
};

/// The query of a list report's rows: the data set in its order.
struct ConsultaLista {
    QString tabela, sql;
    QVariantList parametros;
};
/// The query of a list's rows with the columns `campos`; nothing for a report that is not such a list.
std::optional<ConsultaLista> ConsultaDaLista(Relatorio r, const PedidoRelatorio& p, const QStringList& campos);
/// Reads the rows [inicio, fim) of the list and hands each over as the display texts of its columns, without
/// keeping them; a false return stops the reading.
void LerLinhasLista(TfdmApf& dm, const ConsultaLista& c, int inicio, int fim,
                    const std::function<bool(const QStringList&)>& linha);

/// Reads the rows of a query as display texts (numbers by the format of their column in the catalogue's `tabelas`,
/// dates as dates); `aoLer` sees each row's stored values first (totals are summed from them).
QList<LinhaDados> LerLinhasDados(TfdmApf& dm, const QString& sql, const QVariantList& parametros,
                                 const QStringList& tabelas, const std::function<void(const QSqlQuery&)>& aoLer = {});

/// The variables of every report: `titulo`, `subtitulo`, `dtEmissao`.
QMap<QString, QString> VariaveisComuns(Relatorio r, const PedidoRelatorio& p);
/// Gathers the variables and the data set of a report through its registered builder (`ConstrutoresRelatorio.h`;
/// ErroRelatorio when none is). A database error is raised (ErroBanco), except where the builder keeps what it
/// reached (the count reports). `semLinhasDaLista`: a list's rows are only counted (`TotalRegistros`), not kept.
DadosRelatorio ColetarDados(TfdmApf& dm, Relatorio r, const PedidoRelatorio& p, bool semLinhasDaLista = false);
