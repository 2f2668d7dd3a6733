/*
 * Exercises the external tools list, kept in QSettings as numbered slots of a Key (title) and a
 * Path, from storage up to a running program. The first tests call the list functions directly,
 * the next drive the TfAddTools window through its named child widgets, and the last go through
 * the TfMain menu and ExecutarFerramenta. gravarSlot and slotsGravados go to the settings
 * themselves, so stored results are checked without relying on the list functions. The fixture's
 * mensagens_ collects the texts shown to the user, while objects such as RespostaCaixas and
 * AberturasInterceptadas must exist before the action whose dialog or file opening they catch.
 */
#include "ApoioFerramentas.h"
#include "ApoioJanelas.h"
#include "FerramentasExternas.h"
#include "Global.h"
#include "RegistroJanelas.h"
#include "TabelasAcesso.h"
#include "TfAddTools.h"
#include "TfMain.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMap>
#include <QMenu>
#include <QPushButton>
#include <QSettings>
#include <QTest>
#include <QTemporaryDir>
#include <QTimer>

namespace {

// Writes slot n as the registry would hold it.
void gravarSlot(int n, const QString& titulo, const QString& caminho)
{
    // QSettings objects for the same store share their values within a process, so what is written
    // here is seen at once by any other instance, with no sync in between.
    QSettings s(QStringLiteral("Tarvok"), QStringLiteral("Medirix"));
    s.beginGroup(QStringLiteral("Tools"));
    s.setValue(QStringLiteral("Key%1").arg(n), titulo);
    s.setValue(QStringLiteral("Path%1").arg(n), caminho);
}

// Slot n -> "title|path"; free slots are left out.
QMap<int, QString> slotsGravados()
{
    QSettings s(QStringLiteral("Tarvok"), QStringLiteral("Medirix"));
    s.beginGroup(QStringLiteral("Tools"));
    QMap<int, QString> r;
    // Only slots 0 to 19 are read, so an entry written outside that range, such as Key25, does not
    // appear in the result.
    for (int n = 0; n < 20; ++n) {
        const QString t = s.value(QStringLiteral("Key%1").arg(n)).toString();
        const QString p = s.value(QStringLiteral("Path%1").arg(n)).toString();
        // Either half is enough to report the slot. A deletion that cleared the title but left the
        // path would show up as "|/usr/bin/firefox" and fail the comparison.
        if (!t.isEmpty() || !p.isEmpty())
            r.insert(n, t + QLatin1Char('|') + p);
    }
    return r;
}

QStringList itens(QListWidget* lista)
{
    QStringList r;
    for (int i = 0; i < lista->count(); ++i)
        r << lista->item(i)->text();
    return r;
}

template <typename T>
T* filho(QWidget* janela, const char* nome)
{
    // Finds the child by objectName and type together, so renaming a widget or changing its class
    // makes the tests fail here, with the name in the message. EXPECT is used because ASSERT
    // cannot be used in a function that returns a value.
    T* w = janela->findChild<T*>(QLatin1String(nome));
    EXPECT_NE(w, nullptr) << nome;
    return w;
}

// The actions of "&Ferramentas" after "Configurar...".
QList<QAction*> depoisDeConfigurar(TfMain& w)
{
    QAction* configurar = w.acao(Comando::ConfigurarFerramentas);
    QMenu* menu = nullptr;
    // An action can sit in several widgets, for instance a toolbar as well as a menu. The cast
    // gives null for whatever is not a menu, so after the loop menu is either the first QMenu
    // found or null.
    for (QObject* o : configurar->associatedObjects())
        if ((menu = qobject_cast<QMenu*>(o)))
            break;
    EXPECT_NE(menu, nullptr);
    if (!menu)
        return {};
    // This is a snapshot. A rebuild of the menu may replace the actions, so tests call this
    // function again afterwards instead of keeping an earlier list.
    const QList<QAction*> todas = menu->actions();
    // With "Configurar...", a separator and "Alfa" in the menu, the result is the separator and
    // "Alfa": index 0 is the separator and the first tool is at index 1.
    return todas.mid(todas.indexOf(configurar) + 1);
}

QStringList legendas(const QList<QAction*>& acoes)
{
    QStringList r;
    // A separator becomes "-", so that its presence and position can be compared together with the
    // titles. Texts are taken raw, with any "&&" still doubled.
    for (QAction* a : acoes)
        r << (a->isSeparator() ? QStringLiteral("-") : a->text());
    return r;
}

} // namespace

