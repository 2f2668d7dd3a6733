// medirix-capturas PASTA_SAIDA PASTA_PROGRAMA: starts the workstation as Main.cpp does on a throw-away program
// folder, fills a few sample rows, opens windows and saves pictures of the screen as PNG files. Run it on a
// real display (scripts/screenshot starts a virtual one).

#include "Global.h"
#include "Inicio.h"
#include "JanelaAbertura.h"
#include "ModuloDados.h"
#include "ItensInfluencia.h"
#include "Projetos.h"
#include "RegrasContagem.h"
#include "ServicoFuncoes.h"
#include "RegistroJanelas.h"
#include "TfMain.h"
#include "DadosEstimativa.h"
#include "TfCustoProjetoEstimar.h"
#include "TfJanelaContagem.h"
#include "TfVisualizarRelatorio.h"
#include "ServicoRelatorios.h"
#include "Utilitarios.h"
#include "TabelasAcesso.h"
#include "TfAcesso.h"
#include "TfVerificarBaseDados.h"
#include "BackupBase.h"
#include "Tf2QXBackup.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMdiArea>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPalette>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <cstdio>

namespace {

// Keeps the event loop turning while it waits, so windows paint and timers fire, which a plain
// sleep would block. Each round handles events for up to 20 ms and the clock is read between
// rounds, so the wait can run a little past ms.
void esperar(int ms)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
}

// Closes the child windows and lets their frames go, as the message loop would, so their tabs leave too.
void fecharFilhas(TfMain& principal)
{
    principal.areaFilhas()->closeAllSubWindows();
    // processEvents, which esperar relies on, does not deliver deferred deletions. Without this
    // line a closed window could stay alive as a child of the area, and a later findChild could
    // return it instead of the newly opened one.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void copiarModelos(const QString& origem, const QString& destino)
{
    // The folder has to exist first, as QFile::copy creates none.
    QDir().mkpath(destino);
    // Takes the files directly inside origem and does not descend into subfolders. QFile::copy
    // does not overwrite, so a template already present in destino stays as it is.
    for (const QString& f : QDir(origem).entryList(QDir::Files))
        QFile::copy(QDir(origem).filePath(f), QDir(destino).filePath(f));
}

// A few reports of the sample project exported into the documents folder.
void exportarAmostras(TfdmApf& dm)
{
    // The keys must match the project that amostras saves, FIN and DES01, so this runs only after
    // the sample rows are in the database and the templates are in PastaRelatorios.
    PedidoRelatorio pedido;
    pedido.aplicacao = QStringLiteral("FIN");
    pedido.projeto = QStringLiteral("DES01");
    pedido.categoria = Codigos::Desenvolvimento;
    pedido.dataEmissao = DataHoje();
    // The try block sits inside the loop, so an exception in one report is written to stderr and
    // the next one is still attempted.
    for (Relatorio r : {Relatorio::ContagemDetalhadaD, Relatorio::FuncoesDadosD, Relatorio::FuncoesTransacaoD}) {
        try {
            const RelatorioPreparado p = PrepararRelatorio(dm, r, pedido, uGlobal.PastaRelatorios, uGlobal.PastaDocumentos);
            QStringList arquivos;
            QString erro;
            // The second flag is true just for ContagemDetalhadaD, which therefore goes out with
            // three flags set while the other two reports have two.
            ExportarRelatorio(p, SaidasRelatorio{true, r == Relatorio::ContagemDetalhadaD, true, false}, arquivos, erro);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "relatório de amostra: %s\n", e.what());
        }
    }
}

// Photographs the whole primary screen rather than one widget, so whatever lies on top shows in
// the picture too. The result is false when the PNG could not be saved, and main folds it into its
// exit code.
bool capturar(const QString& arquivo)
{
    // Windows opened or changed just before the call are painted during this wait; without it the
    // picture could show the previous state.
    esperar(400);
    const QPixmap tela = QGuiApplication::primaryScreen()->grabWindow(0);
    const bool ok = tela.save(arquivo, "PNG");
    std::printf("%s %s\n", ok ? "gravada" : "FALHOU", qPrintable(arquivo));
    return ok;
}

