// bench_estacoes: a workgroup under load. N stations, each a process with its own program folder and connection,
// run the counting services in a loop for T seconds on one database (a private PostgreSQL server on loopback, or
// one embedded folder): include, change and delete data and transactional functions in a development and an
// enhancement project, change the characteristics, read the detailed count and, on some stations, import a small
// file. Each station keeps what it believes it saved; at the end the rows of the store are compared with that.
//
//   bench_estacoes --stations N --seconds T [--store postgres|sqlite] [--latency-ms MS] [--json]
//
// Exit status: 0 when nothing was lost, duplicated or diverging and no unexpected error occurred, 1 otherwise,
// 2 when the run could not be set up.

#include "CicloVida.h"
#include "ErroContagem.h"
#include "ErrosBanco.h"
#include "EstruturaBase.h"
#include "Global.h"
#include "ImportacaoFuncoes.h"
#include "ItensInfluencia.h"
#include "ModuloDados.h"
#include "Projetos.h"
#include "ProxyTcp.h"
#include "ServicoFuncoes.h"
#include "ServidorPostgres.h"
#include "TotaisProjeto.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

namespace {

// Two applications split the load: CARGA/D is an active development project, and BASE/M an
// enhancement over the finalized project BASE/D. The stations' functions land only in CARGA/D and
// BASE/M, which are also the two projects whose totals Conferir checks at the end.
const QString AppDesenvolvimento = QStringLiteral("CARGA");
const QString AppMelhoria = QStringLiteral("BASE");
const QString ProjD = QStringLiteral("D");
const QString ProjM = QStringLiteral("M");

// One struct serves both roles of the program. The driver fills the first five fields from its
// command line; a process started as a station gets `estacao`, `pasta`, `ini`, `saida` and the
// seconds, and learns which store to use from the ini file alone.
struct Opcoes {
    int estacoes = 4;
    int segundos = 20;
    bool postgres = true;
    int atrasoMs = 0;
    // A negative number means the driver; main chooses the role by this field alone, so a
    // station's number starts at 0.
    bool json = false;
    // A station's own run (started by the driver).
    int estacao = -1;
    QString pasta, ini, saida;
};

void Uso()
{
    std::fprintf(stderr, "uso: bench_estacoes --stations N --seconds T [--store postgres|sqlite] [--latency-ms MS] "
                         "[--json]\n");
}

// Walks the arguments by hand and stops at the first unknown option or bad number. An option with
// a value consumes two arguments: for "--stations 8 --json", i = 1 reads "8" from position 2 and
// steps onto it, and the loop goes on at 3.
bool LerOpcoes(const QStringList& args, Opcoes& o)
{
    for (int i = 1; i < args.size(); ++i) {
        const QString& a = args.at(i);
        // The last argument has no successor, so its value is an empty string, which toInt rejects
        // through `ok`; "--seconds" at the end of the line therefore fails instead of running for
        // 0 seconds.
        const QString valor = i + 1 < args.size() ? args.at(i + 1) : QString();
        bool ok = true;
        if (a == QLatin1String("--json"))
            o.json = true;
        else if (a == QLatin1String("--stations"))
            o.estacoes = valor.toInt(&ok), ++i;
        else if (a == QLatin1String("--seconds"))
            o.segundos = valor.toInt(&ok), ++i;
        else if (a == QLatin1String("--latency-ms"))
            o.atrasoMs = valor.toInt(&ok), ++i;
        else if (a == QLatin1String("--store")) {
            ok = valor == QLatin1String("postgres") || valor == QLatin1String("sqlite");
            o.postgres = valor == QLatin1String("postgres");
            ++i;
        } else if (a == QLatin1String("--estacao"))
            o.estacao = valor.toInt(&ok), ++i;
        else if (a == QLatin1String("--pasta"))
            o.pasta = valor, ++i;
        else if (a == QLatin1String("--ini"))
            o.ini = valor, ++i;
        else if (a == QLatin1String("--saida"))
            o.saida = valor, ++i;
        else
            ok = false;
        if (!ok)
            return false;
    }
    // The ranges apply to a station's process too, which passes them with the defaults for what it
    // is not given. At most 50 stations means numbers 0 to 49, which fit the two digits that the
    // descriptions and the pattern in Conferir rely on; 3600 seconds also keeps the driver's wait
    // in milliseconds within an int.
    return o.estacoes >= 1 && o.estacoes <= 50 && o.segundos >= 1 && o.segundos <= 3600 && o.atrasoMs >= 0
        && o.atrasoMs <= 1000;
}

/// Prepares a program folder with the given settings lines and connects `dm` to it.
void Conectar(const QString& pasta, const QByteArray& ini, TfdmApf& dm)
{
    // The order matters: the global state starts afresh, the folders are prepared, and only then
    // is the path in ArquivoIni used. The settings must be on disk and closed before dm.Conectar
    // runs; the inner block closes the file.
    uGlobal = EstadoGlobal{};
    LerVersaoPrograma();
    PrepararPastas(pasta);
    // With no settings given, no file is written and the connection is made with what the program
    // does by default. The driver takes this path for the embedded store.
    if (!ini.isEmpty()) {
        QFile f(uGlobal.ArquivoIni);
        if (!f.open(QIODevice::WriteOnly))
            throw std::runtime_error("não foi possível gravar o arquivo de configuração");
        f.write(ini);
    }
    // The global pointer refers to the caller's object, so `dm` has to stay alive for as long as
    // the services run.
    dmApf = &dm;
    dm.Conectar();
}

// ---------------------------------------------------------------------------------------------------------------
// A station.

/// A function the station believes is stored: its project and what it last saved.
struct Crenca {
    // These fields are what the final comparison checks against the stored row. The identifier and
    // the nature serve only the station itself, to read the row again, and are left out of its
    // report.
    QString tabela, aplicativo, projeto;
    NaturezaFuncao natureza = NaturezaFuncao::Dados;
    int id = 0; ///< 0 for an imported function (its identifier is not known to the station)
    int contagem = 0, itens = 0;
};

// Draws random operations on the shared projects and keeps `crencas_` in step with them: a belief
// is added, changed or removed only after the service call has returned. An exception leaves the
// belief as it was, so a refused save is expected to have left the stored row unchanged too.
class Estacao {
public:
    // The seed depends only on the station's number (station 0 gives 17, station 1 gives 7936), so
    // each station draws its own sequence and starts from the same seed in the next run. The
    // timing between stations still varies.
    Estacao(TfdmApf& dm, int numero) : dm_(dm), numero_(numero), rng_(quint32(numero) * 7919u + 17u) {}

