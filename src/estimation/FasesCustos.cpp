/*
 * Keeps the phases of a project and the cost items booked to them, in the tables FASE, FASE_PRJ
 * and CUSTO, and reads or removes calculation parameters in PARMS_N and ITENS_N. The standard
 * phases are seeded first, then given to a project with their percentages, and those percentages
 * later split a base cost over the phases. The split is stored as item 0 of each phase, beside the
 * items entered one by one, and the totals add both kinds. Phase ranges arrive as text such as
 * "1:5"; reading functions fall back to the widest range when it cannot be read, while the split
 * refuses it.
 */
#include "FasesCustos.h"

#include "Catalogo.h"
#include "ErrosBanco.h"
#include "LogEstimativa.h"
#include "ModuloDados.h"
#include "Utilitarios.h"

#include <QSqlQuery>
#include <cmath>

namespace {

// An invalid date, such as one left blank, is bound as a NULL of date type, so the column stays
// empty.
QVariant dataOuNulo(const QDate& d) { return d.isValid() ? QVariant(d) : QVariant(QMetaType(QMetaType::QDate)); }

// The range as two numbers, or the widest range when the text does not give one.
std::pair<int, int> limites(const QString& faixa)
{
    // "2:4" gives 2 and 4, while "abc" gives 1 to UltimaFasePadrao. A reversed "5:2" is kept as it
    // is, and BETWEEN then matches no row.
    return FaixaFases(faixa).value_or(std::pair<int, int>{1, UltimaFasePadrao});
}

} // namespace

// The percentages add up to 100 (5 + 15 + 30 + 30 + 15 + 5). The list is built on first use and
// lives until the program ends, so the reference stays valid.
const QList<FasePadrao>& FasesPadrao()
{
    static const QList<FasePadrao> f{{1, QStringLiteral("Proposta"), 5},        {2, QStringLiteral("Requerimentos"), 15},
                                     {3, QStringLiteral("Desenho"), 30},        {4, QStringLiteral("Construção"), 30},
                                     {5, QStringLiteral("Entrega"), 15},        {6, QStringLiteral("Manutenção Corretiva"), 5}};
    return f;
}

// Can be run repeatedly: only phases whose number is missing are inserted, so a description
// changed by the user is kept.
void GarantirFasesPadrao(TfdmApf& dm)
{
    Transacao t(dm);
    for (const FasePadrao& f : FasesPadrao()) {
        // Declared inside the loop so that the answer for one phase cannot be taken for that of
        // the next.
        QString existe;
        dm.ConsultarValor(QStringLiteral("SELECT NU_FASE FROM FASE WHERE NU_FASE = ?"), existe, {f.numero});
        if (existe.isEmpty())
            dm.ExecutarComando(QStringLiteral("INSERT INTO FASE (NU_FASE, DESCRICAO) VALUES (?, ?)"),
                               {f.numero, f.descricao});
    }
    t.confirmar();
}

// Gives the standard phases only to a project that has none of the numbers 1 to 6. A single one of
// them is enough to leave the project as it is, so phases removed on purpose do not come back one
// by one. Returns true only when it inserted them.
bool GarantirFasesProjeto(TfdmApf& dm, const QString& aplicativo, const QString& projeto)
{
    QString quantas;
    dm.ConsultarValor(QStringLiteral("SELECT COUNT(*) FROM FASE_PRJ WHERE CO_APLICATIVO = ? AND CO_PROJETO = ? "
                                     "AND NU_FASE BETWEEN 1 AND 6"),
                      quantas, {aplicativo, projeto});
    if (quantas.toInt() > 0)
        return false;
    // The set is confirmed as a whole, since a partial one would make the next call believe the
    // project already has its phases.
    Transacao t(dm);
    for (const FasePadrao& f : FasesPadrao())
        IncluirFaseProjeto(dm, aplicativo, projeto, FaseProjeto{f.numero, f.percentual, {}, {}, {}, {}});
    t.confirmar();
    return true;
}

// Accepts exactly two whole numbers around one colon, with spaces allowed: " 2 : 4 " gives 2 and
// 4. "3", "1:" and "1:2:3" give nothing. Neither the order nor the bounds of the numbers are
// checked.
std::optional<std::pair<int, int>> FaixaFases(const QString& texto)
{
    const QStringList partes = texto.split(QLatin1Char(':'));
    if (partes.size() != 2)
        return std::nullopt;
    bool ok1 = false, ok2 = false;
    const int primeira = partes.at(0).trimmed().toInt(&ok1);
    const int ultima = partes.at(1).trimmed().toInt(&ok2);
    if (!ok1 || !ok2)
        return std::nullopt;
    return std::pair<int, int>{primeira, ultima};
}

