/*
 * Fits an environment's hours per function point, effort coefficient and schedule coefficient to
 * what its own projects really took, and stores the result on request. CalibrarAmbiente gathers
 * the usable projects from the database and hands them to CalibrarProjetos, which works in memory
 * and also measures the accuracy before and after. AplicarCalibracao takes that result and writes
 * it to the environment, the calibration table, the project histories and the settings file as one
 * unit. LerCalibracaoAplicada later reads the stored row back, so that AvisoForaDaCalibracao can
 * tell when a new estimate lies outside the sizes the fit was based on.
 */
#include "Calibracao.h"

#include "DadosEstimativa.h"
#include "Historico.h"
#include "Ini.h"
#include "ModeloCusto.h"
#include "ModuloDados.h"
#include "ParametrosSalvos.h"
#include "Projetos.h"
#include "Realizado.h"
#include "RegrasContagem.h"
#include "Utilitarios.h"

#include <QDate>
#include <QJsonObject>
#include <QSqlQuery>
#include <QVariant>
#include <algorithm>
#include <cmath>
#include <functional>

// Starts from the standard coefficient and factors; CalibrarAmbiente replaces only the current
// hours and the lines per point, so a caller with saved coefficients or factors must set them
// before calling it.
ParametrosCalibracao::ParametrosCalibracao() : coeficienteAtual(CoeficienteEsforcoPadrao), fatores(FatoresPadrao()) {}

namespace {

// exp(mean(v)) over the indices other than `fora` (-1: all of them).
double mediaGeometricaLog(const QList<double>& logs, qsizetype fora = -1)
{
    // Averaging logarithms gives a geometric mean, so a project at double the rate and one at half
    // of it cancel out: the logs of 8 and 18 give 12, not 13.
    double soma = 0;
    int n = 0;
    for (qsizetype i = 0; i < logs.size(); ++i)
        if (i != fora) {
            soma += logs.at(i);
            ++n;
        }
    // With no value left, for example a single project that is itself excluded, the result is 0
    // instead of a division by zero.
    return n == 0 ? 0 : std::exp(soma / n);
}

// The accuracy of a rule whose estimate of project i is `estimar(valor, i)` hours: before with the current value,
// after with the fitted one, and each project estimated with the value fitted on the others.
AcuraciaEsforco acuracia(const QList<ProjetoCalibracao>& ps, const QList<double>& logs, double atual,
                         const std::function<double(double, const ProjetoCalibracao&)>& estimar)
{
    // `logs` must run parallel to `ps`, one entry per project in the same order, because the index
    // excluded from the fit is also the project being estimated.
    AcuraciaEsforco a;
    QList<double> reais, validacao;
    const double ajustado = mediaGeometricaLog(logs);
    for (qsizetype i = 0; i < ps.size(); ++i) {
        reais << ps.at(i).horas;
        a.estimadasAntes << estimar(atual, ps.at(i));
        a.estimadasDepois << estimar(ajustado, ps.at(i));
        // Leaves project i out of the fit that estimates it, so this error shows how the rule does
        // on a project it has not seen; the "after" figures use a fit that includes it.
        validacao << estimar(mediaGeometricaLog(logs, i), ps.at(i));
    }
    a.mmreAntes = Mmre(a.estimadasAntes, reais);
    a.mmreDepois = Mmre(a.estimadasDepois, reais);
    a.pred25Antes = Pred25(a.estimadasAntes, reais);
    a.pred25Depois = Pred25(a.estimadasDepois, reais);
    a.mmreValidacaoCruzada = Mmre(validacao, reais);
    return a;
}

} // namespace

// Mean relative error against the real values. Estimates of 80 and 150 for two projects of 100
// give (0.2 + 0.5) / 2 = 0.35. The lists are paired by index, and the real values must not be
// zero.
double Mmre(const QList<double>& estimadas, const QList<double>& reais)
{
    if (reais.isEmpty())
        return 0;
    double soma = 0;
    for (qsizetype i = 0; i < reais.size(); ++i)
        soma += std::fabs(estimadas.at(i) - reais.at(i)) / reais.at(i);
    return soma / double(reais.size());
}

// Share of estimates within 25% of the real value, the limit included: 80 and 150 against 100 and
// 100 give 0.5, and 125 would still count as inside.
double Pred25(const QList<double>& estimadas, const QList<double>& reais)
{
    if (reais.isEmpty())
        return 0;
    int dentro = 0;
    for (qsizetype i = 0; i < reais.size(); ++i)
        if (std::fabs(estimadas.at(i) - reais.at(i)) / reais.at(i) <= 0.25)
            ++dentro;
    return double(dentro) / double(reais.size());
}