    void rodar(int segundos, const QString& pasta)
    {
        QElapsedTimer relogio;
        relogio.start();
        // The time is looked at only between operations, so one that has begun is finished and the
        // station may run somewhat past the limit. The product is taken in 64 bits.
        while (relogio.elapsed() < qint64(segundos) * 1000) {
            // The draw is 0 to 99 and the thresholds give the shares: 35% inclusions, 25% changes,
            // 10% exclusions, 10% characteristics, 15% detailed counts and 5% imports. Only
            // stations 0, 4, 8 and so on import; in the others a draw of 95 or more does nothing
            // and is not counted as an operation.
            const int sorteio = int(rng_.bounded(100));
            if (sorteio < 35)
                executar([&] { incluir(); });
            else if (sorteio < 60)
                executar([&] { alterar(); });
            else if (sorteio < 70)
                executar([&] { excluir(); });
            else if (sorteio < 80)
                executar([&] { caracteristicas(); });
            else if (sorteio < 95)
                executar([&] { contagemDetalhada(); });
            else if (numero_ % 4 == 0)
                executar([&] { importar(pasta); });
        }
    }

    // The keys written here are the ones Conferir reads back by name in the driver's process. A
    // key changed on one side only would read as zero or as an empty list there, without an error.
    QJsonObject relatorio() const
    {
        QJsonArray funcoes;
        for (auto it = crencas_.cbegin(); it != crencas_.cend(); ++it)
            funcoes.append(QJsonObject{{"tabela", it->tabela},
                                       {"aplicativo", it->aplicativo},
                                       {"projeto", it->projeto},
                                       {"descricao", it.key()},
                                       {"contagem", it->contagem},
                                       {"itens", it->itens}});
        QJsonArray tempos, temposInclusao;
        for (double t : tempos_)
            tempos.append(t);
        for (double t : temposInclusao_)
            temposInclusao.append(t);
        QJsonArray mensagens;
        for (const QString& m : mensagens_)
            mensagens.append(m);
        return QJsonObject{{"operacoes", operacoes_}, {"recusas", recusas_}, {"ocupadas", ocupadas_},
                           {"erros", erros_},         {"mensagens", mensagens}, {"tempos", tempos},
                           {"tempos_inclusao", temposInclusao}, {"funcoes", funcoes}};
    }

private:
    // Runs one operation and sorts its outcome, so that an exception derived from std::exception
    // does not end the loop. The operation is counted before it runs, hence refused and failed
    // ones are in the total as well.
    template <typename F> void executar(F&& operacao)
    {
        ++operacoes_;
        try {
            operacao();
        } catch (const ErroBanco& e) {
            // Another station changed the row since it was read, or holds it longer than the wait: expected.
            if (e.codigo() == ErroRegistroAlterado)
                ++recusas_;
            else if (e.codigo() == ErroRegistroEmUso) {
                // A busy row counts in both numbers, so `ocupadas_` is a part of `recusas_` and
                // the two must not be added up.
                ++recusas_;
                ++ocupadas_;
                // A person sees only the store's clear message, never its own text.
                if (e.mensagem() != MensagemErroBanco(ErroRegistroEmUso, e.codigoNativo()))
                    falha(QStringLiteral("recusa por uso sem a mensagem clara: ") + e.mensagem());
            } else
                falha(e.mensagemComCausa());
        } catch (const ErroContagem& e) {
            falha(e.mensagem());
        } catch (const std::exception& e) {
            falha(QString::fromUtf8(e.what()));
        }
    }

    // Counts without throwing, so the operation that reports a failure goes on or returns by its
    // own choice. The count is complete, but only the first ten messages are kept, which bounds
    // the report when the same error repeats.
    void falha(const QString& mensagem)
    {
        ++erros_;
        if (mensagens_.size() < 10)
            mensagens_.append(QStringLiteral("estação %1: %2").arg(numero_).arg(mensagem));
    }

    // True for that many of the 100 equally likely draws: with 40, for 0 to 39.
    bool sorteio(int porCento) { return int(rng_.bounded(100)) < porCento; }