// Both "/" and "\\" end a folder name, whatever the platform. Only the last extension goes
// ("relatorio.tar.gz" gives "relatorio.tar"), a leading dot is not taken for an extension
// (".oculto" stays), surrounding blanks are trimmed, and a path ending in a slash proposes
// nothing.
TEST(TituloProposto, NomeDoArquivoSemPastaNemExtensao)
{
    const struct {
        const char* programa;
        const char* titulo;
    } casos[] = {
        {"/opt/apps/calc", "calc"},
        {"C:\\Apps\\calc.exe", "calc"},
        {"C:/Program Files/Editor/Editor.EXE", "Editor"},
        {"\\\\servidor\\ferramentas\\relatorio.tar.gz", "relatorio.tar"},
        {"  /usr/bin/gnome-calculator  ", "gnome-calculator"},
        {"/home/ana/.local/bin/.oculto", ".oculto"},
        {"planilha.xlsx", "planilha"},
        {"/opt/apps/", ""},
        {"", ""},
    };
    for (const auto& c : casos)
        EXPECT_EQ(TituloProposto(QString::fromUtf8(c.programa)), QString::fromUtf8(c.titulo)) << c.programa;
}

using ListaFerramentas = TesteFerramentas;

TEST_F(ListaFerramentas, SlotsLivresOrdemEBuscaSemCaixa)
{
    gravarSlot(0, "Calculadora", "/opt/apps/calc");
    // A path without a title does not make a tool: this slot counts as free, and PrimeiroSlotLivre
    // gives 1 below.
    gravarSlot(1, "", "/lixo");
    gravarSlot(4, "Editor", "/opt/apps/editor");
    // Slot 25 lies outside the twenty slots, so it must not be listed even though it has a title.
    gravarSlot(25, "Fora", "");
    const QList<FerramentaExterna> lista = ListarFerramentas();
    ASSERT_EQ(lista.size(), 2);
    EXPECT_EQ(lista.at(0).slot, 0);
    EXPECT_EQ(lista.at(1).slot, 4);
    EXPECT_EQ(TitulosFerramentas(), (QStringList{"Calculadora", "Editor"}));
    EXPECT_EQ(PrimeiroSlotLivre(), 1);

    const auto achada = LocalizarFerramenta("EDITOR");
    ASSERT_TRUE(achada);
    EXPECT_EQ(achada->caminho, "/opt/apps/editor");
    // The search ignores case but compares the whole title; a prefix finds nothing.
    EXPECT_FALSE(LocalizarFerramenta("Edit"));

    // The new tool takes the first gap, slot 1, and replaces the stray "/lixo" path there, instead
    // of going after slot 4.
    EXPECT_EQ(IncluirFerramenta("Navegador", "/usr/bin/firefox"), 1);
    EXPECT_EQ(IncluirFerramenta("   ", "/usr/bin/vazio"), -1) << "a blank title is no tool";
    EXPECT_TRUE(AlterarCaminhoFerramenta("calculadora", "/usr/bin/bc"));
    EXPECT_FALSE(AlterarCaminhoFerramenta("Inexistente", "/x"));
    EXPECT_EQ(ExcluirFerramenta("navegador"), 1);
    // Slot 1 is missing altogether, which shows that the deletion cleared the path as well as the
    // title. The other slots keep their numbers.
    EXPECT_EQ(slotsGravados(), (QMap<int, QString>{{0, "Calculadora|/usr/bin/bc"}, {4, "Editor|/opt/apps/editor"}}));
}

TEST_F(ListaFerramentas, VinteSlotsEsgotamALista)
{
    // IncluirFerramenta returns the slot it used, so filling an empty list must give 0, 1, 2 and
    // so on up to the last one.
    for (int i = 0; i < MaximoFerramentas; ++i)
        ASSERT_EQ(IncluirFerramenta(QStringLiteral("F%1").arg(i), QStringLiteral("/p/%1").arg(i)), i);
    EXPECT_EQ(PrimeiroSlotLivre(), -1);
    EXPECT_EQ(IncluirFerramenta("Mais uma", "/p/x"), -1);
    EXPECT_EQ(ListarFerramentas().size(), MaximoFerramentas);
}