QString PercentuaisDasFases(TfdmApf& dm, const QString& aplicativo, const QString& projeto, const QString& coluna,
                            const QString& faixa)
{
    // A column name cannot be bound as a parameter, so it is looked up in the catalogue and the
    // catalogue's own spelling goes into the SQL.
    const Coluna* c = TabelaCatalogo(QStringLiteral("FASE_PRJ"))->coluna(coluna);
    if (!c)
        return {};
    const auto [primeira, ultima] = limites(faixa);
    try {
        auto q = dm.AbrirConsulta(QStringLiteral("SELECT NU_FASE, %1 FROM FASE_PRJ WHERE CO_APLICATIVO = ? AND "
                                                 "CO_PROJETO = ? AND NU_FASE BETWEEN ? AND ? ORDER BY NU_FASE")
                                      .arg(c->nome),
                                  {aplicativo, projeto, primeira, ultima});
        QStringList linhas;
        while (q->next())
            linhas << q->value(0).toString() + u';' + TextoRegional(q->value(1), c->nome) + u'#';
        // The number of phases comes first, then number and value of each: two phases give
        // "2#1;x#2;y#". A project without phases gives "0#", which differs from the empty text
        // returned for an unknown column or a failed read.
        return QString::number(linhas.size()) + u'#' + linhas.join(QString());
    } catch (const ErroBanco& e) {
        // A database error is only logged here; the caller sees the same empty text as for an
        // unknown column.
        qCInfo(LogEstimativa).noquote() << "phase list not read:" << e.mensagemComCausa();
        return {};
    }
}

// Takes names separated by ";" and returns the values in the same order, each followed by ";". One
// unknown name makes the whole answer empty, so that values never shift against the names asked
// for.
QString ColunasDaFase(TfdmApf& dm, int fase, const QString& colunas)
{
    const Tabela* tabela = TabelaCatalogo(QStringLiteral("FASE"));
    QStringList nomes;
    for (const QString& nome : colunas.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const Coluna* c = tabela->coluna(nome.trimmed());
        if (!c)
            return {};
        nomes << c->nome;
    }
    // Without this, a text of separators alone would lead to a SELECT with no columns.
    if (nomes.isEmpty())
        return {};
    try {
        auto q = dm.AbrirConsulta(QStringLiteral("SELECT %1 FROM FASE WHERE NU_FASE = ?").arg(nomes.join(u", ")),
                                  {fase});
        if (!q->next())
            return {};
        QString saida;
        for (int i = 0; i < nomes.size(); ++i)
            saida += TextoRegional(q->value(i), nomes.at(i)) + u';';
        return saida;
    } catch (const ErroBanco& e) {
        qCInfo(LogEstimativa).noquote() << "phase row not read:" << e.mensagemComCausa();
        return {};
    }
}

QString DescricaoFase(TfdmApf& dm, int fase)
{
    const QString colunas = ColunasDaFase(dm, fase, QStringLiteral("DESCRICAO"));
    // Removes just the closing separator, so a description that itself contains ";" comes back
    // whole.
    return colunas.isEmpty() ? QString() : colunas.chopped(1);
}

// Returns the message for the user, or an empty text when the value can be accepted. Readability
// is tested first, because the limit below needs the number.
QString ProblemaValorCustoItem(const QString& campo, const QString& texto)
{
    if (!NumeroEstritoLegivel(texto))
        return MensagemNumeroInvalido(campo, texto.trimmed());
    // The limit applies to both signs, and a value equal to it is still accepted.
    if (std::abs(LerNumeroEstrito(texto)) > MaiorValorCusto)
        return QStringLiteral("O valor \"%1\" do campo \"%2\" passa do maior valor aceito, %3.")
            .arg(texto.trimmed(), campo, FormatarExibicao(QStringLiteral("%0.2n"), MaiorValorCusto).trimmed());
    return {};
}

// Both ends are included: 1 and 100 pass, 0.5 does not.
bool PercentualValido(double percentual) { return percentual >= 1 && percentual <= 100; }

