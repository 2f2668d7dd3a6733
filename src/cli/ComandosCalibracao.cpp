// actuals and calibrate: what finished projects really took, and the calibration of an environment from them.
#include "ComandosCli.h"
#include "ComandosContagem.h"
#include "Calibracao.h"
#include "Global.h"
#include "ModeloCusto.h"
#include "ModuloDados.h"
#include "ParametrosSalvos.h"
#include "Realizado.h"
#include "Utilitarios.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QTextStream>

namespace {

constexpr int Feito = 0, Parou = 1, UsoErrado = 2;

// Reads "--option VALUE" pairs and flags; false with the message when an option is unknown or misses its value.
bool lerOpcoes(QStringList argumentos, const QStringList& comValor, const QStringList& sinais, QString& pasta,
               QStringList& posicionais, QList<QPair<QString, QString>>& valores, QStringList& ligados,
               QString& problema)
{
    if (!ExtrairPastaInicial(argumentos, pasta)) {
        problema = QStringLiteral("Falta o valor de --home.");
        return false;
    }
    for (int i = 0; i < argumentos.size(); ++i) {
        const QString a = argumentos.at(i);
        if (!a.startsWith(QLatin1String("--"))) {
            posicionais << a;
        } else if (sinais.contains(a)) {
            ligados << a;
        } else if (comValor.contains(a)) {
            if (i + 1 >= argumentos.size() || argumentos.at(i + 1).startsWith(QLatin1String("--"))) {
                problema = QStringLiteral("Falta o valor de %1.").arg(a);
                return false;
            }
            valores.append({a, argumentos.at(++i)});
        } else {
            problema = QStringLiteral("Opção desconhecida: %1").arg(a);
            return false;
        }
    }
    return true;
}

constexpr const char* FormaActuals =
    "actuals APLICACAO PROJETO [--environment CODIGO] --hours H --months M [--days D] [--team T] [--end DATA]";
constexpr const char* FormaCalibrate =
    "calibrate --environment CODIGO [--factor] [--scale CHAVE=VALOR]... [--multiplier CHAVE=VALOR]... [--apply] "
    "[--json]";

double quatro(double v) { return Arredondar(v, 4); }

QJsonObject objetoCalibracao(int ambiente, const ResultadoCalibracao& r)
{
    QJsonObject o;
    o.insert(QStringLiteral("ambiente"), ambiente);
    o.insert(QStringLiteral("projetos"), int(r.projetos.size()));
    o.insert(QStringLiteral("horas_por_ponto"), quatro(r.horasPorPonto));
    o.insert(QStringLiteral("coeficiente_esforco"),
             r.regraLinhas ? QJsonValue(quatro(r.coeficienteEsforco)) : QJsonValue(QJsonValue::Null));
    o.insert(QStringLiteral("coeficiente_prazo"), quatro(r.coeficientePrazo));
    o.insert(QStringLiteral("mmre_antes"), quatro(r.taxa.mmreAntes));
    o.insert(QStringLiteral("mmre_depois"), quatro(r.taxa.mmreDepois));
    o.insert(QStringLiteral("pred25_antes"), quatro(r.taxa.pred25Antes));
    o.insert(QStringLiteral("pred25_depois"), quatro(r.taxa.pred25Depois));
    o.insert(QStringLiteral("mmre_validacao_cruzada"), quatro(r.taxa.mmreValidacaoCruzada));
    if (r.regraLinhas) {
        o.insert(QStringLiteral("linhas_mmre_antes"), quatro(r.linhas.mmreAntes));
        o.insert(QStringLiteral("linhas_mmre_depois"), quatro(r.linhas.mmreDepois));
        o.insert(QStringLiteral("linhas_pred25_antes"), quatro(r.linhas.pred25Antes));
        o.insert(QStringLiteral("linhas_pred25_depois"), quatro(r.linhas.pred25Depois));
        o.insert(QStringLiteral("linhas_mmre_validacao_cruzada"), quatro(r.linhas.mmreValidacaoCruzada));
    }
    o.insert(QStringLiteral("tamanho_minimo"), quatro(r.tamanhoMinimo));
    o.insert(QStringLiteral("tamanho_maximo"), quatro(r.tamanhoMaximo));
    QJsonArray lista;
    for (qsizetype i = 0; i < r.projetos.size(); ++i) {
        const ProjetoCalibracao& p = r.projetos.at(i);
        QJsonObject x;
        x.insert(QStringLiteral("aplicacao"), p.aplicativo);
        x.insert(QStringLiteral("projeto"), p.projeto);
        x.insert(QStringLiteral("tamanho"), quatro(p.tamanho));
        x.insert(QStringLiteral("redutor"), quatro(p.redutor));
        x.insert(QStringLiteral("horas"), quatro(p.horas));
        x.insert(QStringLiteral("meses"), quatro(p.meses));
        x.insert(QStringLiteral("horas_estimadas_antes"), quatro(r.taxa.estimadasAntes.at(i)));
        x.insert(QStringLiteral("horas_estimadas_depois"), quatro(r.taxa.estimadasDepois.at(i)));
        lista.append(x);
    }
    o.insert(QStringLiteral("lista_projetos"), lista);
    return o;
}

QString n4(double v) { return FormatarNumero(v, 4); }
QString pct(double v) { return FormatarNumero(v * 100, 2) + QLatin1Char('%'); }

void escreverTexto(const ResultadoCalibracao& r, QTextStream& saida)
{
    saida << "Projetos                    " << r.projetos.size() << '\n';
    for (qsizetype i = 0; i < r.projetos.size(); ++i) {
        const ProjetoCalibracao& p = r.projetos.at(i);
        saida << "  " << (p.aplicativo + QLatin1Char('/') + p.projeto).leftJustified(22) << " PF "
              << FormatarNumero(p.tamanho, 2) << "  horas " << FormatarNumero(p.horas, 2) << "  meses "
              << FormatarNumero(p.meses, 2) << "  estimadas antes " << FormatarNumero(r.taxa.estimadasAntes.at(i), 2)
              << ", depois " << FormatarNumero(r.taxa.estimadasDepois.at(i), 2) << '\n';
    }
    saida << "Horas por ponto (H*)        " << n4(r.horasPorPonto) << '\n';
    if (r.regraLinhas)
        saida << "Coeficiente de esforço (A*) " << n4(r.coeficienteEsforco) << '\n';
    saida << "Coeficiente de prazo (N*)   " << n4(r.coeficientePrazo) << '\n'
          << "MMRE antes / depois         " << n4(r.taxa.mmreAntes) << " / " << n4(r.taxa.mmreDepois) << '\n'
          << "PRED(25) antes / depois     " << pct(r.taxa.pred25Antes) << " / " << pct(r.taxa.pred25Depois) << '\n'
          << "MMRE validação cruzada      " << n4(r.taxa.mmreValidacaoCruzada) << '\n';
    if (r.regraLinhas)
        saida << "Regra das linhas: MMRE antes / depois " << n4(r.linhas.mmreAntes) << " / "
              << n4(r.linhas.mmreDepois) << ", PRED(25) " << pct(r.linhas.pred25Antes) << " / "
              << pct(r.linhas.pred25Depois) << ", validação cruzada " << n4(r.linhas.mmreValidacaoCruzada) << '\n';
    saida << "Faixa de tamanhos           " << FormatarNumero(r.tamanhoMinimo, 2) << " a "
          << FormatarNumero(r.tamanhoMaximo, 2) << '\n';
}

bool chaveDe(const QList<DefinicaoFator>& lista, const QString& chave)
{
    for (const DefinicaoFator& d : lista)
        if (d.chave == chave)
            return true;
    return false;
}

} // namespace