TEST_F(ListaFerramentas, ReescritaSemLacunasLevaOsCaminhos)
{
    gravarSlot(2, "A", "/a");
    gravarSlot(7, "B", "/b");
    gravarSlot(19, "C", "/c");
    // Titles are matched without case but stored as given: "c" finds the path of "C" and is
    // written as "c". Slot 2 held A and must end with B, and slots 7 and 19 must end empty, so
    // each path has to follow its title and leftovers have to be cleared.
    ReescreverFerramentas({"c", "A", "B"});
    EXPECT_EQ(slotsGravados(), (QMap<int, QString>{{0, "c|/c"}, {1, "A|/a"}, {2, "B|/b"}}));
}

// ---- The configuration window ---------------------------------------------------

using JanelaFerramentas = TesteFerramentas;

// With security on, a tool's program runs with the rights of whoever starts it: only the supervisor configures them.
TEST_F(JanelaFerramentas, ComSegurancaAtivaSoOSupervisorConfigura)
{
    IncluirFerramenta("Editor", "/opt/apps/editor");
    // The current user is global state that outlives this test, so it is kept here and put back at
    // the end.
    const QString usuario = uGlobal.UsuarioAtual;
    struct Caso {
        bool seguranca;
        const char* usuario;
        bool pode;
    } casos[] = {{false, "3", true}, {false, "0", true}, {true, "0", true}, {true, "3", false}};
    // User "0" may configure in both states; user "3" may only while security is off. The order of
    // the cases matters: the last one leaves security on with user "3", which the window check
    // after the loop depends on.
    for (const Caso& c : casos) {
        if (c.seguranca)
            InserirMarcadorSeguranca(base_.dm());
        else
            RemoverMarcadorSeguranca(base_.dm());
        uGlobal.UsuarioAtual = QString::fromLatin1(c.usuario);
        EXPECT_EQ(TfAddTools::PodeConfigurar(), c.pode) << c.seguranca << c.usuario;
    }
    // A Técnico with security on is told why, and the window does not open.
    mensagens_.clear();
    TfAddTools j;
    // The refusal has to come from exec itself. If the window did open, the call would stay in its
    // modal loop and the test would not go on.
    EXPECT_EQ(j.exec(), int(QDialog::Rejected));
    EXPECT_FALSE(j.isVisible());
    EXPECT_EQ(mensagens_, QStringList{"Com a segurança ativa, só o supervisor configura as ferramentas externas."});
    EXPECT_EQ(slotsGravados(), (QMap<int, QString>{{0, "Editor|/opt/apps/editor"}}));
    RemoverMarcadorSeguranca(base_.dm());
    uGlobal.UsuarioAtual = usuario;
}

