// Drives the general system characteristics window over a throw-away SQLite base: what is ticked and chosen
// survives a reopening, the factor follows the levels, the closing question, the computed levels and the
// refusal of a project that may not change.

#include "ApoioJanelas.h"
#include "BaseDeTeste.h"
#include "CicloVida.h"
#include "Global.h"
#include "Ini.h"
#include "ItensInfluencia.h"
#include "ModuloDados.h"
#include "Projetos.h"
#include "RegrasContagem.h"
#include "TextosItensInfluencia.h"
#include "TfItensInfluenciaRegistrar.h"

#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRadioButton>
#include <QSqlQuery>
#include <QTabWidget>
#include <QSet>
#include <gtest/gtest.h>

namespace {

// Edits the influence levels through TfItensInfluenciaRegistrar and compares three views of them:
// the controls on screen, the ItensInfluencia held by the window and the row read back from the
// base. Some characteristics have a level button to choose, while four tabs compute their level
// from ticked boxes. The total of the levels gives the factor, 0.65 plus 0.01 per point. The
// current project in uGlobal decides what the window opens and whether edits count as changes, so
// it has to be set before the window is created.
const QString PerguntaFechar = QStringLiteral("Os dados foram modificados. Salvar alterações?");

// Gives each test a fresh base with application APP and project D1 already current. Windows are
// created on the heap and tracked with QPointer, because closing one leads to its own deletion.
class JanelaItensInfluencia : public ::testing::Test {
protected:
    void SetUp() override
    {
        QString motivo;
        // Without a base nothing else can run. A fatal failure in SetUp makes the test framework
        // skip the body of the test and go to TearDown.
        ASSERT_TRUE(base_.abrir(TipoBase::SQLite, motivo)) << motivo.toStdString();
        projetoAtual(QStringLiteral("APP"));
    }
    /// A new application with its development project "D1", made the current project with its zero row.
    void projetoAtual(const QString& aplicativo)
    {
        dm().InserirLinha(QStringLiteral("APLICATI"), {aplicativo, QStringLiteral("Aplicação"), QStringLiteral("Maria"),
                                                       QVariant(), QVariant(), QDate(2006, 3, 5)});
        Projeto p{aplicativo, QStringLiteral("D1"), QStringLiteral("Projeto"), Codigos::Desenvolvimento, QDate(), QDate(),
                  QString()};
        // Saving the project also fills the current state in uGlobal, which the next assertion
        // confirms. The window takes its project from there, not from constructor arguments.
        SalvarProjeto(dm(), p, true);
        ASSERT_EQ(uGlobal.SituacaoAtual, Codigos::Ativo);
    }
    void TearDown() override
    {
        // uGlobal outlives the fixture, so without this the next test would start with a current
        // project that belongs to a base already gone.
        uGlobal.AplicacaoAtual.clear();
        uGlobal.ProjetoAtual.clear();
        uGlobal.CategoriaAtual.clear();
        uGlobal.SituacaoAtual.clear();
    }
    TfdmApf& dm() { return base_.dm(); }