QList<LinhaFaseProjeto> LerFasesProjeto(TfdmApf& dm, const QString& aplicativo, const QString& projeto,
                                        std::optional<std::pair<int, int>> faixa)
{
    // The LEFT JOIN keeps a project phase whose number has no row in FASE; its description is then
    // empty.
    QString sql = QStringLiteral("SELECT P.NU_FASE, F.DESCRICAO, P.PERCENTUAL, P.DT_INICIO, P.DT_FIM, P.DT_INI_EFETIVA, "
                                 "P.DT_FIM_EFETIVA FROM FASE_PRJ P LEFT JOIN FASE F ON F.NU_FASE = P.NU_FASE WHERE "
                                 "P.CO_APLICATIVO = ? AND P.CO_PROJETO = ?");
    QVariantList valores{aplicativo, projeto};
    if (faixa) {
        sql += QStringLiteral(" AND P.NU_FASE BETWEEN ? AND ?");
        // Appended in the order of the placeholders, after application and project.
        valores << faixa->first << faixa->second;
    }
    auto q = dm.AbrirConsulta(sql + QStringLiteral(" ORDER BY P.NU_FASE"), valores);
    QList<LinhaFaseProjeto> linhas;
    while (q->next())
        linhas << LinhaFaseProjeto{FaseProjeto{q->value(0).toInt(), q->value(2).toDouble(), LerDataColuna(q->value(3)),
                                               LerDataColuna(q->value(4)), LerDataColuna(q->value(5)),
                                               LerDataColuna(q->value(6))},
                                   q->value(1).toString()};
    return linhas;
}

// Stores the percentage rounded to two decimals and checks no limits; PercentualValido is a
// separate test for the caller.
void IncluirFaseProjeto(TfdmApf& dm, const QString& aplicativo, const QString& projeto, const FaseProjeto& f)
{
    dm.ExecutarComando(QStringLiteral("INSERT INTO FASE_PRJ (CO_APLICATIVO, CO_PROJETO, NU_FASE, PERCENTUAL, "
                                      "DT_INICIO, DT_FIM, DT_INI_EFETIVA, DT_FIM_EFETIVA) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                       {aplicativo, projeto, f.fase, Arredondar(f.percentual, 2), dataOuNulo(f.inicio),
                        dataOuNulo(f.fim), dataOuNulo(f.inicioEfetivo), dataOuNulo(f.fimEfetivo)});
}

// Writes the percentage and all four dates, so the caller passes the complete phase: a date left
// empty in it erases the stored one. The phase number is the key and cannot be changed this way.
void AlterarFaseProjeto(TfdmApf& dm, const QString& aplicativo, const QString& projeto, const FaseProjeto& f)
{
    dm.ExecutarComando(QStringLiteral("UPDATE FASE_PRJ SET PERCENTUAL = ?, DT_INICIO = ?, DT_FIM = ?, "
                                      "DT_INI_EFETIVA = ?, DT_FIM_EFETIVA = ? WHERE CO_APLICATIVO = ? AND "
                                      "CO_PROJETO = ? AND NU_FASE = ?"),
                       {Arredondar(f.percentual, 2), dataOuNulo(f.inicio), dataOuNulo(f.fim),
                        dataOuNulo(f.inicioEfetivo), dataOuNulo(f.fimEfetivo), aplicativo, projeto, f.fase});
}

void ExcluirFaseProjeto(TfdmApf& dm, const QString& aplicativo, const QString& projeto, int fase)
{
    dm.ExecutarComando(
        QStringLiteral("DELETE FROM FASE_PRJ WHERE CO_APLICATIVO = ? AND CO_PROJETO = ? AND NU_FASE = ?"),
        {aplicativo, projeto, fase});
}

QList<LinhaCusto> LerItensCusto(TfdmApf& dm, const QString& aplicativo, const QString& projeto, const QString& faixa,
                                int fase)
{
    const auto [primeira, ultima] = limites(faixa);
    QString sql = QStringLiteral("SELECT C.NU_FASE, C.ITEM, C.DESCRICAO, C.VALOR, C.VALOR_EFETIVO, F.DESCRICAO FROM CUSTO C "
                                 "LEFT JOIN FASE F ON F.NU_FASE = C.NU_FASE WHERE C.CO_APLICATIVO = ? AND "
                                 "C.CO_PROJETO = ? AND C.NU_FASE BETWEEN ? AND ?");
    QVariantList valores{aplicativo, projeto, primeira, ultima};
    // Phase 0 means no further filter. Any other number applies on top of the range, so phase 6
    // with "1:5" finds nothing.
    if (fase != 0) {
        sql += QStringLiteral(" AND C.NU_FASE = ?");
        valores << fase;
    }
    auto q = dm.AbrirConsulta(sql + QStringLiteral(" ORDER BY C.NU_FASE, C.ITEM"), valores);
    QList<LinhaCusto> linhas;
    while (q->next())
        linhas << LinhaCusto{ItemCusto{q->value(0).toInt(), q->value(1).toInt(), q->value(2).toString(),
                                       q->value(3).toDouble(), q->value(4).toDouble()},
                             q->value(5).toString()};
    return linhas;
}