TEST_F(JanelaFerramentas, NovoPropoeOTituloEAdicionaNoPrimeiroSlotLivre)
{
    IncluirFerramenta("Editor", "/opt/apps/editor");
    TfAddTools j;
    Ativar(&j);
    auto* titulo = filho<QLineEdit>(&j, "edtTitulo");
    auto* programa = filho<QLineEdit>(&j, "edtPrograma");
    EXPECT_EQ(itens(j.Lista()), QStringList{"Editor"});
    EXPECT_FALSE(titulo->isEnabled());
    EXPECT_FALSE(programa->isEnabled());
    EXPECT_TRUE(filho<QPushButton>(&j, "btnNovo")->isEnabled());
    EXPECT_FALSE(filho<QPushButton>(&j, "btnEditar")->isEnabled());
    EXPECT_FALSE(filho<QPushButton>(&j, "btnExcluir")->isEnabled());
    EXPECT_FALSE(filho<QPushButton>(&j, "btnAdicionar")->isEnabled());
    // The move button is enabled even with nothing selected; MoverEFecharReescreveSemLacunas shows
    // a first click on btnParaBaixo merely selecting an entry.
    EXPECT_TRUE(filho<QPushButton>(&j, "btnParaCima")->isEnabled());

    filho<QPushButton>(&j, "btnNovo")->click();
    EXPECT_TRUE(titulo->isEnabled());
    EXPECT_TRUE(programa->isEnabled());
    EXPECT_TRUE(filho<QPushButton>(&j, "btnSelecionaPasta")->isEnabled());
    EXPECT_TRUE(filho<QPushButton>(&j, "btnCancelar")->isEnabled());
    // A widget has focus only inside the active window, which is why the window is activated
    // first.
    EXPECT_TRUE(programa->hasFocus());
    // The path arrives one character at a time, so the proposal is recomputed as it grows and must
    // end at "calc" rather than stop at an earlier part of the path.
    QTest::keyClicks(programa, "/opt/apps/calc");
    EXPECT_EQ(titulo->text(), "calc");
    EXPECT_TRUE(filho<QPushButton>(&j, "btnAdicionar")->isEnabled());
    titulo->setText("   ");
    EXPECT_FALSE(filho<QPushButton>(&j, "btnAdicionar")->isEnabled()) << "a blank title adds nothing";
    titulo->setText("Calculadora");
    filho<QPushButton>(&j, "btnAdicionar")->click();

    EXPECT_EQ(itens(j.Lista()), (QStringList{"Editor", "Calculadora"}));
    // Editor holds slot 0, so the new tool goes to slot 1. It is stored as soon as btnAdicionar is
    // clicked, without waiting for the window to close.
    EXPECT_EQ(slotsGravados(), (QMap<int, QString>{{0, "Editor|/opt/apps/editor"}, {1, "Calculadora|/opt/apps/calc"}}));
    EXPECT_TRUE(titulo->text().isEmpty());
    EXPECT_FALSE(titulo->isEnabled());
    EXPECT_FALSE(programa->isEnabled());
    EXPECT_FALSE(filho<QPushButton>(&j, "btnAdicionar")->isEnabled());
    EXPECT_TRUE(mensagens_.isEmpty()) << mensagens_.join("|").toStdString();
}

TEST_F(JanelaFerramentas, ProgramaEscolhidoNoDialogoPropoeOTitulo)
{
    const QString programa = criarPrograma("planilhas.bin");
    TfAddTools j;
    Ativar(&j);
    filho<QPushButton>(&j, "btnNovo")->click();
    // Set up before the click, because the file dialog it answers opens while click() is still
    // running.
    RespostaDialogoArquivo resposta(programa);
    filho<QPushButton>(&j, "btnSelecionaPasta")->click();
    EXPECT_TRUE(resposta.atendida);
    EXPECT_EQ(filho<QLineEdit>(&j, "edtPrograma")->text(), programa);
    EXPECT_EQ(filho<QLineEdit>(&j, "edtTitulo")->text(), "planilhas");
}

TEST_F(JanelaFerramentas, LimiteEsgotadoComVinte)
{
    for (int i = 0; i < MaximoFerramentas; ++i)
        IncluirFerramenta(QStringLiteral("F%1").arg(i), QStringLiteral("/p/%1").arg(i));
    TfAddTools j;
    Ativar(&j);
    filho<QPushButton>(&j, "btnNovo")->click();
    // The limit is reported on btnNovo itself, so the fields stay disabled and nothing can be
    // typed that could not be stored.
    EXPECT_EQ(mensagens_, QStringList{"Limite esgotado"});
    EXPECT_FALSE(filho<QLineEdit>(&j, "edtTitulo")->isEnabled());
    EXPECT_FALSE(filho<QLineEdit>(&j, "edtPrograma")->isEnabled());

    // With nineteen the twentieth still goes in.
    j.Lista()->setCurrentRow(19);
    RespostaCaixas caixas;
    // The answer is queued before btnExcluir is clicked, since the confirmation is asked during
    // the click.
    caixas.proximas({QMessageBox::Yes});
    filho<QPushButton>(&j, "btnExcluir")->click();
    mensagens_.clear();
    filho<QPushButton>(&j, "btnNovo")->click();
    EXPECT_TRUE(mensagens_.isEmpty());
    // setText emits textChanged but not textEdited, so the title "vinte" stored below shows that
    // the proposal also follows a path set by code, not just by typing.
    filho<QLineEdit>(&j, "edtPrograma")->setText("/p/vinte");
    filho<QPushButton>(&j, "btnAdicionar")->click();
    EXPECT_EQ(j.Lista()->count(), 20);
    EXPECT_EQ(slotsGravados().value(19), "vinte|/p/vinte");
}

