/*
 * Takes a project's actuals from typed text to a database row and back. LerTextosRealizado turns
 * texts into numbers, ProblemaRealizado looks up the project and environment, and GravarRealizado
 * stores the result. The last one checks nothing itself, so the other two belong before it. Bad
 * input comes back as a message text, with empty meaning success.
 */
#include "Realizado.h"

#include "EstimativasSalvas.h"

#include "ModuloDados.h"
#include "Utilitarios.h"

#include <QSqlQuery>
#include <QVariant>
#include <cmath>

namespace {

// The order is a contract: GravarRealizado binds its values in it and deConsulta reads by
// position, so a column added or moved here must change in both.
const QString Colunas =
    QStringLiteral("CO_APLICATIVO, CO_PROJETO, CO_AMBIENTE, NU_HORAS, NU_MESES, NU_DIAS_MES, QT_EQUIPE, DT_FIM");

// A number where only a number may stand; the message names the field.
bool numero(const QString& campo, const QString& texto, double& valor, QString& problema)
{
    if (!NumeroEstritoLegivel(texto)) {
        problema = QStringLiteral("O valor de \"%1\" não é um número: \"%2\".").arg(campo, texto.trimmed());
        return false;
    }
    valor = LerNumeroEstrito(texto);
    return true;
}

bool inteiro(const QString& campo, const QString& texto, int& valor, QString& problema)
{
    double v = 0;
    if (!numero(campo, texto, v, problema))
        return false;
    // The size limit keeps the conversion below inside the range of a 32-bit int, which ends at
    // 2147483647. A value such as 2.5 differs from its floor, 2, and is refused.
    if (v != std::floor(v) || std::fabs(v) > 1e9) {
        problema = QStringLiteral("O valor de \"%1\" deve ser um número inteiro: \"%2\".").arg(campo, texto.trimmed());
        return false;
    }
    valor = int(v);
    return true;
}

// The query must already stand on a row. A null team reads as 0 and a null date as an invalid
// QDate, the two marks of "not given".
Realizado deConsulta(const QSqlQuery& q)
{
    Realizado r;
    r.aplicativo = q.value(0).toString();
    r.projeto = q.value(1).toString();
    r.ambiente = q.value(2).toInt();
    r.horas = q.value(3).toDouble();
    r.meses = q.value(4).toDouble();
    r.diasMes = q.value(5).toDouble();
    r.equipe = q.value(6).toInt();
    r.fim = q.value(7).toDate();
    return r;
}

} // namespace

// Stops at the first field that fails, with the earlier ones already written into `r`; use `r`
// only when the returned text is empty.
QString LerTextosRealizado(const TextosRealizado& t, Realizado& r)
{
    QString problema;
    if (t.ambiente.trimmed().isEmpty())
        return QStringLiteral("Informe o ambiente em que o projeto foi desenvolvido.");
    if (!inteiro(QStringLiteral("Ambiente"), t.ambiente, r.ambiente, problema))
        return problema;
    if (!numero(QStringLiteral("Horas realizadas"), t.horas, r.horas, problema))
        return problema;
    if (r.horas <= 0)
        return QStringLiteral("As horas realizadas devem ser maiores que zero.");
    if (!numero(QStringLiteral("Meses realizados"), t.meses, r.meses, problema))
        return problema;
    if (r.meses <= 0)
        return QStringLiteral("Os meses realizados devem ser maiores que zero.");
    // A cleared field counts as 19, the value the structure itself starts with.
    const QString dias = t.diasMes.trimmed().isEmpty() ? QStringLiteral("19") : t.diasMes;
    if (!numero(QStringLiteral("Dias por mês"), dias, r.diasMes, problema))
        return problema;
    if (r.diasMes < 1 || r.diasMes > 30)
        return QStringLiteral("A quantidade deve estar entre 1 e 30.");
    // Reset first, so that an `r` used before does not keep its old team when the field is blank;
    // the end date below gets the same treatment.
    r.equipe = 0;
    if (!t.equipe.trimmed().isEmpty()) {
        if (!inteiro(QStringLiteral("Equipe máxima"), t.equipe, r.equipe, problema))
            return problema;
        if (r.equipe < 0)
            return QStringLiteral("A equipe máxima não pode ser negativa.");
    }
    r.fim = QDate();
    if (const QString fim = t.fim.trimmed(); !fim.isEmpty()) {
        // The Brazilian form is tried first and the ISO form, such as "2024-03-31", only when that
        // gives no valid date.
        r.fim = LerData(fim);
        if (!r.fim.isValid())
            r.fim = QDate::fromString(fim, Qt::ISODate);
        if (!r.fim.isValid())
            return QStringLiteral("Data de término inválida: \"%1\" (use dd/mm/aaaa).").arg(fim);
    }
    return {};
}