    // The caller doesn't delete the returned window: it goes through fechar, or through the exit
    // action followed by the deferred deletion.
    static TfItensInfluenciaRegistrar* abrir()
    {
        auto* j = new TfItensInfluenciaRegistrar;
        Ativar(j);
        return j;
    }
    /// Closes the window and lets its deferred deletion run; true when it closed.
    static bool fechar(QPointer<TfItensInfluenciaRegistrar>& j)
    {
        const bool fechou = j->Fechar();
        // A deferred deletion waits for the event loop, which is not running in a test, so it is
        // delivered here by name. The QPointer is taken by reference and turns null once the
        // object is destroyed, which is what the result checks.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return fechou && j.isNull();
    }
    // Reads the levels from the base and not from the window, so that a value shown but not saved
    // can't pass. A missing row is reported as a failure.
    ItensInfluencia gravados(const QString& aplicativo = QStringLiteral("APP"))
    {
        ItensInfluencia itens;
        EXPECT_TRUE(LerItensInfluencia(dm(), aplicativo, QStringLiteral("D1"), itens));
        return itens;
    }
    double fatorGravado()
    {
        auto q = dm().AbrirConsulta(QStringLiteral("SELECT FATOR_AJUSTE FROM PONTOS_D WHERE CO_APLICATIVO = ? AND CO_PROJETO = ?"),
                                    {QStringLiteral("APP"), QStringLiteral("D1")});
        // The -1 for a missing row lies outside the factor's range of 0.65 to 1.35, so it can't be
        // taken for a real factor.
        return q->next() ? q->value(0).toDouble() : -1;
    }
    // Works by clicks, as a user does, so a box that is already ticked becomes unticked. The order
    // of the list matters where one box changes others.
    static void marcar(TfItensInfluenciaRegistrar* j, int caracteristica, std::initializer_list<int> caixas)
    {
        for (int c : caixas)
            j->Caixa(caracteristica, c)->click();
    }
    // Returns the tooltip and, unless told otherwise, triggers the action first. The tooltip can
    // still be read after the exit action because the deletion of the window is deferred. The
    // action must exist, as the pointer is used without a test.
    static QString acao(TfItensInfluenciaRegistrar* j, const char* nome, bool disparar = true)
    {
        auto* a = j->findChild<QAction*>(QLatin1String(nome));
        if (disparar)
            a->trigger();
        return a->toolTip();
    }