TEST_F(JanelaFerramentas, EditarTrocaSoOProgramaDaqueleTitulo)
{
    IncluirFerramenta("Calculadora", "/opt/apps/calc");
    IncluirFerramenta("Editor", "/opt/apps/editor");
    TfAddTools j;
    Ativar(&j);
    j.Lista()->setCurrentRow(0);
    EXPECT_TRUE(filho<QPushButton>(&j, "btnEditar")->isEnabled());
    EXPECT_TRUE(filho<QPushButton>(&j, "btnExcluir")->isEnabled());
    filho<QPushButton>(&j, "btnEditar")->click();
    auto* titulo = filho<QLineEdit>(&j, "edtTitulo");
    auto* programa = filho<QLineEdit>(&j, "edtPrograma");
    EXPECT_EQ(titulo->text(), "Calculadora");
    EXPECT_EQ(programa->text(), "/opt/apps/calc");
    EXPECT_FALSE(titulo->isEnabled());
    EXPECT_TRUE(programa->isEnabled());
    programa->setText("/usr/bin/gnome-calculator");
    EXPECT_EQ(titulo->text(), "Calculadora") << "the edited tool keeps the title it is found by";
    // The same button finishes both modes. After btnEditar it replaces the path of the existing
    // slot and adds no second entry.
    filho<QPushButton>(&j, "btnAdicionar")->click();
    EXPECT_EQ(slotsGravados(), (QMap<int, QString>{{0, "Calculadora|/usr/bin/gnome-calculator"}, {1, "Editor|/opt/apps/editor"}}));
    EXPECT_EQ(itens(j.Lista()), (QStringList{"Calculadora", "Editor"}));
}

TEST_F(JanelaFerramentas, TituloRepetidoNaoEntra)
{
    IncluirFerramenta("Calculadora", "/opt/apps/calc");
    TfAddTools j;
    Ativar(&j);
    filho<QPushButton>(&j, "btnNovo")->click();
    // The proposed title is "CALCULADORA", which differs from the stored one only in case and
    // therefore counts as a repeat.
    filho<QLineEdit>(&j, "edtPrograma")->setText("/usr/bin/CALCULADORA");
    filho<QPushButton>(&j, "btnAdicionar")->click();
    EXPECT_EQ(mensagens_, QStringList{"Já existe uma ferramenta com este título!"});
    EXPECT_EQ(slotsGravados(), (QMap<int, QString>{{0, "Calculadora|/opt/apps/calc"}}));
    EXPECT_EQ(j.Lista()->count(), 1);
}

TEST_F(JanelaFerramentas, ExcluirConfirmaDeBaixoParaCima)
{
    for (const char* t : {"A", "B", "C"})
        IncluirFerramenta(t, QStringLiteral("/p/") + t);
    TfAddTools j;
    Ativar(&j);
    // Two separate rows are selected at once, so one click on btnExcluir has to ask twice.
    j.Lista()->item(0)->setSelected(true);
    j.Lista()->item(2)->setSelected(true);
    RespostaCaixas caixas;
    caixas.proximas({QMessageBox::No, QMessageBox::Yes}); // keeps C, removes A
    filho<QPushButton>(&j, "btnExcluir")->click();
    // Both questions have the same text, so only the outcome reveals the order. From the bottom
    // up, No applies to C and Yes to A; from the top down the same answers would have kept A and
    // removed C. Going upwards also leaves the indexes of the rows still to visit unchanged after
    // a removal.
    EXPECT_EQ(caixas.textos, (QStringList{"Excluir o item selecionado?", "Excluir o item selecionado?"}));
    EXPECT_EQ(itens(j.Lista()), (QStringList{"B", "C"}));
    // Deleting leaves slot 0 empty and does not shift the others; gaps are closed only when the
    // list is rewritten.
    EXPECT_EQ(slotsGravados(), (QMap<int, QString>{{1, "B|/p/B"}, {2, "C|/p/C"}}));
}