// Each rule has the form "result = coefficient x known part", so it is solved for the coefficient
// per project and the logarithms are averaged. Hours, months, sizes and reducers must therefore be
// positive, which CalibrarAmbiente ensures by its filters.
ResultadoCalibracao CalibrarProjetos(const QList<ProjetoCalibracao>& projetos, const ParametrosCalibracao& p)
{
    ResultadoCalibracao r;
    r.projetos = projetos;
    if (projetos.size() < MinimoProjetosCalibracao) {
        r.mensagem = QStringLiteral("A calibração precisa de pelo menos %1 projetos deste ambiente com realizado e "
                                    "contagem; há %2. Nada foi alterado.")
                         .arg(MinimoProjetosCalibracao)
                         .arg(projetos.size());
        return r;
    }
    r.expoenteEsforco = ExpoenteEsforco(p.fatores);
    r.multiplicadores = ProdutoMultiplicadores(p.fatores);
    r.expoentePrazo = ExpoentePrazo(p.fatores);
    QList<double> logTaxa, logLinhas, logPrazo;
    // Both limits start at the first project, which needs a non-empty list; the minimum check
    // above has to stay ahead of this.
    r.tamanhoMinimo = r.tamanhoMaximo = projetos.first().tamanho;
    for (const ProjetoCalibracao& x : projetos) {
        // Hours per point with the reducer undone: 800 hours for 50 points with a reducer of 0.5
        // give 800 x 0.5 / 50 = 8. The estimate below inverts it: 8 x 50 / 0.5 = 800.
        logTaxa << std::log(x.horas * x.redutor / x.tamanho);
        // Months = coefficient x person-months ^ exponent, solved for the logarithm of the
        // coefficient.
        logPrazo << std::log(x.meses) - r.expoentePrazo * std::log(x.pessoasMes());
        if (p.linhas != 0)
            logLinhas << std::log(x.pessoasMes())
                             - r.expoenteEsforco * std::log(x.naoAjustado * p.linhas / 1000 / x.redutor)
                             - std::log(r.multiplicadores);
        r.tamanhoMinimo = std::min(r.tamanhoMinimo, x.tamanho);
        r.tamanhoMaximo = std::max(r.tamanhoMaximo, x.tamanho);
    }
    r.horasPorPonto = mediaGeometricaLog(logTaxa);
    r.coeficientePrazo = mediaGeometricaLog(logPrazo);
    r.taxa = acuracia(projetos, logTaxa, p.horasAtuais,
                      [](double h, const ProjetoCalibracao& x) { return h * x.tamanho / x.redutor; });
    // Without a lines-per-point figure there is no size in lines to fit, so the effort coefficient
    // and its accuracy keep their initial values and readers must check this flag first.
    r.regraLinhas = p.linhas != 0;
    if (r.regraLinhas) {
        r.coeficienteEsforco = mediaGeometricaLog(logLinhas);
        const double e = r.expoenteEsforco, m = r.multiplicadores, l = p.linhas;
        r.linhas = acuracia(projetos, logLinhas, p.coeficienteAtual, [e, m, l](double a, const ProjetoCalibracao& x) {
            // The size is in thousands of lines: 200 unadjusted points at 50 lines with a reducer
            // of 1 give 10. The last two factors turn person-months into hours at 8 a day, so 20
            // days make 160 hours per month.
            return a * std::pow(x.naoAjustado * l / 1000 / x.redutor, e) * m * x.diasMes * 8;
        });
    }
    return r;
}

