#pragma once
// The main window: the frame that holds every screen as a child window,
// builds its menus, tool bar and side bar from the command table, guards the
// commands that need a project and applies the enabling rules.

#include "Comandos.h"
#include "Global.h"
#include "RegrasComandos.h"
#include "TeclasTrava.h"

#include <QHash>
#include <QMainWindow>
#include <QStringList>
#include <QPointer>
#include <functional>
#include <optional>

class QAction;
class QLabel;
class QListWidgetItem;
class QMdiArea;
class QMenu;
class QMdiSubWindow;
class QTabBar;
class QToolBar;
class QDockWidget;

/// The project chosen in the project look-up window.
struct ProjetoEscolhido {
    QString aplicacao, projeto, categoria, situacao;
};

class TfMain : public QMainWindow {
    Q_OBJECT
public:
    /// Creates a child window; the main window owns it from then on.
    using FabricaJanela = std::function<QWidget*()>;
    /// Creates a child window for the current project, which the main window hands to it.
    using FabricaComContexto = std::function<QWidget*(const ContextoProjeto&)>;
    /// Shows the project look-up modally; empty when cancelled.
    using SeletorProjeto = std::function<std::optional<ProjetoEscolhido>()>;
    /// Opens the project life cycle window for Suspender, Reativar or Finalizar.
    using JanelaCicloVida = std::function<void(Comando)>;
    /// Runs a command that opens a dialog of its own instead of a child window.
    using AcaoComando = std::function<void()>;

    explicit TfMain(QWidget* pai = nullptr);
    ~TfMain() override;

    /// The title for the current context: product - [application/project/category].
    static QString TituloAtual();
    /// Key under which a command's window is registered (routed commands add "D" or "M").
    static QString ChaveJanela(Comando c, char variante = '\0');

    /// Registers the window a command opens (see ChaveJanela); commands without one say so in a message.
    void DefinirFabrica(const QString& chave, FabricaJanela fabrica);
    void DefinirFabrica(const QString& chave, FabricaComContexto fabrica);
    /// The current project and the signed-on session, typed, as the main window hands them on.
    ContextoProjeto Contexto() const { return ContextoProjetoAtual(); }
    SessaoUsuario Sessao() const { return SessaoAtual(); }
    /// Registers a dialog command under a key (see ChaveJanela); the same guards as a child window apply.
    void DefinirAcao(const QString& chave, AcaoComando acao);
    /// The keys of every registered child window (see ChaveJanela), and the factory of one.
    QStringList ChavesJanelas() const { return fabricas_.keys(); }
    FabricaJanela Fabrica(const QString& chave) const { return fabricas_.value(chave); }
    void DefinirSeletorProjeto(SeletorProjeto seletor) { seletorProjeto_ = std::move(seletor); }
    void DefinirJanelaCicloVida(JanelaCicloVida janela) { janelaCicloVida_ = std::move(janela); }

    /// Runs a command as its menu entry would.
    void Executar(Comando c);
    /// Reloads the settings, re-reads the current project and applies title, bars, panes and enabling rules.
    void AtualizarJanelaPrincipal();
    /// Shows a child window under a key, creating it on first use; it gets one tab in the tab strip.
    QWidget* AbrirJanelaFilha(const QString& chave, const FabricaJanela& fabrica);
    /// Closes every child window and every other ordinary window; the main window stays.
    void FecharJanelasFilhas();
    /// Closes the child windows that show the project (the project list among them); the others stay open.
    void FecharJanelasDoProjeto(const QString& aplicacao, const QString& projeto);
    /// Closes the program without the backup reminder (a failed sign-on ends it).
    void FecharSemLembrete();
    /// Rebuilds the external tool entries after "Configurar..." (at every activation of the window).
    void AtualizarMenuFerramentas();

    QAction* acao(Comando c) const { return acoes_.value(c); }
    QMdiArea* areaFilhas() const { return mdi_; }
    QTabBar* abas() const { return abas_; }
    /// Enabled state of a side-bar item (group title, position).
    bool itemLateralHabilitado(int grupo, int item) const;

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool event(QEvent* e) override;
    bool eventFilter(QObject* objeto, QEvent* e) override;

private:
    void criarAcoes();
    void criarMenus();
    void criarBarraPrincipal();
    void criarBarraAuxiliar();
    void criarBarraLateral();
    void criarBarraStatus();
    void mostrarTravas();
    void seguirBarra(Comando c, QAction* exibir);
    void aplicarAparencia();
    void aplicarRegras();

    bool guardaProjeto(Comando c);
    void selecionarProjeto();
    void comandoCicloVida(Comando c);
    void abrirJanelaDoComando(Comando c);
    void marcarProjetoDaJanela(Comando c, QWidget* janela);
    void alternarBarra(Comando c, bool visivel);
    void abrirDocumentos(Comando c);
    void abrirManual(const QString& arquivo, bool silencioso);
    void abrirSiteAutor();
    void mostrarSobre();
    void desativarSeguranca();
    void iniciarPainelSistema(Comando c);
    void arranjar(Comando c);
    void naoDisponivel(const QString& nome);
    void registrarAba(QMdiSubWindow* sub);
    void abrirAjuda();
    void fundirMenuCadastro(class TfPadraoCadastro* janela);
    bool lembrarBackup();

    QMdiArea* mdi_;
    QToolBar* barraPrincipal_;
    QToolBar* barraAuxiliar_;
    QTabBar* abas_;
    QDockWidget* barraLateral_;
    QLabel* painelVersao_;
    QLabel* painelProduto_;
    QLabel* painelUsuario_;
    QLabel* painelMaiusculas_ = nullptr;
    QLabel* painelNumeros_ = nullptr;
    EstadoTravas travas_;
    const QEvent* teclaContada_ = nullptr; ///< the key release already counted for the lock panes
    QHash<Comando, QAction*> acoes_;
    QList<QList<QListWidgetItem*>> itensLaterais_;
    QHash<QString, FabricaJanela> fabricas_;
    QHash<QString, AcaoComando> acoesComando_;
    bool semLembrete_ = false;
    QHash<QString, QMdiSubWindow*> janelas_;
    SeletorProjeto seletorProjeto_;
    JanelaCicloVida janelaCicloVida_;
    QPointer<QAction> menuFundido_; ///< the active registration window's "Cadastro" menu
    QMenu* menuFerramentas_ = nullptr; ///< "&Ferramentas", whose tool entries follow "Configurar..."
    bool primeiraExibicao_ = true;
};