TEST_F(JanelaFerramentas, MoverEFecharReescreveSemLacunas)
{
    // The gaps between 0, 3 and 9 make a rewrite visible: if one happened, the keys would become
    // 0, 1, 2.
    gravarSlot(0, "A", "/p/a");
    gravarSlot(3, "B", "/p/b");
    gravarSlot(9, "C", "/p/c");
    {
        TfAddTools j;
        Ativar(&j);
        EXPECT_FALSE(j.OrdemAlterada());
        filho<QPushButton>(&j, "btnSair")->click();
    }
    EXPECT_EQ(slotsGravados().keys(), (QList<int>{0, 3, 9})) << "closing without a move rewrites nothing";

    TfAddTools j;
    Ativar(&j);
    filho<QPushButton>(&j, "btnParaBaixo")->click(); // no selection: selects the first entry
    EXPECT_EQ(j.Lista()->currentRow(), 0);
    EXPECT_EQ(itens(j.Lista()), (QStringList{"A", "B", "C"}));
    filho<QPushButton>(&j, "btnParaBaixo")->click();
    EXPECT_EQ(itens(j.Lista()), (QStringList{"B", "A", "C"}));
    j.Lista()->setCurrentRow(2);
    filho<QPushButton>(&j, "btnParaCima")->click();
    EXPECT_EQ(itens(j.Lista()), (QStringList{"B", "C", "A"}));
    EXPECT_TRUE(j.OrdemAlterada());
    // Moving changes just the list widget, so the stored slots still hold the old layout at this
    // point.
    EXPECT_EQ(slotsGravados().keys(), (QList<int>{0, 3, 9})) << "the order is written when the window closes";
    j.reject(); // Esc and the title-bar button close the same way
    // The paths travel with their titles: B goes from slot 3 to 0, C from 9 to 1 and A from 0 to
    // 2.
    EXPECT_EQ(slotsGravados(), (QMap<int, QString>{{0, "B|/p/b"}, {1, "C|/p/c"}, {2, "A|/p/a"}}));
}

TEST_F(JanelaFerramentas, NovaNumSlotLiberadoFicaNoFimDaLista)
{
    for (const char* t : {"A", "B", "C"})
        IncluirFerramenta(t, QStringLiteral("/p/") + t);
    TfAddTools j;
    Ativar(&j);
    j.Lista()->setCurrentRow(0);
    RespostaCaixas caixas;
    caixas.proximas({QMessageBox::Yes});
    filho<QPushButton>(&j, "btnExcluir")->click();
    filho<QPushButton>(&j, "btnNovo")->click();
    filho<QLineEdit>(&j, "edtPrograma")->setText("/p/D");
    filho<QPushButton>(&j, "btnAdicionar")->click();
    EXPECT_EQ(slotsGravados().value(0), "D|/p/D") << "the first free slot takes the new tool";
    // List and slots now disagree: the slots read D, B, C while the window shows B, C, D, because
    // a new entry is appended to the list whatever slot it received.
    EXPECT_EQ(itens(j.Lista()), (QStringList{"B", "C", "D"}));
    // No entry was moved by hand, yet closing must still rewrite the slots as B, C, D, or the menu
    // would show D first.
    filho<QPushButton>(&j, "btnSair")->click();
    EXPECT_EQ(TitulosFerramentas(), (QStringList{"B", "C", "D"})) << "the menu keeps the order the list showed";
}

// ---- The main window's menu ------------------------------------------------------

class MenuFerramentas : public TesteFerramentas {
protected:
    /// Chooses the only tool of the menu, which cannot run: the message is shown and nothing is opened.
    void AcionarUnicaQueNaoExecuta()
    {
        AberturasInterceptadas aberturas;
        TfMain w;
        const QList<QAction*> entradas = depoisDeConfigurar(w);
        // An ASSERT leaves only this helper, not the test that called it, so callers use it as
        // their last step. It also guards the at(1) below, which needs a tool after the separator.
        ASSERT_EQ(entradas.size(), 2);
        entradas.at(1)->trigger();
        EXPECT_EQ(mensagens_, QStringList{"Não foi possível executar o arquivo!"});
        EXPECT_TRUE(aberturas.arquivos.isEmpty());
    }
};

TEST_F(MenuFerramentas, SeparadorMesmoSemFerramentas)
{
    TfMain w;
    // The separator is there straight after construction, before any explicit update of the menu.
    EXPECT_EQ(legendas(depoisDeConfigurar(w)), QStringList{"-"});
    w.AtualizarMenuFerramentas();
    EXPECT_EQ(legendas(depoisDeConfigurar(w)), QStringList{"-"}) << "a rebuild never doubles the separator";
}