// `p` is taken by value because the environment's own hours and lines overwrite the caller's. An
// unknown environment is reported through the message and, when the pointer is given, through the
// flag.
ResultadoCalibracao CalibrarAmbiente(TfdmApf& dm, int ambiente, bool comFator, ParametrosCalibracao p,
                                     bool* ambienteDesconhecido)
{
    const std::optional<AmbienteEscolhido> a = LerAmbiente(dm, ambiente);
    if (ambienteDesconhecido)
        *ambienteDesconhecido = !a.has_value();
    if (!a) {
        ResultadoCalibracao r;
        r.mensagem = QStringLiteral("Ambiente não registrado: %1").arg(ambiente);
        return r;
    }
    p.horasAtuais = a->esforco;
    p.linhas = a->linhas;
    QList<ProjetoCalibracao> projetos;
    {
        Transacao somenteLeitura(dm); // never confirmed: the refreshed totals are rolled back
        for (const Realizado& real : RealizadosDoAmbiente(dm, ambiente)) {
            Projeto prj;
            // Figures of zero or less would break the logarithms, so these projects are dropped
            // before the project itself is read.
            if (real.horas <= 0 || real.meses <= 0 || real.diasMes <= 0
                || !LerProjeto(dm, real.aplicativo, real.projeto, prj))
                continue;
            ProjetoCalibracao x;
            x.aplicativo = real.aplicativo;
            x.projeto = real.projeto;
            x.melhoria = prj.categoria == Codigos::Melhoria;
            const TamanhoProjeto t =
                CalcularTamanho(dm, x.aplicativo, x.projeto, x.melhoria, ModoTamanho::Detalhada, comFator);
            if (t.usado <= 0 || t.naoAjustado <= 0)
                continue; // no count
            x.tamanho = t.usado;
            x.naoAjustado = t.naoAjustado;
            // Only improvement projects carry a reducer; the others use 1, which leaves the
            // formulas unchanged. A suggestion that reads as zero or less also falls back to 1,
            // since the reducer is a divisor.
            x.redutor = x.melhoria ? LerNumeroTolerante(SugestaoRedutor(dm, x.aplicativo, x.projeto)) : 1.0;
            if (x.redutor <= 0)
                x.redutor = 1;
            x.horas = real.horas;
            x.meses = real.meses;
            x.diasMes = real.diasMes;
            x.equipe = real.equipe;
            projetos << x;
        }
    }
    return CalibrarProjetos(projetos, p);
}

// Returns an empty text on success and a message when nothing was applied; database failures leave
// as exceptions. The settings file cannot join the transaction, so it is written after the
// statements and just before the commit, and its old values are restored if either step fails.
QString AplicarCalibracao(TfdmApf& dm, const QString& arquivoIni, int ambiente, const ResultadoCalibracao& r,
                          const Pessoa& quem)
{
    if (!r.valido())
        return r.mensagem;
    // Rounded once, so that the environment row, the calibration row and the history hold the same
    // number.
    const double h = Arredondar(r.horasPorPonto, 4);
    const QString secao = QStringLiteral("CurrentParameters");
    // The saved coefficients as they were, put back when the database part does not go through.
    QList<std::pair<QString, QString>> novos{{QStringLiteral("N"), FormatarNumero(r.coeficientePrazo, 4)}};
    if (r.regraLinhas)
        novos.append({QStringLiteral("A"), FormatarNumero(r.coeficienteEsforco, 4)});
    QList<std::pair<QString, QString>> antigos;
    // Read before anything is written, since these values serve both as the history's "before" and
    // as the way back.
    for (const auto& [chave, valor] : novos)
        antigos.append({chave, LerIni(arquivoIni, secao, chave)});
    const auto restaurar = [&] {
        for (const auto& [chave, valor] : antigos)
            GravarIni(arquivoIni, secao, chave, valor);
    };
    {
        Transacao t(dm);
        // The history of every project the calibration was fitted on tells what the environment had and got.
        Alteracao alteracao;
        alteracao.tabela = QStringLiteral("AMBIENTE");
        alteracao.item = QString::number(ambiente);
        alteracao.operacao = OperacoesHistorico::Calibracao;
        {
            // The inner scope frees this query before the updates run.
            auto q = dm.AbrirConsulta(QStringLiteral("SELECT ESFORCO, PRODUTIVIDADE FROM AMBIENTE WHERE CO_AMBIENTE = ?"),
                                      {ambiente});
            if (q->next())
                alteracao.antes = QJsonObject{{QStringLiteral("ESFORCO"), q->value(0).toDouble()},
                                              {QStringLiteral("PRODUTIVIDADE"), q->value(1).toDouble()}};
        }
        for (const auto& [chave, valor] : antigos)
            alteracao.antes.insert(chave, valor);
        // Productivity is derived from the rounded hours by the same expression as in the UPDATE
        // below, so the history matches the row.
        alteracao.depois = QJsonObject{{QStringLiteral("ESFORCO"), h},
                                       {QStringLiteral("PRODUTIVIDADE"),
                                        LerNumeroTolerante(ProdutividadeAmbiente(FormatarNumero(h, 4)))}};
        for (const auto& [chave, valor] : novos)
            alteracao.depois.insert(chave, valor);
        QList<Alteracao> alteracoes;
        // One history entry per fitted project, with the same before and after values and only the
        // project's identity differing.
        for (const ProjetoCalibracao& p : r.projetos) {
            Alteracao a = alteracao;
            a.aplicativo = p.aplicativo;
            a.projeto = p.projeto;
            alteracoes << a;
        }
        dm.ExecutarComando(QStringLiteral("UPDATE AMBIENTE SET ESFORCO = ?, PRODUTIVIDADE = ? WHERE CO_AMBIENTE = ?"),
                           {h, LerNumeroTolerante(ProdutividadeAmbiente(FormatarNumero(h, 4))), ambiente});
        // Delete and insert together leave a single row for the environment, the latest
        // calibration.
        dm.ExecutarComando(QStringLiteral("DELETE FROM CALIBRACAO WHERE CO_AMBIENTE = ?"), {ambiente});
        // The effort coefficient is stored as null when the lines rule was not fitted, which keeps
        // it apart from a fitted value.
        dm.ExecutarComando(QStringLiteral("INSERT INTO CALIBRACAO (CO_AMBIENTE, DT_CALIBRACAO, QT_PROJETOS, "
                                          "NU_HORAS_PONTO, NU_COEF_ESFORCO, NU_COEF_PRAZO, NU_TAMANHO_MIN, "
                                          "NU_TAMANHO_MAX) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                           {ambiente, QDate::currentDate(), int(r.projetos.size()), h,
                            r.regraLinhas ? QVariant(Arredondar(r.coeficienteEsforco, 4)) : QVariant(),
                            Arredondar(r.coeficientePrazo, 4), r.tamanhoMinimo, r.tamanhoMaximo});
        RegistrarAlteracoes(dm, quem, alteracoes);
        for (const auto& [chave, valor] : novos)
            if (!GravarIni(arquivoIni, secao, chave, valor)) {
                // Returning here leaves the transaction unconfirmed, so its destructor rolls the
                // database back while the file gets its old values again.
                restaurar();
                return QStringLiteral("Não foi possível gravar os coeficientes no arquivo de configuração %1. "
                                      "Nada foi alterado.")
                    .arg(arquivoIni);
            }
        try {
            // By now the file already holds the new coefficients, so a failed commit must undo
            // them before the error goes on to the caller.
            t.confirmar();
        } catch (...) {
            restaurar();
            throw;
        }
    }
    return {};
}