    BaseDeTeste base_;
    RespostaCaixas caixas_;
};

TEST_F(JanelaItensInfluencia, OQueFoiMarcadoSobreviveAReabertura)
{
    QPointer<TfItensInfluenciaRegistrar> j = abrir();
    EXPECT_EQ(j->windowTitle(), QStringLiteral("Registrar Itens de Influência"));
    EXPECT_EQ(j->TopicoAjuda(), 120);
    ASSERT_EQ(j->Paginas()->count(), NumeroCaracteristicas);
    EXPECT_EQ(j->Paginas()->tabText(7), QStringLiteral("Atualização On-line"));
    EXPECT_TRUE(j->Paginas()->widget(0)->findChild<QPlainTextEdit*>()->toPlainText().startsWith(
        QStringLiteral("Comunicação de Dados\n\nDescreve")));
    EXPECT_FALSE(j->Modificado());

    // Leaves the first tab on purpose, so that finding tab 0 after the reopening shows that the
    // position is not remembered.
    j->Paginas()->setCurrentIndex(5);
    j->BotaoNivel(0, 4)->click();
    j->BotaoNivel(12, 2)->click();
    marcar(j, AbaProcessamentoComplexo, {0, 2});
    marcar(j, AbaFacilidadeOperacao, {2, 4});
    marcar(j, AbaModificacaoFacilitada, {3, 4});
    marcar(j, AbaEficienciaUsuario, {15});
    // isHidden tells whether the panel itself was hidden. isVisible would also be false here
    // because the panel's tab is not the current one.
    EXPECT_FALSE(j->PainelAdicional()->isHidden());
    EXPECT_TRUE(j->OpcaoAdicional(1)->isChecked()) << "six items preselect the first option";
    // Option 3 raises the user efficiency level from 3 to 5, the value expected below for that
    // tab.
    j->OpcaoAdicional(3)->click();
    EXPECT_TRUE(j->Modificado());

    EXPECT_EQ(acao(j, "acSalvar"), QStringLiteral("Salvar"));
    EXPECT_TRUE(caixas_.textos.isEmpty()) << caixas_.textos.join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(j->Modificado());
    const ItensInfluencia g = gravados();
    EXPECT_EQ(g.niveis[0], 4);
    EXPECT_EQ(g.niveis[12], 2);
    EXPECT_EQ(g.niveis[AbaEficienciaUsuario], 5);
    EXPECT_EQ(g.niveis[AbaProcessamentoComplexo], 2);
    EXPECT_EQ(g.niveis[AbaFacilidadeOperacao], 3);
    EXPECT_EQ(g.niveis[AbaModificacaoFacilitada], 3);
    // One digit stands for each box and the last digit for the additional option: here box 15 is
    // ticked and option 3 is chosen. The other three texts have just the box digits, so "10100"
    // means boxes 0 and 2.
    EXPECT_EQ(g.interfaceUsuario, QStringLiteral("00000000000000013"));
    EXPECT_EQ(g.processamentoComplexo, QStringLiteral("10100"));
    EXPECT_EQ(g.facilidadeOperacional, QStringLiteral("001010"));
    EXPECT_EQ(g.facilidadeMudancas, QStringLiteral("00011"));
    // The levels add up to 4 + 2 + 5 + 2 + 3 + 3 = 19, and 0.65 + 19 × 0.01 = 0.84.
    EXPECT_NEAR(fatorGravado(), 0.84, 1e-9);
    ASSERT_TRUE(fechar(j));
    EXPECT_TRUE(caixas_.textos.isEmpty()) << "nothing left to ask";

    // The first window is destroyed by now, so what the new one shows can come only from what was
    // stored.
    j = abrir();
    EXPECT_EQ(j->Paginas()->currentIndex(), 0) << "always opens on the first tab";
    EXPECT_TRUE(j->BotaoNivel(0, 4)->isChecked());
    EXPECT_TRUE(j->BotaoNivel(12, 2)->isChecked());
    // Characteristic 1 was not touched, and it comes back with its level 0 button checked, not
    // with an empty choice.
    EXPECT_TRUE(j->BotaoNivel(1, 0)->isChecked());
    const struct {
        int aba;
        QList<bool> caixas;
    } esperadas[] = {{AbaProcessamentoComplexo, {true, false, true, false, false}},
                     {AbaFacilidadeOperacao, {false, false, true, false, true, false}},
                     {AbaModificacaoFacilitada, {false, false, false, true, true}}};
    // Compares the unticked boxes as well as the ticked ones, so a box restored in the wrong place
    // fails at both positions. The message gives tab and box.
    for (const auto& e : esperadas)
        for (int c = 0; c < e.caixas.size(); ++c)
            EXPECT_EQ(j->Caixa(e.aba, c)->isChecked(), e.caixas.at(c)) << e.aba << '/' << c;
    EXPECT_TRUE(j->Caixa(AbaEficienciaUsuario, 15)->isChecked());
    EXPECT_FALSE(j->PainelAdicional()->isHidden());
    EXPECT_TRUE(j->OpcaoAdicional(3)->isChecked());
    EXPECT_EQ(j->Itens().total(), 19);
    EXPECT_EQ(j->RotuloFator()->text(), QStringLiteral("Fator de ajuste: 0,84"));
    // Filling the controls from the base must not count as an edit, or closing an untouched window
    // would ask to save.
    EXPECT_FALSE(j->Modificado());
    ASSERT_TRUE(fechar(j));
}

TEST_F(JanelaItensInfluencia, CadaOrientacaoTemNomeAcessivel)
{
    QPointer<TfItensInfluenciaRegistrar> j = abrir();
    // The guidance boxes share one object name, so it can't tell them apart. The accessible name
    // has to do that for a screen reader.
    const QList<QPlainTextEdit*> orientacoes = j->findChildren<QPlainTextEdit*>(QStringLiteral("mmoOrientacao"));
    ASSERT_EQ(orientacoes.size(), NumeroCaracteristicas);
    QSet<QString> nomes;
    for (QPlainTextEdit* o : orientacoes)
        nomes << o->accessibleName();
    // The set drops duplicates, so its size equals the number of characteristics only when no two
    // boxes share a name.
    EXPECT_EQ(nomes.size(), NumeroCaracteristicas) << "one name per characteristic";
    EXPECT_TRUE(nomes.contains(QStringLiteral("Orientação: ") + RotulosCaracteristicas().at(0)));
    EXPECT_TRUE(fechar(j));
}

TEST_F(JanelaItensInfluencia, OFatorSegueOsNiveis)
{
    // A case holds the input and the three forms of the result. With level 3, the ten choices give
    // 30 and the four computed tabs 3 each, so 30 + 12 = 42 and the factor is 0.65 + 0.42 = 1.07.
    // The extremes are 0 with 0.65 and 70 with 1.35.
    const struct Caso {
        int nivel; ///< of the ten single-choice characteristics
        QList<int> eficiencia;
        int opcao; ///< additional option chosen (0 none)
        QList<int> complexo, operacao, modificacao;
        int total;
        const char* fator;
        double gravado;
    } casos[] = {
        {0, {}, 0, {}, {}, {}, 0, "0,65", 0.65},
        {3, {15}, 0, {0, 1, 2}, {2, 3}, {2}, 42, "1,07", 1.07},
        {5, {14, 0, 1}, 3, {0, 1, 2, 3, 4}, {1, 2, 3, 4, 5}, {0, 1, 2}, 70, "1,35", 1.35},
        {1, {0, 1, 2, 3, 4}, 0, {4}, {5}, {3}, 15, "0,80", 0.80},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.fator);
        QPointer<TfItensInfluenciaRegistrar> j = abrir();
        // BotaoNivel gives null for the tabs whose level is computed, and the loop skips them.
        // Their boxes are clicked afterwards.
        for (int i = 0; i < NumeroCaracteristicas; ++i)
            if (QRadioButton* b = j->BotaoNivel(i, c.nivel))
                b->click();
        // The efficiency boxes come before the option, because the additional options are offered
        // only once enough items are ticked. In the third case boxes 14, 0 and 1 open them and
        // option 3 then gives level 5.
        for (int cx : c.eficiencia)
            j->Caixa(AbaEficienciaUsuario, cx)->click();
        if (c.opcao)
            j->OpcaoAdicional(c.opcao)->click();
        for (int cx : c.complexo)
            j->Caixa(AbaProcessamentoComplexo, cx)->click();
        for (int cx : c.operacao)
            j->Caixa(AbaFacilidadeOperacao, cx)->click();
        for (int cx : c.modificacao)
            j->Caixa(AbaModificacaoFacilitada, cx)->click();
        EXPECT_EQ(j->RotuloTotal()->text(), QStringLiteral("Total de influência: %1").arg(c.total));
        EXPECT_EQ(j->RotuloFator()->text(), QStringLiteral("Fator de ajuste: ") + QLatin1String(c.fator));
        ASSERT_TRUE(j->Salvar());
        // The factor is stored by the same save as the levels, so it must agree with the label
        // without a separate calculation. The tolerance covers the binary form of the decimals.
        EXPECT_NEAR(fatorGravado(), c.gravado, 1e-9);
        EXPECT_EQ(gravados().total(), c.total);
        ASSERT_TRUE(fechar(j));
        // Back to zero for the next case.
        GravarItensInfluencia(dm(), QStringLiteral("APP"), QStringLiteral("D1"), ItensInfluencia{}, Codigos::Desenvolvimento);
    }
    EXPECT_TRUE(caixas_.textos.isEmpty()) << caixas_.textos.join(QLatin1Char('|')).toStdString();
}