TEST_F(MenuFerramentas, ExcluirAPrimeiraMantemAsOutrasNosSeusProgramas)
{
    // Each tool gets its own file, so an action tied to the wrong slot would show up as the wrong
    // path.
    const QString a = criarPrograma("alfa"), b = criarPrograma("beta"), c = criarPrograma("gama");
    IncluirFerramenta("Alfa", a);
    IncluirFerramenta("Beta", b);
    IncluirFerramenta("Gama", c);
    AberturasInterceptadas aberturas;
    TfMain w;
    RegistrarJanelas(w);
    EXPECT_EQ(legendas(depoisDeConfigurar(w)), (QStringList{"-", "Alfa", "Beta", "Gama"}));

    // "Configurar...": the first tool goes, and the menu follows when the window closes.
    RespostaCaixas caixas;
    caixas.proximas({QMessageBox::Yes});
    // trigger() does not return until the configuration window closes. The zero timer is queued
    // first and fires inside that window's event loop, where the window is the active modal
    // widget; accept() then ends the loop.
    QTimer::singleShot(0, [] {
        auto* janela = qobject_cast<TfAddTools*>(QApplication::activeModalWidget());
        ASSERT_NE(janela, nullptr);
        janela->Lista()->setCurrentRow(0);
        janela->Excluir();
        janela->accept();
    });
    w.acao(Comando::ConfigurarFerramentas)->trigger();
    EXPECT_EQ(caixas.textos, QStringList{"Excluir o item selecionado?"});

    const QList<QAction*> entradas = depoisDeConfigurar(w);
    ASSERT_EQ(legendas(entradas), (QStringList{"-", "Beta", "Gama"}));
    entradas.at(1)->trigger();
    entradas.at(2)->trigger();
    // After the deletion Beta is first in the menu but still in slot 1, and Gama is second but in
    // slot 2. Each action must therefore lead to its own tool and not to its position in the menu.
    EXPECT_EQ(aberturas.arquivos, (QStringList{b, c}));
    EXPECT_TRUE(mensagens_.isEmpty()) << mensagens_.join("|").toStdString();
}

TEST_F(MenuFerramentas, ReconstruidoACadaAtivacao)
{
    TfMain w;
    Ativar(&w);
    EXPECT_EQ(legendas(depoisDeConfigurar(w)), QStringList{"-"});
    // Added behind the window's back, so the menu knows nothing of it until the activation event
    // arrives.
    IncluirFerramenta("Nova & Boa", criarPrograma("nova"));
    QEvent ativacao(QEvent::WindowActivate);
    // sendEvent delivers at once and does not take ownership, so the event can live on the stack
    // and the menu is already rebuilt on the next line.
    QApplication::sendEvent(&w, &ativacao);
    const QList<QAction*> entradas = depoisDeConfigurar(w);
    ASSERT_EQ(entradas.size(), 2);
    EXPECT_EQ(entradas.at(1)->text(), "Nova && Boa") << "an ampersand of the title is shown, not an access key";
}

TEST_F(MenuFerramentas, ProgramaQueNaoAbreAvisa)
{
    IncluirFerramenta("Sumida", base_.pasta() + "nao-existe");
    AcionarUnicaQueNaoExecuta();
}

// ---- Running a tool -------------------------------------------------------------

namespace {

// A program file that writes its arguments, one a line, into a file beside it.
QString criarExecutavel(const QTemporaryDir& dir, const QString& nome)
{
    const QString caminho = dir.filePath(nome);
    QFile f(caminho);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    // The script writes to a temporary name and renames it when done. saidaDe waits for ".saida"
    // to exist, so it cannot read a half-written result. With no arguments the file is still
    // created, empty.
    f.write("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$0.saida.tmp\"\n"
            "mv \"$0.saida.tmp\" \"$0.saida\"\n");
    // Closing flushes the script to disk, and Linux can refuse to execute a file that is still
    // open for writing.
    f.close();
    f.setPermissions(f.permissions() | QFileDevice::ExeOwner | QFileDevice::ExeUser);
    return caminho;
}

QStringList saidaDe(const QString& programa)
{
    QFile f(programa + ".saida");
    // The program runs on its own after ExecutarFerramenta returns, so its output is awaited for
    // up to 30 seconds. The fallback text differs from the empty list that a run without arguments
    // gives.
    if (!QTest::qWaitFor([&] { return f.exists(); }, 30000) || !f.open(QIODevice::ReadOnly))
        return {"(the program never ran)"};
    // Skipping empty parts drops the piece after the final newline. It would also hide an empty
    // argument, and one with a line break would be split, so the cases use neither.
    return QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
}

} // namespace