    void incluir()
    {
        const bool melhoria = sorteio(40);
        const QString categoria = melhoria ? Codigos::Melhoria : Codigos::Desenvolvimento;
        const NaturezaFuncao natureza = sorteio(50) ? NaturezaFuncao::Dados : NaturezaFuncao::Transacao;
        const QStringList tipos = natureza == NaturezaFuncao::Dados ? QStringList{Codigos::ALI, Codigos::AIE}
                                                                     : QStringList{Codigos::EE, Codigos::SE,
                                                                                   Codigos::CE};
        // The type is picked from the list of the chosen nature, so a data function is ALI or AIE
        // and a transactional one EE, SE or CE.
        Funcao f = NovaFuncao(natureza, categoria, melhoria ? AppMelhoria : AppDesenvolvimento,
                              melhoria ? ProjM : ProjD, tipos.at(int(rng_.bounded(qsizetype(tipos.size())))));
        // Station 3's seventeenth number gives "E03-17". The station's part keeps descriptions
        // apart between processes, and the sequence moves on even if the save then fails, so a
        // description is not used twice. The final comparison uses it as the key.
        f.descricao = QStringLiteral("E%1-%2").arg(numero_, 2, 10, QLatin1Char('0')).arg(++sequencia_);
        f.contagem = 1 + int(rng_.bounded(6));
        f.itensDados = 1 + int(rng_.bounded(60));
        // A refusal or error leaves by exception here, before the belief is recorded, so the
        // comparison does not expect that row. The identifier is taken from `f` after the save for
        // the same reason.
        salvarMedindo(categoria, f, true, nullptr);
        crencas_.insert(f.descricao, Crenca{TabelasDaNatureza(natureza).tabela(categoria), f.aplicativo, f.projeto,
                                            natureza, f.id, f.contagem, f.itensDados});
    }

    /// One of the station's own functions with a known identifier (its description); empty when it has none.
    QString escolher()
    {
        // Imported functions have identifier 0 and are passed over, so the station neither changes
        // nor deletes them; they stay as imported until the final comparison.
        QStringList candidatas;
        for (auto it = crencas_.cbegin(); it != crencas_.cend(); ++it)
            if (it->id > 0)
                candidatas.append(it.key());
        return candidatas.isEmpty() ? QString()
                                    : candidatas.at(int(rng_.bounded(qsizetype(candidatas.size()))));
    }

    /// Reads the station's function as a window does before editing it; an absent one is a lost row.
    bool ler(const Crenca& c, Funcao& lida)
    {
        // The category is not stored in the belief but follows from the project: M is the
        // enhancement, anything else the development.
        const QString categoria = c.projeto == ProjM ? Codigos::Melhoria : Codigos::Desenvolvimento;
        if (!LerFuncao(dm_, c.natureza, categoria, c.aplicativo, c.projeto, c.id, lida)) {
            // The belief is kept although the row is gone, so besides this error the final
            // comparison finds the row missing and counts it as lost.
            falha(QStringLiteral("função %1 %2 não encontrada").arg(c.tabela).arg(c.id));
            return false;
        }
        return true;
    }

    void alterar()
    {
        // With nothing of its own to change, the station includes a function instead, as happens
        // early in a run. The fallback runs inside the same executar call, so it counts as one
        // operation.
        const QString chave = escolher();
        if (chave.isEmpty())
            return incluir();
        // A reference into the map, so that the new numbers go straight into the belief. It stays
        // valid because nothing is inserted or removed between here and the last assignment.
        Crenca& c = crencas_[chave];
        Funcao lida;
        if (!ler(c, lida))
            return;
        const QString categoria = c.projeto == ProjM ? Codigos::Melhoria : Codigos::Desenvolvimento;
        // `f` takes the changes while `lida` keeps the state as read; the save receives both,
        // which is how a change made by someone else in between can be told from the station's
        // own.
        Funcao f = lida;
        PrepararAlteracao(f, categoria);
        f.contagem = 1 + int(rng_.bounded(6));
        f.itensDados = 1 + int(rng_.bounded(60));
        salvarMedindo(categoria, f, false, &lida);
        // Reached only when the save has returned. Updating the belief earlier would make a
        // refused change look like a diverging row at the end.
        c.contagem = f.contagem;
        c.itens = f.itensDados;
    }

    void excluir()
    {
        const QString chave = escolher();
        if (chave.isEmpty())
            return incluir();
        // A copy, not a reference, since the entry itself is removed from the map below.
        const Crenca c = crencas_.value(chave);
        Funcao lida;
        if (!ler(c, lida))
            return;
        Funcao f = lida;
        const QString categoria = c.projeto == ProjM ? Codigos::Melhoria : Codigos::Desenvolvimento;
        // The functions here were included by this station, so they should disappear from the
        // table rather than be marked as excluded. The belief is dropped in either case; a row
        // that remained under its description would then be counted at the end as stored with no
        // one expecting it.
        if (ExcluirFuncao(dm_, categoria, f, &lida) != ResultadoExclusao::Eliminada)
            falha(QStringLiteral("função incluída pela estação %1 marcada em vez de eliminada").arg(numero_));
        crencas_.remove(chave);
    }