QString ProblemaRealizado(TfdmApf& dm, const Realizado& r)
{
    QString achado;
    // The key itself is selected, so an empty answer means there is no such row.
    dm.ConsultarValor(QStringLiteral("SELECT CO_PROJETO FROM PROJETO WHERE CO_APLICATIVO = ? AND CO_PROJETO = ?"),
                      achado, {r.aplicativo, r.projeto});
    if (achado.isEmpty())
        return QStringLiteral("Projeto não registrado: %1/%2").arg(r.aplicativo, r.projeto);
    // Cleared so that the project code found above cannot pass for a found environment.
    achado.clear();
    dm.ConsultarValor(QStringLiteral("SELECT CO_AMBIENTE FROM AMBIENTE WHERE CO_AMBIENTE = ?"), achado, {r.ambiente});
    if (achado.isEmpty())
        return QStringLiteral("Ambiente não registrado: %1").arg(r.ambiente);
    return {};
}

void GravarRealizado(TfdmApf& dm, const Realizado& r)
{
    // The delete and the insert stand or fall together: the confirmation is reached only when
    // neither has thrown. For a project without actuals the delete simply matches no row.
    Transacao t(dm);
    dm.ExecutarComando(QStringLiteral("DELETE FROM REALIZADO WHERE CO_APLICATIVO = ? AND CO_PROJETO = ?"),
                       {r.aplicativo, r.projeto});
    // A team of 0 and an invalid date are stored as null, which deConsulta turns back into the
    // same two values.
    dm.ExecutarComando(QStringLiteral("INSERT INTO REALIZADO (%1) VALUES (?, ?, ?, ?, ?, ?, ?, ?)").arg(Colunas),
                       {r.aplicativo, r.projeto, r.ambiente, r.horas, r.meses, r.diasMes,
                        r.equipe > 0 ? QVariant(r.equipe) : QVariant(), r.fim.isValid() ? QVariant(r.fim) : QVariant()});
    t.confirmar();
}

std::optional<Realizado> LerRealizado(TfdmApf& dm, const QString& aplicativo, const QString& projeto)
{
    auto q = dm.AbrirConsulta(
        QStringLiteral("SELECT %1 FROM REALIZADO WHERE CO_APLICATIVO = ? AND CO_PROJETO = ?").arg(Colunas),
        {aplicativo, projeto});
    if (!q->next())
        return std::nullopt;
    return deConsulta(*q);
}

QList<Realizado> RealizadosDoAmbiente(TfdmApf& dm, int ambiente)
{
    auto q = dm.AbrirConsulta(
        QStringLiteral("SELECT %1 FROM REALIZADO WHERE CO_AMBIENTE = ? ORDER BY CO_APLICATIVO, CO_PROJETO").arg(Colunas),
        {ambiente});
    QList<Realizado> lista;
    while (q->next())
        lista << deConsulta(*q);
    return lista;
}

std::optional<int> AmbientePadraoRealizado(TfdmApf& dm, const QString& aplicativo, const QString& projeto)
{
    const std::optional<ResumoEstimativaSalva> ultima = UltimaEstimativaSalva(dm, aplicativo, projeto);
    // An environment code of 0 or less counts as none chosen, so the caller gets no default rather
    // than an unusable code.
    if (!ultima || ultima->ambiente <= 0)
        return std::nullopt;
    return ultima->ambiente;
}
