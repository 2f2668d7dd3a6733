/*
 * Holds the fixed tables from which the main window's menus, tool bar and side bar are described,
 * all keyed by Comando. Each accessor builds its list on the first call and hands out a reference
 * to that same constant list from then on. The menu table is the widest, with one row for each
 * value of the enum, while the tool bar and the side bar repeat a subset under wording of their
 * own. LegendaComando reads the menu table back to turn a command into plain text. Nothing here
 * runs a command or decides whether it is enabled.
 */
#include "Comandos.h"

#include <QStringList>

namespace {
using C = Comando;
} // namespace

// Each text, accelerator mark included, is repeated in the menu field of the rows in ComandosMenu,
// so renaming a menu here means renaming it in all of its rows. The marked letters A, N, P, R, D,
// F, V, U and J are all different, which keeps every menu reachable with Alt and a single letter.
const QStringList& MenusPrincipais()
{
    // A function-local static is initialised once, on the first call, and lives until the program
    // ends, so callers may keep the reference. The accented literals become QString through UTF-8,
    // so this source has to stay saved in that encoding.
    static const QStringList m{"&Arquivos", "A&nálise", "&Projetos", "&Relatórios", "&Documentos",
                               "&Ferramentas", "&Visualizar", "Aj&uda", "&Janelas"};
    return m;
}