// Saves in order of dependence: applications, then one project of FIN, then its functions and
// influence items. main calls it inside its try block, so an exception from here ends the run with
// code 1.
void amostras(TfdmApf& dm)
{
    const struct {
        const char *codigo, *nome, *usuario, *telefones, *email;
    } aplicacoes[] = {
        {"FIN", "Sistema Financeiro", "Marina Albuquerque", "(61) 3333-1200", "marina@exemplo.com.br"},
        {"RH", "Recursos Humanos", "João Peçanha", "(61) 3333-1300", "joao@exemplo.com.br"},
        {"EST", "Controle de Estoque", "Luíza Conceição", "(61) 3333-1400", "luiza@exemplo.com.br"},
        {"PAT", "Patrimônio", "André Simões", "(61) 3333-1500", "andre@exemplo.com.br"},
    };
    for (const auto& a : aplicacoes) {
        Aplicacao ap{a.codigo, QString::fromUtf8(a.nome), QString::fromUtf8(a.usuario), a.telefones, a.email, {}};
        SalvarAplicacao(dm, ap, true);
    }
    // The project object stays in use below: its aplicativo, projeto and categoria are the keys of
    // the functions and of the influence items, so they all belong to the same project.
    Projeto p{"FIN", "DES01", QStringLiteral("Contagem inicial do financeiro"), QStringLiteral("DESENVOLVIMENTO"),
              QDate::currentDate(), {}, QStringLiteral("A")};
    SalvarProjeto(dm, p, true);
    // Functions rated by the counting core, and the characteristics at 3.
    const struct {
        // contagem and itens end up in the fields contagem and itensDados; the first row, for
        // example, gives an ALI with 2 and 25.
        const char *tipo, *descricao;
        int contagem, itens;
    } funcoes[] = {
        {"ALI", "Contas a pagar", 2, 25},      {"ALI", "Fornecedores", 1, 18},      {"AIE", "Tabela de bancos", 1, 6},
        {"EE", "Incluir título a pagar", 2, 12}, {"SE", "Relatório de vencimentos", 3, 22},
        {"CE", "Consultar fornecedor", 1, 8},
    };
    for (const auto& f : funcoes) {
        // NaturezaDoTipo writes its answer through the second argument, and the starting value
        // keeps the variable initialised whatever it does.
        NaturezaFuncao natureza = NaturezaFuncao::Dados;
        NaturezaDoTipo(QString::fromLatin1(f.tipo), natureza);
        // NovaFuncao supplies the starting record for the type and project keys; the three fields
        // set afterwards must be in place before SalvarFuncao receives it.
        Funcao nova = NovaFuncao(natureza, p.categoria, p.aplicativo, p.projeto, QString::fromLatin1(f.tipo));
        nova.descricao = QString::fromUtf8(f.descricao);
        nova.contagem = f.contagem;
        nova.itensDados = f.itens;
        SalvarFuncao(dm, p.categoria, nova, true);
    }
    ItensInfluencia itens;
    // Filling comes first, because the loop below then lowers indexes 6, 8, 11 and 13 to 0 and
    // leaves the rest at 3.
    itens.niveis.fill(3);
    // The four levels computed from check boxes stay at 0, as their boxes are unticked.
    for (int computada : {6, 8, 11, 13})
        itens.niveis[computada] = 0;
    GravarItensInfluencia(dm, p.aplicativo, p.projeto, itens, p.categoria);
}

// The dark scheme of a desktop's Fusion style (qt6ct's "darker" and Breeze Dark are alike).
QPalette PaletaEscura()
{
    QPalette p;
    const QColor janela(53, 53, 53), base(42, 42, 42), desabilitado(127, 127, 127);
    // setColor without a colour group sets the active, inactive and disabled groups alike, so the
    // disabled greys at the end must come after these calls or they would be overwritten.
    p.setColor(QPalette::Window, janela);
    p.setColor(QPalette::WindowText, Qt::white);
    p.setColor(QPalette::Base, base);
    p.setColor(QPalette::AlternateBase, QColor(66, 66, 66));
    p.setColor(QPalette::ToolTipBase, janela);
    p.setColor(QPalette::ToolTipText, Qt::white);
    p.setColor(QPalette::Text, Qt::white);
    p.setColor(QPalette::Button, janela);
    p.setColor(QPalette::ButtonText, Qt::white);
    p.setColor(QPalette::BrightText, Qt::red);
    p.setColor(QPalette::Link, QColor(42, 130, 218));
    p.setColor(QPalette::Highlight, QColor(42, 130, 218));
    p.setColor(QPalette::HighlightedText, Qt::black);
    for (auto papel : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        p.setColor(QPalette::Disabled, papel, desabilitado);
    return p;
}

} // namespace