// Ignores the item number in c and returns the one assigned. Numbers run separately within each
// phase of the project.
int IncluirItemCusto(TfdmApf& dm, const QString& aplicativo, const QString& projeto, const ItemCusto& c)
{
    // Keeps the reading of the highest item and the insert together.
    Transacao t(dm);
    const int item = dm.ProximoCodigo(
        QStringLiteral("SELECT MAX(ITEM) FROM CUSTO WHERE CO_APLICATIVO = ? AND CO_PROJETO = ? AND NU_FASE = ?"),
        {aplicativo, projeto, c.fase});
    dm.ExecutarComando(QStringLiteral("INSERT INTO CUSTO (CO_APLICATIVO, CO_PROJETO, NU_FASE, ITEM, DESCRICAO, VALOR, "
                                      "VALOR_EFETIVO) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                       {aplicativo, projeto, c.fase, item, c.descricao, Arredondar(c.valor, 2),
                        Arredondar(c.valorEfetivo, 2)});
    t.confirmar();
    return item;
}

// Phase and item only locate the row; moving an item to another phase takes a delete and a new
// insert.
void AlterarItemCusto(TfdmApf& dm, const QString& aplicativo, const QString& projeto, const ItemCusto& c)
{
    dm.ExecutarComando(QStringLiteral("UPDATE CUSTO SET DESCRICAO = ?, VALOR = ?, VALOR_EFETIVO = ? WHERE "
                                      "CO_APLICATIVO = ? AND CO_PROJETO = ? AND NU_FASE = ? AND ITEM = ?"),
                       {c.descricao, Arredondar(c.valor, 2), Arredondar(c.valorEfetivo, 2), aplicativo, projeto,
                        c.fase, c.item});
}

// Also used by ApropriarCustos, with item 0, to remove an earlier split. It opens no transaction
// of its own and so takes part in the caller's.
void ExcluirItemCusto(TfdmApf& dm, const QString& aplicativo, const QString& projeto, int fase, int item)
{
    dm.ExecutarComando(QStringLiteral("DELETE FROM CUSTO WHERE CO_APLICATIVO = ? AND CO_PROJETO = ? AND NU_FASE = ? "
                                      "AND ITEM = ?"),
                       {aplicativo, projeto, fase, item});
}

// Uses the same range and phase conditions as LerItensCusto, so given the same arguments the
// totals match the list shown.
std::pair<double, double> TotaisCustos(TfdmApf& dm, const QString& aplicativo, const QString& projeto,
                                       const QString& faixa, int fase)
{
    const auto [primeira, ultima] = limites(faixa);
    QString sql = QStringLiteral("SELECT SUM(VALOR), SUM(VALOR_EFETIVO) FROM CUSTO WHERE CO_APLICATIVO = ? AND "
                                 "CO_PROJETO = ? AND NU_FASE BETWEEN ? AND ?");
    QVariantList valores{aplicativo, projeto, primeira, ultima};
    if (fase != 0) {
        sql += QStringLiteral(" AND NU_FASE = ?");
        valores << fase;
    }
    auto q = dm.AbrirConsulta(sql, valores);
    if (!q->next())
        return {0, 0};
    // SUM over no rows is NULL, which converts to 0.
    return {q->value(0).toDouble(), q->value(1).toDouble()};
}

std::optional<double> CustoFase::desvioPercentual() const
{
    // There is no percentage of a zero plan, and the division below would fail. With 200 planned,
    // a deviation of 50 gives 25.
    if (previsto == 0)
        return std::nullopt;
    return desvio() / previsto * 100;
}

QList<CustoFase> CustosPorFase(TfdmApf& dm, const QString& aplicativo, const QString& projeto,
                               std::optional<int> fase)
{
    // The description is not in the GROUP BY, so it needs an aggregate; MAX simply picks it. The
    // sums include item 0, the share written by ApropriarCustos.
    QString sql = QStringLiteral("SELECT C.NU_FASE, MAX(F.DESCRICAO), SUM(C.VALOR), SUM(C.VALOR_EFETIVO) FROM CUSTO C "
                                 "LEFT JOIN FASE F ON F.NU_FASE = C.NU_FASE "
                                 "WHERE C.CO_APLICATIVO = ? AND C.CO_PROJETO = ?");
    QVariantList valores{aplicativo, projeto};
    if (fase) {
        sql += QStringLiteral(" AND C.NU_FASE = ?");
        valores << *fase;
    }
    auto q = dm.AbrirConsulta(sql + QStringLiteral(" GROUP BY C.NU_FASE ORDER BY C.NU_FASE"), valores);
    QList<CustoFase> lista;
    while (q->next())
        lista.append({q->value(0).toInt(), q->value(1).toString(), q->value(2).toDouble(), q->value(3).toDouble()});
    return lista;
}