    /// Both projects are shared by every station: a save over another station's change is refused.
    void caracteristicas()
    {
        const bool melhoria = sorteio(50);
        const QString app = melhoria ? AppMelhoria : AppDesenvolvimento;
        const QString proj = melhoria ? ProjM : ProjD;
        ItensInfluencia lidos;
        if (!LerItensInfluencia(dm_, app, proj, lidos))
            return falha(QStringLiteral("características de %1/%2 ausentes").arg(app, proj));
        ItensInfluencia itens = lidos;
        // One characteristic gets a new level from 0 to NivelMaximo inclusive; the + 1 is there
        // because bounded leaves out its upper limit. The level drawn may equal the old one. No
        // belief is kept, as the other stations write the same values.
        itens.niveis[size_t(rng_.bounded(NumeroCaracteristicas))] = int(rng_.bounded(NivelMaximo + 1));
        GravarItensInfluencia(dm_, app, proj, itens, melhoria ? Codigos::Melhoria : Codigos::Desenvolvimento, &lidos);
    }

    void contagemDetalhada()
    {
        const bool melhoria = sorteio(50);
        ContagemDetalhada c;
        // The result is discarded: the call is there to read the projects while others write, and
        // only an exception from it would be noticed.
        CalcularContagemDetalhada(dm_, melhoria ? AppMelhoria : AppDesenvolvimento, melhoria ? ProjM : ProjD,
                                  melhoria ? Codigos::Melhoria : Codigos::Desenvolvimento, c);
    }

    /// A small CSV of data and transactional functions into the development project.
    void importar(const QString& pasta)
    {
        const QString arquivo = QDir(pasta).filePath(QStringLiteral("importacao.csv"));
        QByteArray csv = "Função;Descrição;Tipos de Registro;Arquivos Referenciados;Tipos de Dados\n";
        QList<std::pair<QString, Crenca>> novas;
        // Five rows, data for i = 0, 2, 4 and transactional for i = 1, 3. For i = 1 the count is 2
        // and the items 10, and the count goes to the fourth column with the third left empty; for
        // i = 2 the count 3 goes to the third column and the items are 17.
        for (int i = 0; i < 5; ++i) {
            const bool dados = i % 2 == 0;
            const QString tipo = dados ? Codigos::ALI : Codigos::EE;
            const QString descricao = QStringLiteral("E%1-%2").arg(numero_, 2, 10, QLatin1Char('0')).arg(++sequencia_);
            const int contagem = 1 + i, itens = 3 + 7 * i;
            // The four texts fill %1 to %4 in one call and the number then takes the remaining %5.
            // The column that does not apply to the nature is an empty text, not a zero.
            csv += QStringLiteral("%1;%2;%3;%4;%5\n")
                       .arg(tipo, descricao, dados ? QString::number(contagem) : QString(),
                            dados ? QString() : QString::number(contagem))
                       .arg(itens)
                       .toUtf8();
            const NaturezaFuncao natureza = dados ? NaturezaFuncao::Dados : NaturezaFuncao::Transacao;
            novas.append({descricao, Crenca{TabelasDaNatureza(natureza).desenvolvimento, AppDesenvolvimento, ProjD,
                                            natureza, 0, contagem, itens}});
        }
        QFile f(arquivo);
        if (!f.open(QIODevice::WriteOnly) || f.write(csv) != csv.size())
            return falha(QStringLiteral("arquivo de importação não gravado"));
        // Closed before the file is read again by name, so that buffered bytes are on disk.
        f.close();
        const VerificacaoImportacao v = VerificarImportacao(dm_, AppDesenvolvimento, ProjD, LerArquivoFuncoes(arquivo));
        if (!v.valida())
            return falha(QStringLiteral("importação recusada: %1").arg(v.erros.isEmpty() ? QString()
                                                                                          : v.erros.first().texto()));
        if (!ImportarFuncoes(dm_, v))
            return falha(QStringLiteral("importação interrompida"));
        // The five beliefs are added together, and only after the import has reported success; a
        // refused or interrupted import is expected to leave none of its rows behind.
        for (const auto& [descricao, crenca] : novas)
            crencas_.insert(descricao, crenca);
    }

    void salvarMedindo(const QString& categoria, Funcao& f, bool inclusao, const Funcao* lida)
    {
        QElapsedTimer t;
        t.start();
        // If the save throws, the line below is not reached, so the percentiles cover completed
        // saves only. Exclusions, imports and characteristics do not pass through here and are not
        // timed.
        SalvarFuncao(dm_, categoria, f, inclusao, lida);
        (inclusao ? temposInclusao_ : tempos_).append(double(t.nsecsElapsed()) / 1e6);
    }