// A new command needs a value in the enum and a row here; without the row, LegendaComando returns
// an empty text for it. Rows of one menu stand together, in the same menu order as
// MenusPrincipais, and the position of a row within its group is its position in the menu.
const QList<DefinicaoComando>& ComandosMenu()
{
    // The marked letters do not repeat within a menu, which is why the mark sometimes falls in
    // mid-word, as in "Deta&lhada", where D already belongs to "&Dados". The last value asks for a
    // separator above the entry and is false when left out. Shortcuts work across the whole
    // window, so they must differ between menus too; the four in use are Ctrl+I, Ctrl+E, Ctrl+D
    // and Ctrl+P.
    static const QList<DefinicaoComando> c{
        {C::RegistrarAplicacao, "&Arquivos", "Registrar &Aplicação", ""},
        {C::RegistrarProjeto, "&Arquivos", "Registrar &Projeto", ""},
        {C::RegistrarFase, "&Arquivos", "Registrar &Fase", ""},
        {C::RegistrarAmbiente, "&Arquivos", "Registrar A&mbiente", "", true},
        {C::RegistrarRecurso, "&Arquivos", "Registrar R&ecurso", ""},
        {C::RegistrarEquipe, "&Arquivos", "Registrar E&quipe", ""},
        {C::RegistrarParametros, "&Arquivos", "Registrar Parâme&tros", ""},
        {C::RegistrarUsuario, "&Arquivos", "Registrar &Usuário", ""},
        {C::RegistrarGrupo, "&Arquivos", "Registrar &Grupo", ""},
        {C::Sair, "&Arquivos", "Sai&r", "", true},
        {C::FuncoesDados, "A&nálise", "Funções Tipo &Dados", ""},
        {C::FuncoesTransacao, "A&nálise", "Funções Tipo &Transação", ""},
        {C::ItensInfluencia, "A&nálise", "&Itens de Influência", ""},
        {C::ItensNaoMensuraveis, "A&nálise", "Itens &não-mensuráveis", ""},
        {C::EstruturarProcessos, "A&nálise", "&Estruturar Processos", ""},
        {C::ImportarFuncoes, "A&nálise", "I&mportar Funções", ""},
        {C::ContagemIndicativa, "A&nálise", "Contagem Indi&cativa", "Ctrl+I", true},
        {C::ContagemEstimada, "A&nálise", "Contagem E&stimada", "Ctrl+E"},
        {C::ContagemDetalhada, "A&nálise", "Contagem Deta&lhada", "Ctrl+D"},
        {C::EstimarCusto, "A&nálise", "Estimar Cust&o de Projetos", "Ctrl+P", true},
        {C::DetalharFases, "A&nálise", "Detalhar &Fases", ""},
        {C::DetalharCustos, "A&nálise", "Detalhar C&ustos", ""},
        {C::Selecionar, "&Projetos", "&Selecionar", ""},
        {C::Suspender, "&Projetos", "S&uspender", ""},
        {C::Reativar, "&Projetos", "&Reativar", ""},
        {C::Finalizar, "&Projetos", "&Finalizar", ""},
        {C::HistoricoProjeto, "&Projetos", "&Histórico", "", true},
        {C::RegistrarRealizado, "&Projetos", "Registrar Rea&lizado", "", true},
        {C::CalibrarAmbiente, "&Projetos", "&Calibrar Ambiente", ""},
        {C::RelatorioDados, "&Relatórios", "Funções Tipo &Dados", ""},
        {C::RelatorioTransacao, "&Relatórios", "Funções Tipo &Transação", ""},
        {C::RelatorioProcessos, "&Relatórios", "&Processos", ""},
        {C::Portfolio, "&Relatórios", "P&ortfólio", "", true},
        {C::CentralDocumentos, "&Documentos", "&Central", ""},
        {C::FiltroPdf, "&Documentos", "&PDFs", "", true},
        {C::FiltroHtml, "&Documentos", "&HTMLs", ""},
        {C::FiltroXls, "&Documentos", "&XLSs", ""},
        {C::FiltroDoc, "&Documentos", "&DOCs", ""},
        {C::FiltroTxt, "&Documentos", "&TXTs", ""},
        {C::FiltroTodos, "&Documentos", "T&odos", ""},
        {C::AtivarSeguranca, "&Ferramentas", "&Ativar Nível de Segurança", ""},
        {C::DesativarSeguranca, "&Ferramentas", "&Desativar Nível de Segurança", ""},
        {C::NovoAcesso, "&Ferramentas", "&Novo Acesso", ""},
        {C::IndexarTabelas, "&Ferramentas", "&Indexar Tabelas", "", true},
        {C::BackupAvancado, "&Ferramentas", "&Backup / Restore (Avançada)", ""},
        {C::BackupSimplificado, "&Ferramentas", "Backup / Restore (&Simplificada)", ""},
        {C::RepararTabelas, "&Ferramentas", "&Reparar Tabelas", ""},
        {C::VerificarBase, "&Ferramentas", "&Verificar Base de Dados", ""},
        {C::ExportarProjeto, "&Ferramentas", "&Exportar Projeto (Quorvex)", ""},
        {C::ConfiguracoesRegionais, "&Ferramentas", "&Configurações Regionais", "", true},
        {C::DataHora, "&Ferramentas", "Da&ta e Hora", ""},
        {C::PropriedadesVideo, "&Ferramentas", "&Propriedades de Vídeo", ""},
        {C::Preferencias, "&Ferramentas", "Pre&ferências", "", true},
        {C::ArquivoConfiguracao, "&Ferramentas", "Arquivo de C&onfiguração", ""},
        {C::ConfigurarFerramentas, "&Ferramentas", "Confi&gurar...", "", true},
        {C::VerBarraPrincipal, "&Visualizar", "Barra &Principal", ""},
        {C::VerBarraAuxiliar, "&Visualizar", "Barra A&uxiliar", ""},
        {C::VerBarraLateral, "&Visualizar", "Barra &Lateral", ""},
        {C::VerBarraMensagens, "&Visualizar", "Barra de &Mensagens", ""},
        {C::UsuariosAtividade, "&Visualizar", "Usuários em A&tividade", "", true},
        {C::Sobre, "Aj&uda", "&Sobre", ""},
        {C::ManualHlp, "Aj&uda", "Manual (&HLP)", ""},
        {C::ManualRtf, "Aj&uda", "Manual (&RTF)", ""},
        {C::ManualHtml, "Aj&uda", "Manual (HT&ML)", ""},
        {C::InformacoesGerais, "Aj&uda", "&Informações Gerais", ""},
        {C::TermoLicenciamento, "Aj&uda", "Termo de &Licenciamento", ""},
        {C::SolucionandoProblemas, "Aj&uda", "Solucionando &Problemas", ""},
        {C::InstalacaoRede, "Aj&uda", "Instalação em Re&de", ""},
        {C::SiteAutor, "Aj&uda", "Site do &autor", "", true},
        {C::AtualizarVersao, "Aj&uda", "Atuali&zar Versão", ""},
        {C::HistoricoVersoes, "Aj&uda", "Histórico de &Versões", "", true},
        {C::ArranjoCascata, "&Janelas", "Arranjo em &Cascata", ""},
        {C::ArranjoHorizontal, "&Janelas", "Arranjo &Horizontal", ""},
        {C::ArranjoVertical, "&Janelas", "Arranjo &Vertical", ""},
    };
    return c;
}