TEST_F(JanelaItensInfluencia, PerguntaAoFecharQuandoModificada)
{
    QPointer<TfItensInfluenciaRegistrar> j = abrir();
    ASSERT_TRUE(fechar(j));
    EXPECT_TRUE(caixas_.textos.isEmpty()) << "unchanged: no question";

    // No discards; Yes saves.
    const struct {
        // The No case runs first and leaves level 0 in the base, so the 5 found after Yes can't be
        // left over from the earlier round.
        QMessageBox::StandardButton resposta;
        int nivelGravado;
    } respostas[] = {{QMessageBox::No, 0}, {QMessageBox::Yes, 5}};
    for (const auto& r : respostas) {
        // The recorded texts accumulate, so they are cleared to let the comparison below see just
        // this round's question.
        caixas_.textos.clear();
        j = abrir();
        j->BotaoNivel(2, 5)->click();
        ASSERT_TRUE(j->Modificado());
        caixas_.proximas({r.resposta});
        ASSERT_TRUE(fechar(j));
        EXPECT_EQ(caixas_.textos, QStringList{PerguntaFechar});
        EXPECT_EQ(gravados().niveis[2], r.nivelGravado);
    }

    // Only an active project is marked modified; the additional options never mark it.
    caixas_.textos.clear();
    // Changes the state in memory alone; the stored project stays active. The clicks that follow
    // still move the controls, but the modified mark stays off.
    uGlobal.SituacaoAtual = Codigos::Suspenso;
    j = abrir();
    j->BotaoNivel(3, 1)->click();
    marcar(j, AbaProcessamentoComplexo, {1});
    EXPECT_FALSE(j->Modificado());
    uGlobal.SituacaoAtual = Codigos::Ativo;
    marcar(j, AbaEficienciaUsuario, {15});
    ASSERT_TRUE(j->Modificado());
    // Saving clears the mark set by box 15, so what follows shows the effect of the option on its
    // own.
    j->Salvar();
    j->OpcaoAdicional(2)->click();
    // Option 2 changes the level in the window from 3 to 4 while the modified mark stays false,
    // which is why the closing below asks nothing.
    EXPECT_EQ(j->Itens().niveis[AbaEficienciaUsuario], 4);
    EXPECT_FALSE(j->Modificado());
    ASSERT_TRUE(fechar(j));
    EXPECT_TRUE(caixas_.textos.isEmpty());
}

