// bench_viagens: the round trips of the windows' actions on the server store. A private PostgreSQL server on
// loopback holds the application "BENCH" with its active development project of 20,000 (or --functions) data and
// as many transactional functions; the program reaches it through a loopback forwarder that counts what the program
// sends (one piece, one round trip) and can hold every piece for a while; the server logs every statement, which
// are counted too. Each action runs once to warm the caches,
// then once without and once with the added latency (--latency-ms, default 30, per round trip):
//   - opening the data-function window until its list holds every row;
//   - including one function through that window (F2, fields, F5);
//   - opening "Contagem Detalhada";
//   - opening the cost estimate and choosing an environment (size, effort, schedule);
//   - opening the application registration window with its list.
//
//   bench_viagens [--latency-ms MS] [--functions N]   (N functions of each nature, 20,000 unless told)

#include "BaseBancada.h"
#include "EstruturaBase.h"
#include "Global.h"
#include "ModuloDados.h"
#include "ProxyTcp.h"
#include "ServidorPostgres.h"
#include "TfAplicativoRegistrar.h"
#include "TfContagemDetalhada.h"
#include "TfCustoProjetoEstimar.h"
#include "TfFuncaoRegistrar.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <functional>
#include <memory>

namespace {

void Teclar(QWidget* janela, int tecla)
{
    QWidget* alvo = janela->focusWidget() ? janela->focusWidget() : janela;
    QKeyEvent aperto(QEvent::KeyPress, tecla, Qt::NoModifier);
    QKeyEvent solta(QEvent::KeyRelease, tecla, Qt::NoModifier);
    QApplication::sendEvent(alvo, &aperto);
    QApplication::sendEvent(alvo, &solta);
}

void Fechar(TfFormPadrao* j)
{
    j->Fechar();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

/// An action: what `preparar` does (opening a window the action works in) is not counted; `executar` is.
struct Acao {
    const char* nome;
    std::function<void(TfFormPadrao*)> executar;
    std::function<TfFormPadrao*()> preparar = [] { return nullptr; };
};

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    int atraso = 30, funcoes = FuncoesBancada;
    const QStringList args = app.arguments();
    for (int i = 1; i < args.size(); i += 2) {
        bool ok = i + 1 < args.size();
        const int valor = ok ? args.at(i + 1).toInt(&ok) : 0;
        if (ok && args.at(i) == QLatin1String("--latency-ms") && valor >= 0 && valor <= 1000)
            atraso = valor;
        else if (ok && args.at(i) == QLatin1String("--functions") && valor >= 1 && valor <= 200000)
            funcoes = valor;
        else {
            std::fprintf(stderr, "uso: bench_viagens [--latency-ms MS] [--functions N]\n");
            return 2;
        }
    }
    // A message box nobody answers would hold the run: every modal window is closed after a second.
    QTimer vigia;
    QObject::connect(&vigia, &QTimer::timeout, [] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            std::fprintf(stderr, "janela modal fechada: %s\n", qPrintable(modal->windowTitle()));
            modal->close();
        }
    });
    vigia.start(1000);

    QString motivo;
    std::unique_ptr<ServidorPostgres> servidor = ServidorPostgres::Proprio(motivo);
    if (!servidor) {
        std::fprintf(stderr, "PostgreSQL indisponível: %s\n", qPrintable(motivo));
        return 2;
    }
    const QString base = servidor->novaBase();
    ProxyTcp proxy(servidor->host(), servidor->porta());
    if (!proxy.ouvindo())
        return 2;
    qputenv("PGUSER", "postgres");
    QTemporaryDir dir;
    uGlobal = EstadoGlobal{};
    LerVersaoPrograma();
    PrepararPastas(dir.path());
    {
        QFile ini(uGlobal.ArquivoIni);
        if (!ini.open(QIODevice::WriteOnly))
            return 2;
        ini.write(QStringLiteral("[CurrentVersion]\nAliasType=INTRBASE\nIPServer=%1:%2\nServerName=%3\n")
                      .arg(servidor->host())
                      .arg(proxy.porta())
                      .arg(base)
                      .toUtf8());
    }
    {
        TfdmApf dm;
        dmApf = &dm;
        try {
            dm.Conectar();
            CriarTabelasInstalacao(dm);
            PovoarBancada(dm, false, funcoes);
            dm.ExecutarComando("INSERT INTO AMBIENTE (CO_AMBIENTE, DESCRICAO, ESFORCO, PRODUTIVIDADE, SLOC) "
                               "VALUES (10, 'Java', 16, 0.0625, 50)");
        } catch (const std::exception& e) {
            std::fprintf(stderr, "preparação falhou: %s\n", e.what());
            return 2;
        }
        // The server writes every statement to its log (beside its data folder), where they are counted.
        QString dados;
        dm.ConsultarValor(QStringLiteral("SHOW data_directory"), dados);
        const QString arquivoLog = QFileInfo(dados).absolutePath() + QStringLiteral("/log.txt");
        servidor->executar(QStringLiteral("ALTER SYSTEM SET log_statement = 'all'"));
        servidor->executar(QStringLiteral("SELECT pg_reload_conf()"));
        QThread::msleep(300);
        const auto tamanhoLog = [&arquivoLog] { return QFileInfo(arquivoLog).size(); };
        const auto comandosDesde = [&arquivoLog](qint64 inicio) {
            QFile f(arquivoLog);
            if (!f.open(QIODevice::ReadOnly) || !f.seek(inicio))
                return -1;
            int n = 0;
            for (const QByteArray& linha : f.readAll().split('\n'))
                if (linha.contains("LOG:  statement: ") || linha.contains("LOG:  execute "))
                    ++n;
            return n;
        };
        EstadoGlobal& g = uGlobal;
        g.AplicacaoAtual = QStringLiteral("BENCH");
        g.ProjetoAtual = QStringLiteral("D");
        g.CategoriaAtual = QStringLiteral("DESENVOLVIMENTO");
        g.SituacaoAtual = QStringLiteral("A");

        int n = 0;
        const Acao acoes[] = {
            {"abrir a janela de funções de dados",
             [funcoes](TfFormPadrao*) {
                 auto* j = new TfFuncaoTipoDadosDRegistrar;
                 j->show();
                 QApplication::processEvents();
                 if (j->Conjunto()->rowCount() != funcoes)
                     std::fprintf(stderr, "a lista tem %d linhas\n", int(j->Conjunto()->rowCount()));
                 Fechar(j);
             }},
            {"salvar uma função pela janela",
             [](TfFormPadrao* j) {
                 Teclar(j, Qt::Key_F5);
                 QApplication::processEvents();
                 if (static_cast<TfFuncaoRegistrar*>(j)->EmEdicao())
                     std::fprintf(stderr, "a gravação foi recusada\n");
             },
             [&n]() -> TfFormPadrao* {
                 auto* j = new TfFuncaoTipoDadosDRegistrar;
                 j->show();
                 QApplication::processEvents();
                 Teclar(j, Qt::Key_F2);
                 j->findChild<QLineEdit*>(QStringLiteral("edtDescricao"))->setText(QStringLiteral("Nova %1").arg(++n));
                 j->findChild<QLineEdit*>(QStringLiteral("edtContagem"))->setText(QStringLiteral("3"));
                 j->findChild<QLineEdit*>(QStringLiteral("edtItens"))->setText(QStringLiteral("30"));
                 return j;
             }},
            {"abrir \"Contagem Detalhada\"",
             [](TfFormPadrao*) {
                 auto* j = new TfContagemDetalhada(QStringLiteral("DESENVOLVIMENTO"));
                 j->show();
                 QApplication::processEvents();
                 Fechar(j);
             }},
            {"estimar (abrir a estimativa e escolher o ambiente)",
             [](TfFormPadrao*) {
                 auto* j = new TfCustoProjetoDEstimar(ContextoProjetoAtual());
                 j->show();
                 QApplication::processEvents();
                 j->findChild<QLineEdit*>(QStringLiteral("edtAmbiente"))->setText(QStringLiteral("10"));
                 j->AoSairAmbiente();
                 QApplication::processEvents();
                 Fechar(j);
             }},
            {"abrir o cadastro de aplicações",
             [](TfFormPadrao*) {
                 auto* j = new TfAplicativoRegistrar;
                 j->show();
                 QApplication::processEvents();
                 Fechar(j);
             }},
        };
        std::printf("%d funções de cada natureza, atraso de %d ms por viagem\n", funcoes, atraso);
        std::printf("%-52s %9s %8s %10s %13s\n", "ação", "comandos", "viagens", "ms", "ms (+atraso)");
        for (const Acao& a : acoes) {
            long viagens = 0;
            int comandos = 0;
            double ms[2] = {0, 0};
            // Each action runs once to warm the caches, then is counted without and with the latency.
            for (int volta = 0; volta < 3; ++volta) {
                proxy.definirAtraso(volta == 2 ? atraso : 0);
                TfFormPadrao* janela = a.preparar();
                const long antes = proxy.envios();
                const qint64 inicioLog = tamanhoLog();
                QElapsedTimer t;
                t.start();
                a.executar(janela);
                if (volta > 0)
                    ms[volta - 1] = double(t.nsecsElapsed()) / 1e6;
                if (volta == 1) {
                    viagens = proxy.envios() - antes;
                    comandos = comandosDesde(inicioLog);
                }
                if (janela)
                    Fechar(janela);
            }
            std::printf("%-52s %9d %8ld %10.1f %13.1f\n", a.nome, comandos, viagens, ms[0], ms[1]);
            std::fflush(stdout);
        }
        proxy.definirAtraso(0);
        dm.Desconectar();
    }
    return 0;
}