int ComandoActuals(const QStringList& argumentos, ContextoComando& contexto)
{
    QStringList todos = argumentos;
    if (!contexto.pastaInicial.isEmpty())
        todos << QStringLiteral("--home") << contexto.pastaInicial;
    QString pasta, problema;
    QStringList posicionais, ligados;
    QList<QPair<QString, QString>> valores;
    const bool lido = lerOpcoes(todos, {"--environment", "--hours", "--months", "--days", "--team", "--end"}, {},
                                pasta, posicionais, valores, ligados, problema);
    TextosRealizado t;
    QStringList dados;
    for (const auto& [opcao, valor] : valores) {
        dados << opcao;
        if (opcao == QLatin1String("--environment")) t.ambiente = valor;
        else if (opcao == QLatin1String("--hours")) t.horas = valor;
        else if (opcao == QLatin1String("--months")) t.meses = valor;
        else if (opcao == QLatin1String("--days")) t.diasMes = valor;
        else if (opcao == QLatin1String("--team")) t.equipe = valor;
        else if (opcao == QLatin1String("--end")) t.fim = valor;
    }
    if (lido && posicionais.size() != 2)
        problema = QStringLiteral("Informe a aplicação e o projeto.");
    else if (lido)
        for (const char* exigida : {"--hours", "--months"})
            if (problema.isEmpty() && !dados.contains(QLatin1String(exigida)))
                problema = QStringLiteral("Falta a opção %1.").arg(QLatin1String(exigida));
    // Without --environment the project's last saved estimate names it; the other values are checked first.
    const bool ambienteDado = dados.contains(QStringLiteral("--environment"));
    Realizado r;
    if (problema.isEmpty()) {
        TextosRealizado conferidos = t;
        if (!ambienteDado)
            conferidos.ambiente = QStringLiteral("1");
        problema = LerTextosRealizado(conferidos, r);
    }
    if (!problema.isEmpty()) {
        contexto.erros << problema << '\n' << "Uso: medirix-cli " << FormaActuals << Qt::endl;
        return UsoErrado;
    }
    r.aplicativo = posicionais.at(0).trimmed().toUpper();
    r.projeto = posicionais.at(1).trimmed().toUpper();
    return ExecutarComBase(pasta, contexto.erros, [&](TfdmApf& dm) {
        if (!ambienteDado) {
            const std::optional<int> padrao = AmbientePadraoRealizado(dm, r.aplicativo, r.projeto);
            if (!padrao) {
                contexto.erros << "Falta a opção --environment: o projeto não tem estimativa gravada com ambiente.\n"
                               << "Uso: medirix-cli " << FormaActuals << Qt::endl;
                return UsoErrado;
            }
            r.ambiente = *padrao;
        }
        if (const QString motivo = ProblemaRealizado(dm, r); !motivo.isEmpty()) {
            contexto.erros << motivo << Qt::endl;
            return Parou;
        }
        GravarRealizado(dm, r);
        contexto.saida << "Realizado registrado: " << r.aplicativo << '/' << r.projeto << ", ambiente " << r.ambiente
                       << ", " << FormatarNumero(r.horas, 2) << " horas em " << FormatarNumero(r.meses, 2)
                       << " meses (" << FormatarNumero(r.diasMes, 0) << " dias por mês)" << Qt::endl;
        return Feito;
    });
}