TEST_F(JanelaItensInfluencia, NiveisCalculadosComoNoNucleo)
{
    // Describes clicks on one tab and the state they must lead to. An empty caixasFinais means the
    // boxes are not compared for that case. Clicking box 15 twice, for example, unticks it again
    // and brings the level back to 0 and the panel out of sight.
    const struct Caso {
        int aba;
        QList<int> cliques; ///< boxes clicked, in order
        int nivel;
        QList<bool> caixasFinais;
        bool painel;
    } casos[] = {
        {AbaEficienciaUsuario, {0, 1, 2, 3, 4}, 2, {}, false},
        {AbaEficienciaUsuario, {14}, 2, {}, false},
        {AbaEficienciaUsuario, {15}, 3, {}, true},
        {AbaEficienciaUsuario, {15, 15}, 0, {}, false},
        {AbaFacilidadeOperacao, {0, 1, 2, 3, 4, 5}, 0, {true, false, false, false, false, false}, false},
        {AbaFacilidadeOperacao, {1, 2, 3, 4, 5}, 5, {false, true, true, true, true, true}, false},
        {AbaFacilidadeOperacao, {1, 2, 3, 4, 5, 0}, 0, {true, false, false, false, false, false}, false},
        {AbaModificacaoFacilitada, {0, 1, 2}, 5, {}, false},
        {AbaModificacaoFacilitada, {3, 4}, 3, {}, false},
        {AbaProcessamentoComplexo, {1, 4}, 2, {}, false},
    };
    // One window serves the whole table, so each case also checks that nothing of the previous one
    // remains.
    QPointer<TfItensInfluenciaRegistrar> j = abrir();
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << "aba " << c.aba << ", " << c.cliques.size() << " cliques");
        const int n = TextosCaracteristicas()[c.aba].caixas.size();
        // Returns the tab to no ticks by clicking what is ticked. The state is read again for each
        // box, since a click on one can change others.
        for (int i = 0; i < n; ++i)
            if (j->Caixa(c.aba, i)->isChecked())
                j->Caixa(c.aba, i)->click();
        for (int i : c.cliques)
            j->Caixa(c.aba, i)->click();
        QList<bool> marcadas;
        // On the operation tab box 0 excludes the rest: clicked first, it keeps the others from
        // staying ticked, and clicked last, it clears them. The boxes are therefore read back and
        // not assumed from the clicks.
        for (int i = 0; i < n; ++i)
            marcadas << j->Caixa(c.aba, i)->isChecked();
        if (!c.caixasFinais.isEmpty()) {
            EXPECT_EQ(marcadas, c.caixasFinais);
        }
        EXPECT_EQ(j->Itens().niveis[c.aba], c.nivel);
        // The window's level is the core's for the boxes it shows.
        QList<bool> copia = marcadas;
        // The operation function receives its own list, so marcadas remains what the window showed
        // whatever that function does with its argument. The efficiency function gets option 0,
        // for which box 15 still gives level 3.
        const int doNucleo = c.aba == AbaEficienciaUsuario       ? CalcularEficienciaUsuario(marcadas, 0).nivel
                             : c.aba == AbaFacilidadeOperacao    ? CalcularFacilidadeOperacao(copia).nivel
                             : c.aba == AbaModificacaoFacilitada ? CalcularModificacaoFacilitada(marcadas).nivel
                                                                 : CalcularProcessamentoComplexo(marcadas).nivel;
        EXPECT_EQ(j->Itens().niveis[c.aba], doNucleo);
        // The labels are numbered from 1 and the tabs from 0, hence the + 1.
        auto* rotulo = j->findChild<QLabel*>(QStringLiteral("lblNivel%1").arg(c.aba + 1));
        EXPECT_EQ(rotulo->text(), QStringLiteral("Nível calculado: %1").arg(c.nivel));
        if (c.aba == AbaEficienciaUsuario) {
            EXPECT_EQ(!j->PainelAdicional()->isHidden(), c.painel);
            // The loop runs only when the panel must be hidden. An option left checked there would
            // raise the level again the next time the panel opens.
            for (int o = 1; o <= 3 && !c.painel; ++o)
                EXPECT_FALSE(j->OpcaoAdicional(o)->isChecked()) << o;
        }
    }
    // The clicks left the window modified, so closing asks its question. No lets it close without
    // saving.
    caixas_.proximas({QMessageBox::No});
    ASSERT_TRUE(fechar(j));
}