// Runs as one straight script without entering app.exec(); events are handled in the waits of
// capturar. It returns 2 for wrong arguments, 1 when preparing the database throws or a picture
// fails, and 0 otherwise.
int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    IdentificarAplicacao();
    // MEDIRIX_CAPTURA_ESCURA=1: the pictures under a desktop's dark palette.
    if (qEnvironmentVariableIntValue("MEDIRIX_CAPTURA_ESCURA") == 1) {
        // Fusion draws its controls from the palette, which some native styles ignore in part, so
        // the style is chosen along with the colours. An unset or non-numeric variable reads as 0
        // and leaves the desktop's look.
        QApplication::setStyle(QStringLiteral("Fusion"));
        QApplication::setPalette(PaletaEscura());
    }
    const QStringList args = app.arguments();
    // The program name counts as the first argument, so two folders make three.
    if (args.size() != 3) {
        std::fprintf(stderr, "uso: medirix-capturas PASTA_SAIDA PASTA_PROGRAMA\n");
        return 2;
    }
    // The closing slash lets each picture name be appended directly, and the absolute path holds
    // even if the working directory changes later.
    const QString saida = QDir(args.at(1)).absolutePath() + QLatin1Char('/');
    // QPixmap::save does not create folders, so this comes before the first picture.
    QDir().mkpath(saida);

    PrepararAbertura(args.at(2));
    JanelaAbertura abertura;
    abertura.show();
    // Taken before the database is opened and before the main window exists, so the splash stands
    // alone.
    bool ok = capturar(saida + QStringLiteral("01-abertura.png"));

    TfdmApf dm;
    // The global pointer refers to this local object. dm is declared before principal and so is
    // destroyed after it, which keeps the pointer valid for as long as the windows live.
    dmApf = &dm;
    try {
        AbrirBase(dm);
        const ResultadoPreparacao r = PrepararEstacao(dm);
        // An error reported in the result is only printed and the run goes on, whereas an
        // exception ends it.
        if (!r.erro.isEmpty())
            std::fprintf(stderr, "%s\n", qPrintable(r.erro));
        amostras(dm);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }

    TfMain principal;
    // The registration precedes the first Executar, as every picture of a child window below
    // starts from a command.
    RegistrarJanelas(principal);
    principal.showMaximized();
    // A virtual display has no window manager to maximise the window.
    principal.setGeometry(QGuiApplication::primaryScreen()->availableGeometry());
    // Closed before the next picture so that the splash does not cover the main window.
    abertura.close();
    // capturar stands on the left of && so that it runs even when an earlier picture failed; with
    // ok first, one failure would skip all the rest.
    ok = capturar(saida + QStringLiteral("02-principal.png")) && ok;

    principal.Executar(Comando::RegistrarAplicacao);
    ok = capturar(saida + QStringLiteral("03-registrar-aplicacao-lista.png")) && ok;
    // Switches to the second page of the first tab widget found in the active window. If there is
    // none, the picture is still taken, showing the page already open.
    if (QMdiSubWindow* sub = principal.areaFilhas()->activeSubWindow())
        if (auto* paginas = sub->widget()->findChild<QTabWidget*>())
            paginas->setCurrentIndex(1);
    ok = capturar(saida + QStringLiteral("04-registrar-aplicacao-cadastro.png")) && ok;

    principal.Executar(Comando::RegistrarProjeto);
    ok = capturar(saida + QStringLiteral("05-registrar-projeto.png")) && ok;

    // One window alone in the frame, as its command opens it.
    const auto capturarSo = [&](Comando c, const QString& arquivo) {
        // Closing comes before the command, and the new window is left open afterwards. The code
        // that follows can therefore look it up, as the detailed count preview does.
        fecharFilhas(principal);
        principal.Executar(c);
        ok = capturar(saida + arquivo) && ok;
    };
    capturarSo(Comando::FuncoesDados, QStringLiteral("06-funcoes-tipo-dados.png"));
    capturarSo(Comando::ItensInfluencia, QStringLiteral("07-itens-de-influencia.png"));
    capturarSo(Comando::ContagemDetalhada, QStringLiteral("08-contagem-detalhada.png"));
    // The preview of the detailed count report, with the shipped templates.
    copiarModelos(PastaArquivosDistribuidos() + QStringLiteral("/Reports"), uGlobal.PastaRelatorios);
    // Finds the count window that the last capturarSo left open; closing the child windows before
    // this point would silently drop picture 15.
    if (auto* contagem = principal.areaFilhas()->findChild<TfJanelaContagem*>()) {
        // The preview is looked for among the top-level widgets because it is not a child of the
        // MDI area. The visibility test passes over hidden ones.
        contagem->Visualizar();
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* previa = qobject_cast<TfVisualizarRelatorio*>(w); previa && previa->isVisible()) {
                // Leaves a margin of the main window around the preview: an area of 1920 by 1080
                // at the origin gives 1840 by 1020 at (40, 30).
                previa->setGeometry(QGuiApplication::primaryScreen()->availableGeometry().adjusted(40, 30, -40, -30));
                ok = capturar(saida + QStringLiteral("15-visualizar-contagem-detalhada.png")) && ok;
                previa->close();
            }
    }
    // The cost estimation of the sample project with an environment and a team, on both pages.
    fecharFilhas(principal);
    // Code 1 is the one typed into edtAmbiente below. The two figures agree with each other, as 1
    // / 12 is about 0.0833.
    dm.ExecutarComando(QStringLiteral("INSERT INTO AMBIENTE (CO_AMBIENTE, DESCRICAO, ESFORCO, PRODUTIVIDADE, SLOC) "
                                      "VALUES (1, 'Java corporativo', 12, 0.0833, 53)"));
    dm.ExecutarComando(QStringLiteral("INSERT INTO RECURSO (CO_RECURSO, DESCRICAO, CARGA_HORARIA, CUSTO_HORA) VALUES "
                                      "(1, 'Analista de sistemas', 8, 85), (2, 'Programador', 8, 60)"));
    // Both allocations name resources inserted just above, so the inserts come first, and the
    // window is opened once the team is complete.
    AlocarRecurso(dm, QStringLiteral("FIN"), QStringLiteral("DES01"), 1, 2);
    AlocarRecurso(dm, QStringLiteral("FIN"), QStringLiteral("DES01"), 2, 3);
    principal.Executar(Comando::EstimarCusto);
    if (auto* custo = principal.areaFilhas()->findChild<TfCustoProjetoEstimar*>()) {
        if (QMdiSubWindow* sub = principal.areaFilhas()->activeSubWindow())
            sub->showMaximized();
        // The fields are found by object name, so renaming them in the window means changing these
        // strings too.
        custo->findChild<QLineEdit*>(QStringLiteral("edtAmbiente"))->setText(QStringLiteral("1"));
        custo->findChild<QLineEdit*>(QStringLiteral("edtCustoPF"))->setText(QStringLiteral("450,00"));
        // setText moves no focus, so the handler for leaving the environment field is called by
        // hand, after both values are in.
        custo->AoSairAmbiente();
        ok = capturar(saida + QStringLiteral("13-estimar-custo.png")) && ok;
        if (auto* paginas = custo->findChild<QTabWidget*>(QStringLiteral("pgcCusto")))
            paginas->setCurrentIndex(1);
        ok = capturar(saida + QStringLiteral("14-estimar-custo-cocomo.png")) && ok;
    }
    // The database verification with the analysis of the sample database.
    fecharFilhas(principal);
    principal.Executar(Comando::VerificarBase);
    if (auto* verificacao = principal.areaFilhas()->findChild<TfVerificarBaseDados*>()) {
        if (QMdiSubWindow* sub = principal.areaFilhas()->activeSubWindow())
            sub->setGeometry(8, 8, 760, 600);
        verificacao->Analisar();
    }
    // The numbers name the pictures and do not follow the order of capture: 13 to 15 are already
    // taken by now.
    ok = capturar(saida + QStringLiteral("09-verificar-base-de-dados.png")) && ok;
    // The two backup windows, over a backup of the sample database taken beforehand.
    {
        ServicoBackup servico(dm);
        QString arquivo, erro;
        // A failed backup is only reported, and both windows are still pictured. The title is the
        // same one that EscolherArquivo is given further down.
        if (!servico.Gravar(EspecificacoesBase(uGlobal.PastaBaseDados), uGlobal.PastaBackup,
                            TituloPadraoBackup(QDate::currentDate()), false, arquivo, erro))
            std::fprintf(stderr, "backup de amostra: %s\n", qPrintable(erro));
    }
    capturarSo(Comando::BackupSimplificado, QStringLiteral("10-backup-simplificado.png"));
    fecharFilhas(principal);
    principal.Executar(Comando::BackupAvancado);
    if (auto* avancado = principal.areaFilhas()->findChild<Tf2QXBackup*>()) {
        if (QMdiSubWindow* sub = principal.areaFilhas()->activeSubWindow())
            sub->setGeometry(8, 8, 900, 640);
        ok = capturar(saida + QStringLiteral("11-backup-avancado.png")) && ok;
        if (auto* paginas = avancado->findChild<QTabWidget*>())
            paginas->setCurrentIndex(1);
        avancado->EscolherArquivo(TituloPadraoBackup(QDate::currentDate()));
        ok = capturar(saida + QStringLiteral("12-backup-avancado-recuperar.png")) && ok;
    }

    // The sign-on dialog with a code typed, and the sessions of two workstations besides this one.
    fecharFilhas(principal);
    {
        // Shown with show() rather than exec(), which would block here until the dialog closed.
        // The inner block destroys the dialog before the next windows open.
        TfAcesso acesso(dm, &principal);
        acesso.show();
        acesso.CampoCodigo()->setText(QStringLiteral("0"));
        acesso.CampoSenha()->setFocus();
        ok = capturar(saida + QStringLiteral("20-acesso.png")) && ok;
        acesso.findChild<QPushButton*>(QStringLiteral("btnCancelar"))->click();
    }
    // The person's name travels through the global, since the arguments of RegistrarLogon carry
    // just a workstation and a login. It is set anew before each call and cleared afterwards so
    // that it does not linger in later windows.
    uGlobal.NomeUsuarioAtual = QStringLiteral("Marina Albuquerque");
    RegistrarLogon(dm, QStringLiteral("financeiro-01"), QStringLiteral("marina"));
    uGlobal.NomeUsuarioAtual = QStringLiteral("João Peçanha");
    RegistrarLogon(dm, QStringLiteral("rh-estacao-02"), QStringLiteral("joao"));
    uGlobal.NomeUsuarioAtual.clear();
    principal.Executar(Comando::UsuariosAtividade);
    if (QMdiSubWindow* sub = principal.areaFilhas()->activeSubWindow())
        sub->setGeometry(8, 8, 760, 360);
    ok = capturar(saida + QStringLiteral("21-usuarios-em-atividade.png")) && ok;

    // The auxiliary tools: the document centre over the exported reports, the preferences and a document.
    exportarAmostras(dm);
    // The export comes first so that the files are already in the documents folder when this
    // window opens.
    capturarSo(Comando::CentralDocumentos, QStringLiteral("22-central-de-documentos.png"));
    capturarSo(Comando::Preferencias, QStringLiteral("23-preferencias.png"));
    fecharFilhas(principal);
    principal.Executar(Comando::InformacoesGerais);
    if (QMdiSubWindow* sub = principal.areaFilhas()->activeSubWindow())
        sub->setGeometry(8, 8, 820, 600);
    ok = capturar(saida + QStringLiteral("24-informacoes-gerais.png")) && ok;

    principal.areaFilhas()->closeAllSubWindows();
    principal.close();
    return ok ? 0 : 1;
}
