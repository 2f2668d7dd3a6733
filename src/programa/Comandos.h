#pragma once
// The commands of the main window: one entry per command with its menu
// caption, shortcut, tool-bar hint and side-bar item. The window builds its
// menus, tool bar and side bar from this table; the enabling rules name the
// same identifiers.

#include <QList>
#include <QString>

enum class Comando {
    RegistrarAplicacao, RegistrarProjeto, RegistrarFase, RegistrarAmbiente, RegistrarRecurso, RegistrarEquipe,
    RegistrarParametros, RegistrarUsuario, RegistrarGrupo, Sair,
    FuncoesDados, FuncoesTransacao, ItensInfluencia, ItensNaoMensuraveis, EstruturarProcessos,
    ContagemIndicativa, ContagemEstimada, ContagemDetalhada, EstimarCusto, DetalharFases, DetalharCustos,
    Selecionar, Suspender, Reativar, Finalizar,
    RelatorioDados, RelatorioTransacao, RelatorioProcessos,
    CentralDocumentos, FiltroPdf, FiltroHtml, FiltroXls, FiltroDoc, FiltroTxt, FiltroTodos,
    AtivarSeguranca, DesativarSeguranca, NovoAcesso, IndexarTabelas, BackupAvancado, BackupSimplificado,
    RepararTabelas, VerificarBase, ExportarProjeto, ConfiguracoesRegionais, DataHora, PropriedadesVideo,
    Preferencias, ArquivoConfiguracao, ConfigurarFerramentas,
    VerBarraPrincipal, VerBarraAuxiliar, VerBarraLateral, VerBarraMensagens, UsuariosAtividade,
    Sobre, ManualHlp, ManualRtf, ManualHtml, InformacoesGerais, TermoLicenciamento, SolucionandoProblemas,
    InstalacaoRede, SiteAutor, AtualizarVersao, HistoricoVersoes,
    ArranjoCascata, ArranjoHorizontal, ArranjoVertical,
    ImportarFuncoes,
    Portfolio,
    HistoricoProjeto,
    RegistrarRealizado, CalibrarAmbiente,
};

struct DefinicaoComando {
    Comando comando;
    QString menu;        ///< menu caption, e.g. "&Arquivos"
    QString legenda;     ///< entry caption
    QString atalho;      ///< e.g. "Ctrl+I"; empty when none
    bool separadorAntes = false;
};

/// Every menu entry in menu order.
const QList<DefinicaoComando>& ComandosMenu();
/// The caption of a command's menu entry without its accelerator mark; empty for a command without one.
QString LegendaComando(Comando c);
/// The menus in bar order.
const QStringList& MenusPrincipais();

struct BotaoFerramenta {
    Comando comando;
    QString dica;
    QString icone;      ///< freedesktop icon name; no two buttons share one
    bool separadorAntes = false;
};
/// The main tool bar in order.
const QList<BotaoFerramenta>& BotoesFerramentas();

struct ItemLateral {
    Comando comando;
    QString legenda;
};
struct GrupoLateral {
    QString titulo;
    QList<ItemLateral> itens;
};
/// The three side-bar groups.
const QList<GrupoLateral>& GruposLaterais();