TEST_F(JanelaItensInfluencia, ProjetoQueNaoPodeMudarRecusaSalvar)
{
    const struct {
        // State in memory and state in the base are separate columns because they can differ. In
        // the second case memory still says active while the stored project is finalized, and the
        // save must be refused all the same.
        const char* situacaoMemoria; ///< SituacaoAtual when saving
        OperacaoCiclo naBase;        ///< what happened to the stored project
        const char* mensagem;
    } casos[] = {
        {"F", OperacaoCiclo::Finalizar, "O projeto já foi finalizado!"},
        {"A", OperacaoCiclo::Finalizar, "O projeto já foi finalizado!"}, // refused by the core itself
        {"S", OperacaoCiclo::Suspender, "O projeto está suspenso!"},
    };
    int n = 0;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.situacaoMemoria);
        // Gives each case its own application, APPF1, APPA2 and APPS3, since a project finalized
        // or suspended by one case can't serve the next.
        const QString aplicativo = QStringLiteral("APP") + QLatin1String(c.situacaoMemoria) + QString::number(++n);
        projetoAtual(aplicativo);
        QPointer<TfItensInfluenciaRegistrar> j = abrir();
        // The edit comes before the life-cycle operation, while the project is active, because
        // otherwise it would not be marked as a change.
        j->BotaoNivel(0, 5)->click();
        ASSERT_TRUE(j->Modificado());
        ExecutarOperacaoCiclo(dm(), c.naBase, aplicativo, QStringLiteral("D1"), Codigos::Desenvolvimento);
        // Set after the operation so that the value of the table wins over whatever the operation
        // left in uGlobal.
        uGlobal.SituacaoAtual = QString::fromLatin1(c.situacaoMemoria);
        caixas_.textos.clear();
        EXPECT_FALSE(j->Salvar());
        EXPECT_EQ(caixas_.textos, QStringList{QString::fromUtf8(c.mensagem)});
        EXPECT_EQ(gravados(aplicativo).niveis[0], 0) << "nothing saved";
        // A refused save keeps the mark, so the user's edit is not lost from the window and
        // closing still asks about it.
        EXPECT_TRUE(j->Modificado());
        caixas_.proximas({QMessageBox::No});
        ASSERT_TRUE(fechar(j));
    }
}