    TfdmApf& dm_;
    int numero_;
    QRandomGenerator rng_;
    int sequencia_ = 0;
    int operacoes_ = 0, recusas_ = 0, ocupadas_ = 0, erros_ = 0;
    QStringList mensagens_;
    QList<double> tempos_, temposInclusao_; ///< of the saves of changes and of inclusions, in ms
    QMap<QString, Crenca> crencas_; ///< by description, unique to the station
};

// Runs one station and leaves its report in the file named by the driver. A failure to connect
// still ends with status 0, because the report itself carries the error; status 2 is kept for when
// the settings cannot be read or the report cannot be opened for writing.
int RodarEstacao(const Opcoes& o)
{
    QFile ini(o.ini);
    if (!ini.open(QIODevice::ReadOnly))
        return 2;
    // Declared outside the block so that the report is written after the connection is closed and
    // `dm` destroyed.
    QJsonObject saida;
    {
        TfdmApf dm;
        try {
            Conectar(o.pasta, ini.readAll(), dm);
            Estacao estacao(dm, o.estacao);
            estacao.rodar(o.segundos, o.pasta);
            saida = estacao.relatorio();
        } catch (const std::exception& e) {
            // This report has no "funcoes", so the driver expects no rows from the station and
            // counts just the one error.
            saida = QJsonObject{{"operacoes", 0}, {"recusas", 0}, {"erros", 1},
                                {"mensagens", QJsonArray{QStringLiteral("estação %1 não conectou: %2")
                                                             .arg(o.estacao)
                                                             .arg(QString::fromUtf8(e.what()))}}};
        }
        dm.Desconectar();
    }
    QFile f(o.saida);
    if (!f.open(QIODevice::WriteOnly))
        return 2;
    f.write(QJsonDocument(saida).toJson(QJsonDocument::Compact));
    return 0;
}

// ---------------------------------------------------------------------------------------------------------------
// The driver.

/// The applications and projects every station works in: an active development project and an enhancement of a
/// finalized baseline of four functions.
void PrepararProjetos(TfdmApf& dm)
{
    // Both applications get a development project D: in CARGA it takes the load, in BASE it
    // becomes the baseline. Each application is saved before the project that refers to it.
    for (const QString& app : {AppDesenvolvimento, AppMelhoria}) {
        Aplicacao a{app, QStringLiteral("Aplicação ") + app, QStringLiteral("Gestor"), QString(), QString(), QDate()};
        SalvarAplicacao(dm, a, true);
        Projeto p{app, ProjD, QStringLiteral("Base"), Codigos::Desenvolvimento, QDate(), QDate(), QString()};
        SalvarProjeto(dm, p, true);
    }
    const std::pair<QString, QString> base[] = {
        {Codigos::ALI, QStringLiteral("Cliente")},
        {Codigos::AIE, QStringLiteral("Banco")},
        {Codigos::EE, QStringLiteral("Incluir")},
        {Codigos::SE, QStringLiteral("Relatório")},
    };
    for (const auto& [tipo, descricao] : base) {
        // The value is only a start; NaturezaDoTipo sets the nature that belongs to the type.
        NaturezaFuncao natureza = NaturezaFuncao::Dados;
        NaturezaDoTipo(tipo, natureza);
        Funcao f = NovaFuncao(natureza, Codigos::Desenvolvimento, AppMelhoria, ProjD, tipo);
        f.descricao = descricao;
        f.contagem = 2;
        f.itensDados = 12;
        SalvarFuncao(dm, Codigos::Desenvolvimento, f, true);
    }
    // The baseline is finalized after its four functions are in and before the enhancement is
    // created, since the enhancement builds on a finalized project.
    ExecutarOperacaoCiclo(dm, OperacaoCiclo::Finalizar, AppMelhoria, ProjD, Codigos::Desenvolvimento);
    Projeto m{AppMelhoria, ProjM, QStringLiteral("Melhoria"), Codigos::Melhoria, QDate(), QDate(), QString()};
    SalvarProjeto(dm, m, true);
}

// Nearest-rank percentile: the result is one of the measured values, not an interpolation. With
// ten values, p = 0.95 gives ceil(9.5) - 1 = 9, the largest, and p = 0.50 gives index 4, the
// fifth. An empty list gives 0. The list comes by value, so sorting leaves the caller's order
// alone.
double Percentil(QList<double> v, double p)
{
    if (v.isEmpty())
        return 0;
    std::sort(v.begin(), v.end());
    const qsizetype i = std::min(v.size() - 1, qsizetype(std::ceil(p * double(v.size())) - 1));
    return v.at(std::max<qsizetype>(0, i));
}

struct Resultado {
    int operacoes = 0, recusas = 0, ocupadas = 0, erros = 0;
    // The four counts that must be zero besides `erros`: believed but absent, stored more often
    // than believed, stored with other values, and totals or points that do not follow from the
    // stored functions.
    int perdidas = 0, duplicadas = 0, divergentes = 0, totaisDivergentes = 0;
    int linhas = 0;
    QList<double> tempos, temposInclusao, temposAlteracao;
    QStringList mensagens;
};

/// Compares what the stations believe with the rows of the store and the stored totals with their functions.
void Conferir(TfdmApf& dm, const QList<QJsonObject>& relatorios, Resultado& r)
{
    // Stored rows of the stations' functions: description → (table, app, project, count, items), and how often.
    struct Linha {
        QString tabela, aplicativo, projeto;
        int contagem = 0, itens = 0, vezes = 0;
    };
    QMap<QString, Linha> gravadas;
    // Keeps only rows the stations wrote. The baseline's functions, such as "Cliente", do not
    // match and are left out of the counts of lost and duplicated rows.
    static const QRegularExpression daEstacao(QStringLiteral("^E\\d\\d-\\d+$"));
    for (NaturezaFuncao natureza : {NaturezaFuncao::Dados, NaturezaFuncao::Transacao}) {
        const TabelasFuncao& t = TabelasDaNatureza(natureza);
        for (const QString& tabela : {t.desenvolvimento, t.melhoria}) {
            auto q = dm.AbrirConsulta(QStringLiteral("SELECT CO_APLICATIVO, CO_PROJETO, DESCRICAO, %1, ITENS_DADOS "
                                                     "FROM %2")
                                          .arg(t.colunaContagem, tabela));
            while (q->next()) {
                const QString descricao = q->value(2).toString();
                if (!daEstacao.match(descricao).hasMatch())
                    continue;
                Linha& l = gravadas[descricao];
                // The old count is read before the entry is overwritten. The same description met
                // in two rows, even of different tables, ends with `vezes` = 2 and the place and
                // values of the row read last; with one belief for it that makes one duplicate.
                l = Linha{tabela, q->value(0).toString(), q->value(1).toString(), q->value(3).toInt(),
                          q->value(4).toInt(), l.vezes + 1};
                ++r.linhas;
            }
        }
    }
    // Gathers the descriptions of all reports, because a row can only be called unexpected once
    // every station has been heard. Rows of a station that ended without a report have no belief
    // and therefore count as duplicated.
    QSet<QString> esperadas;
    for (const QJsonObject& rel : relatorios) {
        r.operacoes += rel.value("operacoes").toInt();
        r.recusas += rel.value("recusas").toInt();
        r.ocupadas += rel.value("ocupadas").toInt();
        r.erros += rel.value("erros").toInt();
        for (const QJsonValue& m : rel.value("mensagens").toArray())
            r.mensagens.append(m.toString());
        for (const QJsonValue& t : rel.value("tempos").toArray())
            r.temposAlteracao.append(t.toDouble());
        for (const QJsonValue& t : rel.value("tempos_inclusao").toArray())
            r.temposInclusao.append(t.toDouble());
        for (const QJsonValue& v : rel.value("funcoes").toArray()) {
            const QJsonObject f = v.toObject();
            const QString descricao = f.value("descricao").toString();
            esperadas.insert(descricao);
            const auto it = gravadas.constFind(descricao);
            if (it == gravadas.cend()) {
                ++r.perdidas;
                // The limit concerns the messages only; the counters go on, so the result is the
                // same however many are shown.
                if (r.mensagens.size() < 20)
                    r.mensagens.append(QStringLiteral("perdida: %1").arg(descricao));
            } else if (it->tabela != f.value("tabela").toString() || it->aplicativo != f.value("aplicativo").toString()
                       || it->projeto != f.value("projeto").toString() || it->contagem != f.value("contagem").toInt()
                       || it->itens != f.value("itens").toInt()) {
                ++r.divergentes;
                if (r.mensagens.size() < 20)
                    r.mensagens.append(QStringLiteral("divergente: %1").arg(descricao));
            }
        }
    }
    // A row stored twice, or stored although no station believes it saved it.
    for (auto it = gravadas.cbegin(); it != gravadas.cend(); ++it)
        r.duplicadas += it->vezes - (esperadas.contains(it.key()) ? 1 : 0);

    // The detailed count, as its window shows it, against the points of the stored functions summed here.
    const auto igual = [](double x, double y) { return std::abs(x - y) < 0.005; };
    // Sums the stored points by the given column, adding the data and the transactional tables
    // under the same key. Column and table names are put into the text because a statement cannot
    // bind them; the application and project are bound as values.
    const auto somas = [&](const QString& coluna, const QString& sufixo, const QString& app, const QString& proj) {
        QMap<QString, double> s;
        for (const QString& tabela : {QStringLiteral("FUN_TD_"), QStringLiteral("FUN_TT_")}) {
            auto q = dm.AbrirConsulta(QStringLiteral("SELECT %1, SUM(PONTOS_FUNCAO) FROM %2%3 WHERE CO_APLICATIVO = ? "
                                                     "AND CO_PROJETO = ? GROUP BY %1")
                                          .arg(coluna, tabela, sufixo),
                                      {app, proj});
            while (q->next())
                s[q->value(0).toString()] += q->value(1).toDouble();
        }
        return s;
    };
    const auto divergencia = [&](const QString& grupo, const QString& app, const QString& proj, double contagem,
                                 double funcoes) {
        if (igual(contagem, funcoes))
            return;
        ++r.totaisDivergentes;
        r.mensagens.append(QStringLiteral("total %1 de %2/%3: contagem %4, funções %5")
                               .arg(grupo, app, proj)
                               .arg(contagem)
                               .arg(funcoes));
    };
    ContagemDetalhada d;
    CalcularContagemDetalhada(dm, AppDesenvolvimento, ProjD, Codigos::Desenvolvimento, d);
    const auto porTipo = somas(QStringLiteral("FUNCAO"), QStringLiteral("D"), AppDesenvolvimento, ProjD);
    // A type with no functions is absent from the sums and reads as 0, so it is still compared
    // with the count's own value.
    for (const QString& tipo : TiposDesenvolvimento())
        divergencia(tipo, AppDesenvolvimento, ProjD, d.desenvolvimento.valorTipo(tipo), porTipo.value(tipo));
    ContagemDetalhada m;
    CalcularContagemDetalhada(dm, AppMelhoria, ProjM, Codigos::Melhoria, m);
    // The enhancement is grouped by the kind of change instead of the function type, to match the
    // totals the detailed count gives for it.
    const auto porMelhoria = somas(QStringLiteral("MELHORIA"), QStringLiteral("M"), AppMelhoria, ProjM);
    for (const QString& melhoria : TiposMelhoria())
        divergencia(melhoria, AppMelhoria, ProjM, m.melhoria.valorTipo(melhoria), porMelhoria.value(melhoria));

    // Every stored function of the stations carries the points its counts rate to.
    for (NaturezaFuncao natureza : {NaturezaFuncao::Dados, NaturezaFuncao::Transacao}) {
        const TabelasFuncao& t = TabelasDaNatureza(natureza);
        for (const QString& tabela : {t.desenvolvimento, t.melhoria}) {
            const bool melhoria = tabela == t.melhoria;
            auto q = dm.AbrirConsulta(QStringLiteral("SELECT DESCRICAO, FUNCAO, %1, ITENS_DADOS, PONTOS_FUNCAO FROM %2")
                                          .arg(t.colunaContagem, tabela));
            while (q->next()) {
                if (!daEstacao.match(q->value(0).toString()).hasMatch())
                    continue;
                Funcao f;
                f.natureza = natureza;
                f.tipo = q->value(1).toString();
                f.contagem = q->value(2).toInt();
                f.itensDados = q->value(3).toInt();
                // The row's own kind of change is not read: a function in the enhancement table is
                // rated as an inclusion, which is how the stations put it there.
                f.melhoria = melhoria ? Codigos::Inclusao : QString();
                // Rates the function again from its type, count and items, and the points are
                // compared with those stored. This finds a row whose numbers were saved without
                // the points that belong to them, even if the totals agree with each other.
                AplicarRegrasGravacao(f, melhoria);
                if (!igual(f.pontos, q->value(4).toDouble())) {
                    ++r.totaisDivergentes;
                    r.mensagens.append(QStringLiteral("pontos de %1: gravados %2, da contagem %3")
                                           .arg(q->value(0).toString())
                                           .arg(q->value(4).toDouble())
                                           .arg(f.pontos));
                }
            }
        }
    }
}

// Prepares the store and the projects, starts the stations together, collects a report from each
// and only then compares, when no station is writing any more. The driver's own connection stays
// open from the preparation to the comparison.
int RodarDriver(const Opcoes& o)
{
    QTemporaryDir dir;
    if (!dir.isValid()) {
        std::fprintf(stderr, "pasta temporária indisponível\n");
        return 2;
    }
    // Server and proxy are declared outside the block that holds `dm`, so the driver's connection
    // is gone before either of them is destroyed.
    std::unique_ptr<ServidorPostgres> servidor;
    std::unique_ptr<ProxyTcp> proxy;
    QByteArray iniEstacao;
    Resultado r;
    QList<QJsonObject> relatorios;
    {
        TfdmApf dm;
        const QString pastaDriver = dir.filePath(QStringLiteral("driver"));
        try {
            QByteArray iniDriver;
            if (o.postgres) {
                QString motivo;
                servidor = ServidorPostgres::Proprio(motivo);
                if (!servidor)
                    throw std::runtime_error(("PostgreSQL indisponível: " + motivo).toStdString());
                const QString base = servidor->novaBase();
                // Set in the driver's environment, where the PostgreSQL client library looks for
                // its default user; the station processes inherit it.
                qputenv("PGUSER", "postgres");
                const auto ini = [&](int porta) {
                    return QStringLiteral("[CurrentVersion]\nAliasType=INTRBASE\nIPServer=%1:%2\nServerName=%3\n")
                        .arg(servidor->host())
                        .arg(porta)
                        .arg(base)
                        .toUtf8();
                };
                iniDriver = ini(servidor->porta());
                iniEstacao = iniDriver;
                // Only the stations are sent through the proxy, by giving them its port. The
                // driver keeps the direct port, so preparing and checking are not slowed by the
                // chosen latency.
                if (o.atrasoMs > 0) {
                    proxy = std::make_unique<ProxyTcp>(servidor->host(), servidor->porta());
                    if (!proxy->ouvindo())
                        throw std::runtime_error("o atraso na rede não pôde ser montado");
                    proxy->definirAtraso(o.atrasoMs);
                    iniEstacao = ini(proxy->porta());
                }
            }
            // Must come before the embedded store's settings are composed, since those use the
            // data folder that uGlobal holds only after this call.
            Conectar(pastaDriver, iniDriver, dm);
            CriarTabelasInstalacao(dm);
            PrepararProjetos(dm);
            if (!o.postgres)
                iniEstacao = QStringLiteral("[CurrentVersion]\nServerName=%1\n").arg(uGlobal.PastaBaseDados).toUtf8();
        } catch (const std::exception& e) {
            std::fprintf(stderr, "preparação falhou: %s\n", e.what());
            return 2;
        }

        // The stations, each a process with its own program folder.
        const QString arquivoIni = dir.filePath(QStringLiteral("estacao.ini"));
        QFile ini(arquivoIni);
        if (!ini.open(QIODevice::WriteOnly) || ini.write(iniEstacao) != iniEstacao.size())
            return 2;
        // Closed before the first station starts, as all of them read this one file.
        ini.close();
        // QProcess cannot be copied or moved, so the vector holds pointers and can grow while
        // earlier stations are already running.
        std::vector<std::unique_ptr<QProcess>> processos;
        for (int i = 0; i < o.estacoes; ++i) {
            const QString pasta = dir.filePath(QStringLiteral("estacao%1").arg(i));
            QDir().mkpath(pasta);
            auto p = std::make_unique<QProcess>();
            // A station's error output goes to the driver's, while its standard output is not
            // passed on, so with --json the driver's standard output holds just its own object.
            p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
            p->start(QCoreApplication::applicationFilePath(),
                     {QStringLiteral("--estacao"), QString::number(i), QStringLiteral("--pasta"), pasta,
                      QStringLiteral("--ini"), arquivoIni, QStringLiteral("--seconds"), QString::number(o.segundos),
                      QStringLiteral("--saida"), dir.filePath(QStringLiteral("estacao%1.json").arg(i))});
            processos.push_back(std::move(p));
        }
        // The stations run side by side; only the waiting is in turn. The allowance is counted
        // from the moment each wait begins, so a later station may have had longer than an earlier
        // one.
        for (int i = 0; i < o.estacoes; ++i) {
            QProcess& p = *processos[size_t(i)];
            // A station stops by itself after its time; one that does not within a minute more is ended.
            if (!p.waitForFinished((o.segundos + 60) * 1000)) {
                p.kill();
                p.waitForFinished(5000);
            }
            QFile f(dir.filePath(QStringLiteral("estacao%1.json").arg(i)));
            // A station that was ended by force, crashed or returned another status is given a
            // report with one error, even if a file exists. That alone makes the run fail.
            if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0 || !f.open(QIODevice::ReadOnly)) {
                relatorios.append(QJsonObject{
                    {"erros", 1},
                    {"mensagens", QJsonArray{QStringLiteral("estação %1 terminou sem relatório").arg(i)}}});
                continue;
            }
            relatorios.append(QJsonDocument::fromJson(f.readAll()).object());
        }
        try {
            Conferir(dm, relatorios, r);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "conferência falhou: %s\n", e.what());
            return 2;
        }
        dm.Desconectar();
    }
    proxy.reset();

    // The overall percentiles are taken over both kinds of save, and the size of this list is the
    // number shown as "gravacoes".
    r.tempos = r.temposInclusao + r.temposAlteracao;
    const double p95Inclusao = Percentil(r.temposInclusao, 0.95), p95Alteracao = Percentil(r.temposAlteracao, 0.95);
    const double p50 = Percentil(r.tempos, 0.50), p95 = Percentil(r.tempos, 0.95), p99 = Percentil(r.tempos, 0.99);
    if (o.json) {
        QJsonArray mensagens;
        for (const QString& m : r.mensagens)
            mensagens.append(m);
        // Times are rounded to two decimals for the output: 12.3456 becomes 12.35.
        const QJsonObject saida{{"estacoes", o.estacoes},
                                {"segundos", o.segundos},
                                {"base", o.postgres ? "postgres" : "sqlite"},
                                {"atraso_ms", o.atrasoMs},
                                {"operacoes", r.operacoes},
                                {"gravacoes", int(r.tempos.size())},
                                {"recusas", r.recusas},
                                {"recusas_em_uso", r.ocupadas},
                                {"erros", r.erros},
                                {"perdidas", r.perdidas},
                                {"duplicadas", r.duplicadas},
                                {"divergentes", r.divergentes},
                                {"totais_divergentes", r.totaisDivergentes},
                                {"linhas", r.linhas},
                                {"p50_ms", std::round(p50 * 100) / 100},
                                {"p95_ms", std::round(p95 * 100) / 100},
                                {"p99_ms", std::round(p99 * 100) / 100},
                                {"p95_inclusao_ms", std::round(p95Inclusao * 100) / 100},
                                {"p95_alteracao_ms", std::round(p95Alteracao * 100) / 100},
                                {"mensagens", mensagens}};
        std::printf("%s\n", QJsonDocument(saida).toJson(QJsonDocument::Compact).constData());
    } else {
        std::printf("estações: %d   segundos: %d   base: %s   atraso: %d ms\n", o.estacoes, o.segundos,
                    o.postgres ? "postgres" : "sqlite", o.atrasoMs);
        std::printf("operações: %d   gravações: %d   recusas (esperadas): %d, das quais em uso: %d   erros "
                    "inesperados: %d\n",
                    r.operacoes, int(r.tempos.size()), r.recusas, r.ocupadas, r.erros);
        std::printf("linhas das estações: %d   perdidas: %d   duplicadas: %d   divergentes: %d   totais divergentes: "
                    "%d\n",
                    r.linhas, r.perdidas, r.duplicadas, r.divergentes, r.totaisDivergentes);
        std::printf("gravação: p50 %.2f ms   p95 %.2f ms   p99 %.2f ms   (p95 da inclusão %.2f ms, da alteração %.2f "
                    "ms)\n",
                    p50, p95, p99, p95Inclusao, p95Alteracao);
        for (const QString& m : r.mensagens)
            std::printf("  %s\n", qPrintable(m));
    }
    // Refusals are left out on purpose of the verdict: they are the expected result of stations
    // competing for the same rows.
    const bool limpo = r.erros == 0 && r.perdidas == 0 && r.duplicadas == 0 && r.divergentes == 0
        && r.totaisDivergentes == 0;
    return limpo ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    Opcoes o;
    if (!LerOpcoes(app.arguments(), o)) {
        Uso();
        return 2;
    }
    // The same executable plays both roles. The driver starts itself again with --estacao and a
    // number, which leads here to RodarEstacao.
    return o.estacao >= 0 ? RodarEstacao(o) : RodarDriver(o);
}