// Splits base over the project's phases in the range by their percentages, replacing an earlier
// split. Returns the number of phases written, 0 when the range holds none, or -1 when the range
// or the phases cannot be read.
int ApropriarCustos(TfdmApf& dm, const QString& aplicativo, const QString& projeto, double base,
                    const QString& faixa)
{
    if (!FaixaFases(faixa))
        return -1; // never the widest range in place of one that cannot be read
    const auto [primeira, ultima] = limites(faixa);
    struct Parte {
        int fase;
        QString descricao;
        double percentual;
    };
    // The phases are read completely before anything is written, so a failed read returns with the
    // stored costs untouched.
    QList<Parte> partes;
    try {
        auto q = dm.AbrirConsulta(QStringLiteral("SELECT P.NU_FASE, F.DESCRICAO, P.PERCENTUAL FROM FASE_PRJ P LEFT JOIN "
                                                 "FASE F ON F.NU_FASE = P.NU_FASE WHERE P.CO_APLICATIVO = ? AND "
                                                 "P.CO_PROJETO = ? AND P.NU_FASE BETWEEN ? AND ? ORDER BY P.NU_FASE"),
                                  {aplicativo, projeto, primeira, ultima});
        while (q->next())
            partes << Parte{q->value(0).toInt(), q->value(1).toString(), q->value(2).toDouble()};
    } catch (const ErroBanco& e) {
        qCInfo(LogEstimativa).noquote() << "phases not read:" << e.mensagemComCausa();
        return -1;
    }
    // Old shares go and new ones come in one transaction; otherwise a failure midway would leave
    // some phases without their share.
    Transacao t(dm);
    // Only item 0 of the phases in the range is removed. Items entered one by one, and shares of
    // phases outside the range, stay.
    for (const Parte& p : partes)
        ExcluirItemCusto(dm, aplicativo, projeto, p.fase, 0);
    double dado = 0;
    for (int i = 0; i < partes.size(); ++i) {
        const Parte& p = partes.at(i);
        const bool ultimaParte = i == partes.size() - 1;
        // The last phase takes what is left, so the parts add up to the rounded base. With 1000
        // and the standard phases 1 to 5, the first four get 50, 150, 300 and 300, and the fifth
        // gets 200 rather than its 15 %, because phase 6 is out of the range.
        const double valor = ultimaParte ? Arredondar(base - dado, 2) : Arredondar(base * p.percentual / 100, 2);
        dado += valor;
        // The actual value starts again at 0, so one recorded on an earlier item 0 is lost when
        // the split is repeated.
        dm.ExecutarComando(QStringLiteral("INSERT INTO CUSTO (CO_APLICATIVO, CO_PROJETO, NU_FASE, ITEM, DESCRICAO, "
                                          "VALOR, VALOR_EFETIVO) VALUES (?, ?, ?, 0, ?, ?, 0)"),
                           {aplicativo, projeto, p.fase, p.descricao.left(40), valor});
    }
    t.confirmar();
    return int(partes.size());
}

QString ValorParametro(TfdmApf& dm, int parametro, const QString& coluna)
{
    // Same lookup as in PercentuaisDasFases: the name is placed in the SQL text, so it has to be
    // one the catalogue knows.
    const Coluna* c = TabelaCatalogo(QStringLiteral("PARMS_N"))->coluna(coluna);
    if (!c)
        return {};
    QString valor;
    dm.ConsultarValor(QStringLiteral("SELECT %1 FROM PARMS_N WHERE ID_PARAMETRO = ?").arg(c->nome), valor, {parametro});
    return valor;
}

void EliminarItensParametro(TfdmApf& dm, int parametro)
{
    dm.ExecutarComando(QStringLiteral("DELETE FROM ITENS_N WHERE ID_PARAMETRO = ?"), {parametro});
}

// Removes the parameter's items before the parameter itself, so no item is left pointing to a
// missing row; the transaction makes both deletions count together.
void EliminarParametro(TfdmApf& dm, int parametro)
{
    Transacao t(dm);
    EliminarItensParametro(dm, parametro);
    dm.ExecutarComando(QStringLiteral("DELETE FROM PARMS_N WHERE ID_PARAMETRO = ?"), {parametro});
    t.confirmar();
}