TEST_F(JanelaItensInfluencia, AbasEMenu)
{
    // The setting alternates. S opens with several lines and stores N; the first toggle gives one
    // line and stores S; the second gives several lines and stores N, which the window opened at
    // the end reads.
    GravarIni(uGlobal.ArquivoIni, QStringLiteral("Preferences"), QStringLiteral("MultiLine"), QStringLiteral("S"));
    QPointer<TfItensInfluenciaRegistrar> j = abrir();
    // A function and not a value, so that each comparison reads the ini file afresh.
    const auto multiLine = [] { return LerIni(uGlobal.ArquivoIni, QStringLiteral("Preferences"), QStringLiteral("MultiLine")); };
    EXPECT_TRUE(j->AbasEmVariasLinhas());
    EXPECT_EQ(multiLine(), QStringLiteral("N")) << "the opposite is stored";
    EXPECT_EQ(acao(j, "acAlternarAbas"), QStringLiteral("Alterna abas"));
    EXPECT_FALSE(j->AbasEmVariasLinhas());
    EXPECT_EQ(multiLine(), QStringLiteral("S"));
    acao(j, "acAlternarAbas");
    EXPECT_TRUE(j->AbasEmVariasLinhas());
    // Only the tooltip is read here; triggering this action would close the window that the menu
    // checks below still need.
    EXPECT_EQ(acao(j, "acSair", false), QStringLiteral("Sair da tela"));

    auto* menu = j->findChild<QMenu*>(QStringLiteral("mnuRegistro"));
    ASSERT_TRUE(menu);
    QStringList entradas;
    for (QAction* a : menu->actions())
        if (!a->isSeparator())
            entradas << a->text();
    // Separators are left out of the count, and the one entry beyond the characteristics is the
    // exit.
    ASSERT_EQ(entradas.size(), NumeroCaracteristicas + 1);
    EXPECT_EQ(entradas.at(1), QStringLiteral("Funções Distribuídas"));
    EXPECT_EQ(entradas.last(), QStringLiteral("Sai&r"));
    // This index counts separators too, so it matches the tab number only as long as no separator
    // stands before the entry.
    menu->actions().at(AbaFacilidadeOperacao)->trigger();
    EXPECT_EQ(j->Paginas()->currentIndex(), AbaFacilidadeOperacao);
    acao(j, "acSair");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(j.isNull());

    // The strip setting read at creation: "N" gives one line.
    j = abrir();
    EXPECT_FALSE(j->AbasEmVariasLinhas());
    ASSERT_TRUE(fechar(j));
}

// The window reads the base again on activation inside an MDI area. Its pointer is plain because
// the area owns the subwindows and closes them at the end.
TEST_F(JanelaItensInfluencia, RelALinhaQuandoVoltaASerAJanelaAtiva)
{
    QMdiArea area;
    area.resize(900, 700);
    auto* j = new TfItensInfluenciaRegistrar;
    const auto [moldura, outra] = AtivarComOutra(area, j);
    EXPECT_TRUE(j->BotaoNivel(1, 0)->isChecked());

    // A new ItensInfluencia has levels of 0, so setting one level to 2 gives the factor 0.65 +
    // 0.02 = 0.67 checked below.
    ItensInfluencia itens;
    itens.niveis[1] = 2;
    GravarItensInfluencia(dm(), QStringLiteral("APP"), QStringLiteral("D1"), itens, Codigos::Desenvolvimento);
    // Activation moves to the other window and back. Nothing is read on leaving, and the return is
    // what brings in the row written from outside.
    area.setActiveSubWindow(outra);
    EXPECT_TRUE(j->BotaoNivel(1, 0)->isChecked()) << "not read while another window is active";
    area.setActiveSubWindow(moldura);
    EXPECT_TRUE(j->BotaoNivel(1, 2)->isChecked());
    EXPECT_EQ(j->RotuloFator()->text(), QStringLiteral("Fator de ajuste: 0,67"));
    EXPECT_FALSE(j->Modificado());
    area.closeAllSubWindows();
    EXPECT_TRUE(caixas_.textos.isEmpty());
}

} // namespace