// A program is started itself, never handed to the desktop's opener (which does not run programs); its arguments
// reach it as given, a shell never reads them.
TEST_F(MenuFerramentas, ProgramaIniciadoDiretoComSeusArgumentos)
{
    // The folder name has spaces and a non-ASCII letter on purpose: the first case passes the path
    // without quotes and it must still be taken as one program, not cut at the first space.
    QTemporaryDir dir(QDir::tempPath() + "/pasta com espaço-XXXXXX");
    const QString programa = criarExecutavel(dir, "ferramenta");
    AberturasInterceptadas aberturas;
    // Quotes group and are removed: -x "dois termos" arrives as two arguments. In the last case
    // the semicolon, $HOME and the backquotes must arrive as plain text; a shell would have
    // expanded them and created the file "invadido".
    const struct {
        QString caminho;
        QStringList argumentos;
    } casos[] = {
        {programa, {}},
        {"\"" + programa + "\" -x \"dois termos\"", {"-x", "dois termos"}},
        {"\"" + programa + "\" \";touch " + dir.filePath("invadido") + "\" $HOME `id`", {";touch " + dir.filePath("invadido"), "$HOME", "`id`"}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caminho.toStdString());
        // Removes the previous case's output; otherwise saidaDe would find it at once and compare
        // the wrong run.
        QFile::remove(programa + ".saida");
        ASSERT_TRUE(ExecutarFerramenta(c.caminho));
        EXPECT_EQ(saidaDe(programa), c.argumentos);
    }
    EXPECT_FALSE(QFile::exists(dir.filePath("invadido")));
    EXPECT_TRUE(aberturas.arquivos.isEmpty()) << aberturas.arquivos.join("|").toStdString();

    // A document still goes to the desktop.
    const QString documento = dir.filePath("leiame.txt");
    // Only creates an empty file, without permission to execute, which makes it a document rather
    // than a program.
    QFile(documento).open(QIODevice::WriteOnly);
    EXPECT_TRUE(ExecutarFerramenta(documento));
    EXPECT_EQ(aberturas.arquivos, QStringList{documento});
}

TEST_F(MenuFerramentas, ProgramaQueNaoIniciaAvisa)
{
    QTemporaryDir dir;
    // Runnable by its permissions, but not a program the system can start.
    const QString quebrado = dir.filePath("quebrado");
    {
        QFile f(quebrado);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The literal is split because "\x7fE" would be read as one longer hex escape. The length
        // is 1 byte plus the 14 of "ELF corrompido", 15 in all.
        f.write(QByteArray("\x7f" "ELF corrompido", 15));
        f.close();
        f.setPermissions(f.permissions() | QFileDevice::ExeOwner | QFileDevice::ExeUser);
    }
    EXPECT_FALSE(ExecutarFerramenta(quebrado));
    // A missing program given with quotes and arguments must also return false, as must a blank
    // command.
    EXPECT_FALSE(ExecutarFerramenta("\"" + dir.filePath("ausente") + "\" -x"));
    EXPECT_FALSE(ExecutarFerramenta("   "));

    // The same broken file is now run from the menu, where the false result has to become a
    // message to the user.
    IncluirFerramenta("Quebrada", quebrado);
    AcionarUnicaQueNaoExecuta();
}

// The "&Programa" caption marks its access key and leads to the program field; it never shows the "&".
TEST_F(MenuFerramentas, LegendaProgramaComTeclaDeAcesso)
{
    TfAddTools janela;
    auto* rotulo = janela.findChild<QLabel*>("lblPrograma");
    ASSERT_NE(rotulo, nullptr);
    EXPECT_EQ(rotulo->text(), "&Programa");
    // QLabel treats "&" as an access key marker only when it has a buddy; without one the
    // character would be displayed.
    EXPECT_EQ(rotulo->buddy(), janela.findChild<QLineEdit*>("edtPrograma"));
    // The property is read by name, and a missing one converts to 0, so the check fails if the
    // window stops setting it.
    EXPECT_EQ(janela.property("topicoAjuda").toInt(), 350);
}