std::optional<CalibracaoAplicada> LerCalibracaoAplicada(TfdmApf& dm, int ambiente)
{
    auto q = dm.AbrirConsulta(QStringLiteral("SELECT QT_PROJETOS, NU_HORAS_PONTO, NU_COEF_ESFORCO, NU_COEF_PRAZO, "
                                             "NU_TAMANHO_MIN, NU_TAMANHO_MAX FROM CALIBRACAO WHERE CO_AMBIENTE = ?"),
                              {ambiente});
    if (!q->next())
        return std::nullopt;
    CalibracaoAplicada c;
    c.ambiente = ambiente;
    c.projetos = q->value(0).toInt();
    c.horasPorPonto = q->value(1).toDouble();
    // A null coefficient reads as 0 here, meaning that the lines rule was not part of that
    // calibration.
    c.coeficienteEsforco = q->value(2).toDouble();
    c.coeficientePrazo = q->value(3).toDouble();
    c.tamanhoMinimo = q->value(4).toDouble();
    c.tamanhoMaximo = q->value(5).toDouble();
    return c;
}

QString AvisoForaDaCalibracao(const std::optional<CalibracaoAplicada>& c, double tamanho)
{
    // Both limits belong to the range: after a calibration on 100 to 400 points, 400 gives no
    // warning and 450 does. An environment without a calibration gives none either.
    if (!c || (tamanho >= c->tamanhoMinimo && tamanho <= c->tamanhoMaximo))
        return {};
    return QStringLiteral("O ambiente foi calibrado com projetos de %1 a %2 pontos de função; esta estimativa, com "
                          "%3, fica fora dessa faixa e pode ser menos precisa.")
        .arg(FormatarNumero(c->tamanhoMinimo, 2), FormatarNumero(c->tamanhoMaximo, 2), FormatarNumero(tamanho, 2));
}