int ComandoCalibrate(const QStringList& argumentos, ContextoComando& contexto)
{
    QStringList todos = argumentos;
    if (!contexto.pastaInicial.isEmpty())
        todos << QStringLiteral("--home") << contexto.pastaInicial;
    QString pasta, problema;
    QStringList posicionais, ligados;
    QList<QPair<QString, QString>> valores;
    lerOpcoes(todos, {"--environment", "--scale", "--multiplier"}, {"--factor", "--json", "--apply"}, pasta,
              posicionais, valores, ligados, problema);
    int ambiente = 0;
    bool temAmbiente = false;
    ParametrosCalibracao parametros;
    for (const auto& [opcao, valor] : valores) {
        if (!problema.isEmpty())
            break;
        if (opcao == QLatin1String("--environment")) {
            bool ok = false;
            ambiente = valor.trimmed().toInt(&ok);
            temAmbiente = ok;
            if (!ok)
                problema = QStringLiteral("Código de ambiente inválido: %1").arg(valor);
            continue;
        }
        const QString chave = valor.section(QLatin1Char('='), 0, 0).trimmed().toUpper();
        const QString numero = valor.section(QLatin1Char('='), 1).trimmed();
        const auto& lista = opcao == QLatin1String("--scale") ? FatoresEscala() : MultiplicadoresEsforco();
        if (!valor.contains(QLatin1Char('=')) || !chaveDe(lista, chave))
            problema = QStringLiteral("Parâmetro desconhecido em %1: %2").arg(opcao, valor);
        else if (!NumeroEstritoLegivel(numero))
            problema = QStringLiteral("Valor inválido em %1: \"%2\" não é um número.").arg(opcao, numero);
        else
            parametros.fatores.insert(chave, numero);
    }
    if (problema.isEmpty() && !posicionais.isEmpty())
        problema = QStringLiteral("Argumento inesperado: %1").arg(posicionais.first());
    if (problema.isEmpty() && !temAmbiente)
        problema = QStringLiteral("Falta a opção --environment.");
    if (!problema.isEmpty()) {
        contexto.erros << problema << '\n' << "Uso: medirix-cli " << FormaCalibrate << Qt::endl;
        return UsoErrado;
    }
    return ExecutarComBase(pasta, contexto.erros, [&](TfdmApf& dm) {
        parametros.coeficienteAtual = LerCoeficienteEsforco(uGlobal.ArquivoIni);
        bool desconhecido = false;
        const ResultadoCalibracao r =
            CalibrarAmbiente(dm, ambiente, ligados.contains(QStringLiteral("--factor")), parametros, &desconhecido);
        if (desconhecido) {
            contexto.erros << r.mensagem << Qt::endl;
            return UsoErrado;
        }
        if (!r.valido()) {
            contexto.erros << r.mensagem << Qt::endl;
            return Parou;
        }
        if (ligados.contains(QStringLiteral("--json")))
            contexto.saida << QJsonDocument(objetoCalibracao(ambiente, r)).toJson(QJsonDocument::Indented);
        else
            escreverTexto(r, contexto.saida);
        if (ligados.contains(QStringLiteral("--apply"))) {
            if (const QString problema = AplicarCalibracao(dm, uGlobal.ArquivoIni, ambiente, r); !problema.isEmpty()) {
                contexto.erros << problema << Qt::endl;
                return Parou;
            }
            contexto.erros << "Calibração aplicada ao ambiente " << ambiente << '.' << Qt::endl;
        }
        contexto.saida.flush();
        return Feito;
    });
}