// The hints are written out here rather than taken from LegendaComando, so they may differ from
// the menu: FuncoesDados reads "Funções do Tipo Dados" here and "Funções Tipo Dados" there. A
// caption changed in one table does not change in the other.
const QList<BotaoFerramenta>& BotoesFerramentas()
{
    // Three separators split the 25 buttons into runs of 9, 11, 4 and 1, which follow the first
    // three menus and end with Sair on its own. The flags are independent of those in the menu
    // table: RegistrarAmbiente has a separator in the menu and none here.
    static const QList<BotaoFerramenta> b{
        {C::RegistrarAplicacao, "Registrar Aplicação", "applications-office"},
        {C::RegistrarProjeto, "Registrar Projeto", "x-office-document"},
        {C::RegistrarFase, "Registrar Fase", "x-office-calendar"},
        {C::RegistrarAmbiente, "Registrar Ambiente", "computer"},
        {C::RegistrarRecurso, "Registrar Recurso", "contact-new"},
        {C::RegistrarEquipe, "Registrar Equipe", "system-users"},
        {C::RegistrarParametros, "Registrar Parâmetros", "preferences-other"},
        {C::RegistrarUsuario, "Registrar Usuário", "avatar-default"},
        {C::RegistrarGrupo, "Registrar Grupo", "network-workgroup"},
        {C::FuncoesDados, "Funções do Tipo Dados", "drive-harddisk", true},
        {C::FuncoesTransacao, "Funções do Tipo Transação", "network-transmit-receive"},
        {C::ItensInfluencia, "Itens de Influência", "preferences-system"},
        {C::ItensNaoMensuraveis, "Itens não-mensuráveis", "insert-object"},
        {C::EstruturarProcessos, "Estruturar Processos", "format-indent-more"},
        {C::ContagemIndicativa, "Contagem Indicativa", "input-dialpad"},
        {C::ContagemEstimada, "Contagem Estimada", "x-office-presentation"},
        {C::ContagemDetalhada, "Contagem Detalhada", "x-office-spreadsheet"},
        {C::EstimarCusto, "Estimar Custos de Projetos", "applications-science"},
        {C::DetalharFases, "Detalhar Fases", "task-due"},
        {C::DetalharCustos, "Detalhar Custos", "document-properties"},
        {C::Selecionar, "Selecionar Projeto", "edit-find", true},
        {C::Suspender, "Suspender Projeto", "media-playback-pause"},
        {C::Reativar, "Reativar Projeto", "media-playback-start"},
        {C::Finalizar, "Finalizar Projeto", "emblem-default"},
        {C::Sair, "Sair do Aplicativo", "application-exit", true},
    };
    return b;
}

// Lists the same commands as the tool bar in the same order, except Sair, so a command added to
// one of them probably belongs in the other as well.
const QList<GrupoLateral>& GruposLaterais()
{
    // The titles are plain text without accelerator marks, so they do not equal the menu texts:
    // "Análise" here is "A&nálise" there, and comparing the two needs the mark removed first.
    static const QList<GrupoLateral> g{
        {"Arquivos",
         {{C::RegistrarAplicacao, "Registrar Aplicação"}, {C::RegistrarProjeto, "Registrar Projeto"},
          {C::RegistrarFase, "Registrar Fase"}, {C::RegistrarAmbiente, "Registrar Ambiente"},
          {C::RegistrarRecurso, "Registrar Recurso"}, {C::RegistrarEquipe, "Registrar Equipe"},
          {C::RegistrarParametros, "Registrar Parâmetros"}, {C::RegistrarUsuario, "Registrar Usuário"},
          {C::RegistrarGrupo, "Registrar Grupo"}}},
        {"Análise",
         {{C::FuncoesDados, "Funções Dados"}, {C::FuncoesTransacao, "Funções Transação"},
          {C::ItensInfluencia, "Itens de Influência"}, {C::ItensNaoMensuraveis, "Itens não-mensuráveis"},
          {C::EstruturarProcessos, "Estruturar Processos"}, {C::ContagemIndicativa, "Contagem Indicativa"},
          {C::ContagemEstimada, "Contagem Estimada "}, {C::ContagemDetalhada, "Contagem Detalhada"},
          {C::EstimarCusto, "Estimar Custos"}, {C::DetalharFases, "Detalhar Fases"},
          {C::DetalharCustos, "Detalhar Custos"}}},
        {"Projetos",
         {{C::Selecionar, "Selecionar"}, {C::Suspender, "Suspender"}, {C::Reativar, "Reativar"},
          {C::Finalizar, "Finalizar"}}},
    };
    return g;
}

// Searches the menu table from the top and returns at the first match, so a command should keep a
// single row. EstimarCusto, stored as "Estimar Cust&o de Projetos", comes back as "Estimar Custo
// de Projetos". The result does not identify a command, since FuncoesDados and RelatorioDados both
// give "Funções Tipo Dados".
QString LegendaComando(Comando c)
{
    // The caption is copied before the marks are removed, because remove changes the string in
    // place and the shared table is constant. It deletes every ampersand, so a caption meant to
    // show a literal one would lose it here.
    for (const DefinicaoComando& d : ComandosMenu())
        if (d.comando == c)
            return QString(d.legenda).remove(QLatin1Char('&'));
    // Reached only for a value that has no row in the table.
    return QString();
}
