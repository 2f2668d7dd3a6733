// Drives the process structure windows (development and enhancement) and
// their opening from the main window, over a throw-away SQLite base.

#include "EstruturaProcessos.h"
#include "Global.h"
#include "Ini.h"
#include "CicloVida.h"
#include "ModuloDados.h"
#include "ProjetoDeTeste.h"
#include "RegistroJanelas.h"
#include "TfEstruturaProcessos.h"
#include "TfFuncaoPesquisar.h"
#include "TfMain.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QSet>
#include <QTimer>

namespace {

// Works the process structure windows as a user does, through buttons, look-ups, keys and message
// boxes, and checks the outcome with direct queries on the link tables ESTR_TT_D and ESTR_TT_M.
// The helpers answer the modal look-up, read the form's fields by object name and read the stored
// links, so form and table are compared separately. The base fixture supplies projects and
// functions; answers to message boxes are queued in caixas_ before the call that asks, and the
// texts shown gather in caixas_.textos. A test creates its functions first, then activates a
// window and edits links between them.
class JanelaEstrutura : public ProjetoDeTeste {
protected:
    /// Clicks a look-up button and, in the modal look-up, chooses the function `id` (Esc for 0).
    static void escolherNaPesquisa(QPushButton* botao, int id, QString* titulo = nullptr)
    {
        // Stays false if the look-up never came up, so the last check fails instead of the test
        // passing without a choice.
        bool vista = false;
        // click() blocks in the look-up's event loop, so the answer has to be queued before it.
        // The zero timer fires inside that loop, when the look-up is the active modal widget, and
        // the locals captured by reference are still alive because click() has not returned.
        QTimer::singleShot(0, [&] {
            auto* p = qobject_cast<TfFuncaoPesquisar*>(QApplication::activeModalWidget());
            ASSERT_NE(p, nullptr);
            vista = true;
            if (titulo)
                *titulo = p->windowTitle();
            // Zero means leaving without a choice. The return matters: going on to Fechar() would
            // take the path that hands over the current row.
            if (id == 0) {
                Teclar(p, Qt::Key_Escape);
                return;
            }
            // Data and transaction functions keep their identifier in different columns, so the
            // name comes from the look-up's own variant.
            const QString coluna = TabelasDaNatureza(p->Variante().natureza).colunaId;
            // Searches by identifier, so neither the order of the rows nor equal descriptions
            // matter. Without a match the current row stays as it was and the caller's check of
            // the form shows the wrong function.
            for (int linha = 0; linha < p->Conjunto()->rowCount(); ++linha)
                if (p->Conjunto()->valor(linha, coluna).toInt() == id)
                    p->DefinirLinhaAtual(linha);
            // Closing the look-up this way takes the current row as the choice; Esc gives it up.
            p->Fechar();
        });
        botao->click();
        EXPECT_TRUE(vista);
    }

    // A field that is not found gives a marker text instead of a null access, so the comparison
    // fails with a readable value.
    QString campo(TfEstruturaProcessos& j, const char* objeto)
    {
        auto* e = j.findChild<QLineEdit*>(QLatin1String(objeto));
        return e ? e->text() : QStringLiteral("<sem campo>");
    }

    // Looks the link up by its two functions alone. That is enough while a pair occurs once in the
    // table; the enhancement test, where two projects share the identifiers, has a query of its
    // own with CO_PROJETO.
    QString operacaoGravada(const char* tabela, int idT, int idD)
    {
        QString v = QStringLiteral("<nenhuma>");
        // A table name cannot be bound as a parameter, so it goes into the text; the identifiers
        // are bound.
        dm().ConsultarValor(QStringLiteral("select OPERACAO from %1 where ID_FTT = ? and ID_FTD = ?")
                                .arg(QLatin1String(tabela)),
                            v, {idT, idD});
        return v;
    }

    // Counts the links of all projects together, which also shows whether a deletion touched
    // another project's link.
    int ligacoes(const char* tabela)
    {
        QString v;
        dm().ConsultarValor(QStringLiteral("select count(*) from %1").arg(QLatin1String(tabela)), v);
        return v.toInt();
    }
};

// Takes two links through their whole life in one window: a refused save, two inclusions in a row,
// a change, and a deletion answered with No and then Yes. Every stage works on the rows left by
// the one before.
TEST_F(JanelaEstrutura, DesenvolvimentoIncluiAlteraEliminaComAsPesquisas)
{
    projeto("D1", Codigos::Desenvolvimento);
    const Funcao cliente = funcao(Codigos::Desenvolvimento, "D1", Codigos::ALI, "Clientes");
    const Funcao pedido = funcao(Codigos::Desenvolvimento, "D1", Codigos::ALI, "Pedidos");
    const Funcao relatorio = funcao(Codigos::Desenvolvimento, "D1", Codigos::SE, "Relatório de clientes");
    // Not chosen anywhere; it gives the look-up a second transaction function, so the right row
    // has to be found and not just be the only one.
    funcao(Codigos::Desenvolvimento, "D1", Codigos::EE, "Cadastro de clientes");

    auto* j = new TfEstruturaProcessosD;
    Ativar(j);
    EXPECT_EQ(j->NomeJanela(), QStringLiteral("fEstruturaProcessosD"));
    EXPECT_EQ(j->TopicoAjuda(), 130);
    EXPECT_EQ(j->windowTitle(), QStringLiteral("Estruturar Processos"));
    EXPECT_EQ(j->Conjunto()->rowCount(), 0);
    QStringList operacoes;
    // The order counts as well as the words: the keyboard test below moves up this list from
    // "Grava" to "Lê".
    for (int i = 0; i < j->CaixaOperacao()->count(); ++i)
        operacoes << j->CaixaOperacao()->itemText(i);
    EXPECT_EQ(operacoes, (QStringList{"Lê", "Grava", "Lê-Grava", "Controle"}));
    // The look-ups serve only an inclusion; outside edit mode and during a change their buttons
    // stay disabled.
    EXPECT_FALSE(j->BotaoFuncaoTransacao()->isEnabled());

    j->Incluir();
    ASSERT_TRUE(j->EmEdicao());
    EXPECT_EQ(j->Situacao(), QStringLiteral("Inclusão em andamento..."));
    EXPECT_EQ(campo(*j, "edtAplicacao"), QStringLiteral("APP"));
    EXPECT_EQ(campo(*j, "edtProjeto"), QStringLiteral("D1"));
    EXPECT_TRUE(j->BotaoFuncaoTransacao()->isEnabled());
    EXPECT_TRUE(j->BotaoFuncaoDados()->isEnabled());

    QString titulo;
    escolherNaPesquisa(j->BotaoFuncaoTransacao(), relatorio.id, &titulo);
    EXPECT_EQ(titulo, QStringLiteral("Selecionar Função Tipo Transação"));
    EXPECT_EQ(campo(*j, "edtIdTransacao"), QString::number(relatorio.id));
    EXPECT_EQ(campo(*j, "edtFuncaoT"), QStringLiteral("SE"));
    EXPECT_EQ(campo(*j, "edtDescricaoT"), QStringLiteral("Relatório de clientes"));
    escolherNaPesquisa(j->BotaoFuncaoDados(), pedido.id, &titulo);
    EXPECT_EQ(titulo, QStringLiteral("Selecionar Função Tipo Dados"));
    escolherNaPesquisa(j->BotaoFuncaoDados(), 0); // Esc keeps what was chosen
    EXPECT_EQ(campo(*j, "edtIdDados"), QString::number(pedido.id));
    EXPECT_EQ(campo(*j, "edtFuncaoD"), QStringLiteral("ALI"));
    EXPECT_EQ(campo(*j, "edtDescricaoD"), QStringLiteral("Pedidos"));

    // Without an operation the save is refused and nothing is written.
    j->Salvar();
    // The refused save keeps the inclusion open with both functions chosen, so only the operation
    // has to be added for the next attempt.
    EXPECT_TRUE(j->EmEdicao());
    EXPECT_EQ(caixas_.textos.value(0), QStringLiteral("Valor inválido para o campo!"));
    EXPECT_EQ(ligacoes("ESTR_TT_D"), 0);

    // The option holds for both saves below, so the second link needs no further Incluir().
    j->CaixaPermanecer()->setChecked(true);
    j->CaixaOperacao()->setCurrentText(QStringLiteral("Lê-Grava"));
    j->Salvar();
    EXPECT_EQ(operacaoGravada("ESTR_TT_D", relatorio.id, pedido.id), QStringLiteral("Lê-Grava"));
    ASSERT_TRUE(j->EmEdicao()) << "\"Permanecer em inclusão\" starts a new inclusion";
    // The new inclusion starts with empty fields, so the transaction function is chosen again
    // although it is the same one.
    EXPECT_TRUE(campo(*j, "edtIdTransacao").isEmpty());
    escolherNaPesquisa(j->BotaoFuncaoTransacao(), relatorio.id);
    escolherNaPesquisa(j->BotaoFuncaoDados(), cliente.id);
    j->CaixaOperacao()->setCurrentText(QStringLiteral("Lê"));
    j->Salvar();
    ASSERT_TRUE(j->EmEdicao());
    // Ends the third inclusion, which the ticked option opened after the second save; the two
    // stored links are not affected.
    j->CancelarEdicao();
    EXPECT_FALSE(j->BotaoFuncaoTransacao()->isEnabled());
    ASSERT_EQ(j->Conjunto()->rowCount(), 2);
    EXPECT_EQ(j->Conjunto()->valor(0, "DESCRICAO_T").toString(), QStringLiteral("Relatório de clientes"));

    // Change: only the operation; the identifiers stay disabled.
    int linhaPedido = j->Conjunto()->valor(0, "ID_FTD").toInt() == pedido.id ? 0 : 1;
    j->DefinirLinhaAtual(linhaPedido);
    j->Alterar();
    ASSERT_TRUE(j->EmEdicao());
    EXPECT_EQ(j->Situacao(), QStringLiteral("Alteração em andamento..."));
    EXPECT_FALSE(j->BotaoFuncaoDados()->isEnabled());
    j->CaixaOperacao()->setCurrentText(QStringLiteral("Controle"));
    j->Salvar();
    EXPECT_FALSE(j->EmEdicao());
    EXPECT_EQ(operacaoGravada("ESTR_TT_D", relatorio.id, pedido.id), QStringLiteral("Controle"));
    // Both links share the transaction function, so this would fail if the change matched ID_FTT
    // alone.
    EXPECT_EQ(operacaoGravada("ESTR_TT_D", relatorio.id, cliente.id), QStringLiteral("Lê"));

    // Delete: "No" keeps the link, "Yes" removes only it.
    linhaPedido = j->Conjunto()->valor(0, "ID_FTD").toInt() == pedido.id ? 0 : 1;
    j->DefinirLinhaAtual(linhaPedido);
    caixas_.textos.clear();
    // The answers are used up in the order the boxes appear, one for each Eliminar() below.
    caixas_.proximas({QMessageBox::No, QMessageBox::Yes});
    j->Eliminar();
    EXPECT_EQ(ligacoes("ESTR_TT_D"), 2);
    j->Eliminar();
    EXPECT_EQ(caixas_.textos, (QStringList{"Eliminar o registro?", "Eliminar o registro?"}));
    EXPECT_EQ(ligacoes("ESTR_TT_D"), 1);
    EXPECT_EQ(operacaoGravada("ESTR_TT_D", relatorio.id, cliente.id), QStringLiteral("Lê"));
    EXPECT_EQ(j->Conjunto()->rowCount(), 1);
    j->Fechar();
}

// Tells two refusals apart: an operation the function type does not allow, and a pair of functions
// that is already linked. Both leave the table as it was and the form in edit mode.
TEST_F(JanelaEstrutura, AieSoPodeSerLidoEDuplicataFalha)
{
    projeto("D1", Codigos::Desenvolvimento);
    const Funcao externo = funcao(Codigos::Desenvolvimento, "D1", Codigos::AIE, "Cadastro do banco");
    const Funcao cliente = funcao(Codigos::Desenvolvimento, "D1", Codigos::ALI, "Clientes");
    const Funcao consulta = funcao(Codigos::Desenvolvimento, "D1", Codigos::CE, "Consulta de clientes");

    auto* j = new TfEstruturaProcessosD;
    Ativar(j);
    // These are the operations of the list other than "Lê", the one an AIE accepts.
    for (const char* op : {"Grava", "Lê-Grava", "Controle"}) {
        SCOPED_TRACE(op);
        caixas_.textos.clear();
        // Each round opens its own inclusion and cancels it at the end, so the next one does not
        // start from a form still in edit mode.
        j->Incluir();
        // Fills the form by identifier as a choice in the look-up would, which keeps the modal
        // window out of this test.
        ASSERT_TRUE(j->MostrarFuncaoTransacao(consulta.id));
        ASSERT_TRUE(j->MostrarFuncaoDados(externo.id));
        // The ê of "Lê-Grava" needs the UTF-8 conversion; read as Latin-1 the text would match no
        // entry and the box would keep its old value.
        j->CaixaOperacao()->setCurrentText(QString::fromUtf8(op));
        j->Salvar();
        EXPECT_EQ(caixas_.textos, QStringList{"Valor inválido para a função!"});
        EXPECT_TRUE(j->EmEdicao());
        EXPECT_EQ(ligacoes("ESTR_TT_D"), 0);
        j->CancelarEdicao();
    }
    j->Incluir();
    j->MostrarFuncaoTransacao(consulta.id);
    j->MostrarFuncaoDados(externo.id);
    j->CaixaOperacao()->setCurrentText(QStringLiteral("Lê"));
    j->Salvar();
    EXPECT_FALSE(j->EmEdicao());
    EXPECT_EQ(operacaoGravada("ESTR_TT_D", consulta.id, externo.id), QStringLiteral("Lê"));

    // The "CE" rule looks at the data function's type: a "CE" transaction may use an "ALI" as control data.
    caixas_.textos.clear();
    j->Incluir();
    j->MostrarFuncaoTransacao(consulta.id);
    j->MostrarFuncaoDados(cliente.id);
    j->CaixaOperacao()->setCurrentText(QStringLiteral("Controle"));
    j->Salvar();
    EXPECT_TRUE(caixas_.textos.isEmpty()) << caixas_.textos.join('|').toStdString();
    EXPECT_EQ(operacaoGravada("ESTR_TT_D", consulta.id, cliente.id), QStringLiteral("Controle"));

    // The same pair again: the database refuses, the form stays in edit mode.
    j->Incluir();
    j->MostrarFuncaoTransacao(consulta.id);
    j->MostrarFuncaoDados(cliente.id);
    // Differs from the stored "Controle" on purpose: the pair of functions makes the duplicate,
    // whatever the operation.
    j->CaixaOperacao()->setCurrentText(QStringLiteral("Lê"));
    j->Salvar();
    EXPECT_EQ(caixas_.textos.size(), 1);
    EXPECT_TRUE(j->EmEdicao());
    // The two links are the AIE with "Lê" and the ALI with "Controle"; the repeated pair added
    // nothing.
    EXPECT_EQ(ligacoes("ESTR_TT_D"), 2);
    j->CancelarEdicao();
    j->Fechar();
}

TEST_F(JanelaEstrutura, AposACaixaDeErroOTecladoVoltaAoCampoEmFalta)
{
    // After the box of a refused save the keys reach the window again, in the field to mend: the operation for
    // "Valor inválido para a função!", the data function's look-up for "Registro duplicado!".
    projeto("D1", Codigos::Desenvolvimento);
    const Funcao externo = funcao(Codigos::Desenvolvimento, "D1", Codigos::AIE, "Cadastro do banco");
    const Funcao consulta = funcao(Codigos::Desenvolvimento, "D1", Codigos::CE, "Consulta de clientes");
    auto* j = new TfEstruturaProcessosD;
    Ativar(j);
    // F2 starts an inclusion, F5 saves and F6 cancels. They work only while the window has the
    // keyboard, so the test sends keys where the others call the methods.
    Teclar(j, Qt::Key_F2);
    ASSERT_TRUE(j->EmEdicao());
    ASSERT_TRUE(j->MostrarFuncaoTransacao(consulta.id));
    ASSERT_TRUE(j->MostrarFuncaoDados(externo.id));
    j->CaixaOperacao()->setCurrentText(QStringLiteral("Grava"));
    j->CaixaOperacao()->setFocus();
    Teclar(j, Qt::Key_F5);
    EXPECT_EQ(caixas_.textos, QStringList{"Valor inválido para a função!"});
    // The message box was the active window until it closed; unless activation and focus both
    // return, the next key would go nowhere.
    EXPECT_EQ(QApplication::activeWindow(), j->window());
    EXPECT_EQ(QApplication::focusWidget(), j->CaixaOperacao());
    // The keyboard mends it: "Lê" typed in the list, F5 saves.
    Teclar(j, Qt::Key_Up);
    // "Grava" is the second entry, so the first Up already reaches "Lê"; the further ones stay at
    // the top of the list.
    Teclar(j, Qt::Key_Up);
    Teclar(j, Qt::Key_Up);
    ASSERT_EQ(j->CaixaOperacao()->currentText(), QStringLiteral("Lê"));
    Teclar(j, Qt::Key_F5);
    EXPECT_FALSE(j->EmEdicao());
    EXPECT_EQ(operacaoGravada("ESTR_TT_D", consulta.id, externo.id), QStringLiteral("Lê"));

    // The first refusal's text is still in the list and would spoil the comparison for the
    // duplicate.
    caixas_.textos.clear();
    Teclar(j, Qt::Key_F2);
    ASSERT_TRUE(j->EmEdicao());
    j->MostrarFuncaoTransacao(consulta.id);
    j->MostrarFuncaoDados(externo.id);
    j->CaixaOperacao()->setCurrentText(QStringLiteral("Lê"));
    // Starts on the operation again, so finding the focus on the data function's button later
    // proves that the refusal moved it there.
    j->CaixaOperacao()->setFocus();
    Teclar(j, Qt::Key_F5);
    EXPECT_EQ(caixas_.textos, QStringList{"Registro duplicado!"});
    EXPECT_TRUE(j->EmEdicao());
    EXPECT_EQ(QApplication::activeWindow(), j->window());
    EXPECT_EQ(QApplication::focusWidget(), j->BotaoFuncaoDados());
    Teclar(j, Qt::Key_F6);
    EXPECT_FALSE(j->EmEdicao()) << "F6 reaches the window without a click";
    // Only the link saved by keyboard is there; neither the duplicate nor the cancelled form left
    // a row.
    EXPECT_EQ(ligacoes("ESTR_TT_D"), 1);
    j->Fechar();
}

// Finishing a project does not lock its links: inclusion and change must work without any message.
TEST_F(JanelaEstrutura, ProjetoFinalizadoAindaTemLigacoesEditaveis)
{
    projeto("D1", Codigos::Desenvolvimento);
    const Funcao cliente = funcao(Codigos::Desenvolvimento, "D1", Codigos::ALI, "Clientes");
    const Funcao entrada = funcao(Codigos::Desenvolvimento, "D1", Codigos::EE, "Cadastro de clientes");
    ExecutarOperacaoCiclo(dm(), OperacaoCiclo::Finalizar, QStringLiteral("APP"), QStringLiteral("D1"),
                          Codigos::Desenvolvimento);
    // Takes the stored state over into the global, so the window opens with the project known as
    // finished.
    uGlobal.SituacaoAtual = situacao("D1");

    auto* j = new TfEstruturaProcessosD;
    Ativar(j);
    j->Incluir();
    ASSERT_TRUE(j->EmEdicao());
    ASSERT_TRUE(j->MostrarFuncaoTransacao(entrada.id));
    ASSERT_TRUE(j->MostrarFuncaoDados(cliente.id));
    j->CaixaOperacao()->setCurrentText(QStringLiteral("Grava"));
    j->Salvar();
    ASSERT_FALSE(j->EmEdicao());
    // Works on the link just saved, the only row of the list.
    j->Alterar();
    ASSERT_TRUE(j->EmEdicao());
    j->CaixaOperacao()->setCurrentText(QStringLiteral("Lê-Grava"));
    j->Salvar();
    EXPECT_EQ(operacaoGravada("ESTR_TT_D", entrada.id, cliente.id), QStringLiteral("Lê-Grava"));
    EXPECT_TRUE(caixas_.textos.isEmpty()) << caixas_.textos.join('|').toStdString();
    j->Fechar();
}

// Checks the rules without opening a window. An operation outside the list gives Recusa::Operacao,
// while a known operation that the function type forbids gives Recusa::Funcao: "Escreve" on an ALI
// is the first case, "Grava" on an AIE the second.
TEST_F(JanelaEstrutura, RegraHeadlessDasOperacoes)
{
    using namespace EstruturaProcessos;
    EXPECT_EQ(ValidarLigacao(Codigos::AIE, QStringLiteral("Lê")), Recusa::Nenhuma);
    EXPECT_EQ(ValidarLigacao(Codigos::AIE, QStringLiteral("Grava")), Recusa::Funcao);
    EXPECT_EQ(ValidarLigacao(Codigos::ALI, QStringLiteral("Grava")), Recusa::Nenhuma);
    // The empty text stands for a box with nothing chosen and is refused like an unknown word.
    EXPECT_EQ(ValidarLigacao(Codigos::ALI, QString()), Recusa::Operacao);
    EXPECT_EQ(ValidarLigacao(Codigos::ALI, QStringLiteral("Escreve")), Recusa::Operacao);
    EXPECT_EQ(MensagemRecusa(Recusa::Funcao), QStringLiteral("Valor inválido para a função!"));
    EXPECT_EQ(TabelaLigacoes(Codigos::Melhoria), QStringLiteral("ESTR_TT_M"));
}

// The first half keeps two enhancements apart whose functions and links have the same identifiers;
// the second opens the window from the main window and expects the development or enhancement
// variant according to the current project's category.
TEST_F(JanelaEstrutura, MelhoriaListaSoOProjetoAtualEAJanelaPrincipalAbrePorCategoria)
{
    projeto("D1", Codigos::Desenvolvimento);
    funcao(Codigos::Desenvolvimento, "D1", Codigos::ALI, "Clientes");
    ExecutarOperacaoCiclo(dm(), OperacaoCiclo::Finalizar, QStringLiteral("APP"), QStringLiteral("D1"),
                          Codigos::Desenvolvimento);
    projeto("M1", Codigos::Melhoria);
    const Funcao entrada = funcao(Codigos::Melhoria, "M1", Codigos::EE, "Entrada de pedidos");
    const Funcao pedidos = funcao(Codigos::Melhoria, "M1", Codigos::ALI, "Pedidos");
    // Another enhancement with functions of the same identifiers and a link between them.
    dm().InserirLinha(QStringLiteral("PROJETO"), {"APP", "M2", "Outra", Codigos::Melhoria, QDate(2006, 1, 1), QVariant(), "A"});
    // With the same identifier in both projects, a list that joined without the project would show
    // "Outra entrada" next to M1's own function.
    dm().InserirLinha(QStringLiteral("FUN_TT_M"),
                      {entrada.id, "APP", "M2", QVariant(), "EE", "Outra entrada", 1, 1, "Baixa", 3.0, Codigos::Inclusao});
    dm().InserirLinha(QStringLiteral("FUN_TD_M"),
                      {pedidos.id, "APP", "M2", QVariant(), "ALI", "Outro arquivo", 1, 1, "Baixa", 7.0, Codigos::Inclusao});
    EstruturaProcessos::IncluirLigacao(dm(), Codigos::Melhoria, {entrada.id, "APP", "M2", pedidos.id, "Grava", {}});

    auto* j = new TfEstruturaProcessosM;
    Ativar(j);
    EXPECT_EQ(j->NomeJanela(), QStringLiteral("fEstruturaProcessosM"));
    EXPECT_EQ(j->Conjunto()->rowCount(), 0) << "the link of M2 is not listed";
    j->Incluir();
    EXPECT_EQ(campo(*j, "edtProjeto"), QStringLiteral("M1"));
    escolherNaPesquisa(j->BotaoFuncaoTransacao(), entrada.id);
    escolherNaPesquisa(j->BotaoFuncaoDados(), pedidos.id);
    // Both functions were added by M1 itself, so each carries the inclusion mark.
    EXPECT_EQ(campo(*j, "edtMelhoriaT"), Codigos::Inclusao);
    EXPECT_EQ(campo(*j, "edtMelhoriaD"), Codigos::Inclusao);
    j->CaixaOperacao()->setCurrentText(QStringLiteral("Grava"));
    j->Salvar();
    ASSERT_FALSE(j->EmEdicao());
    ASSERT_EQ(j->Conjunto()->rowCount(), 1);
    EXPECT_EQ(j->Conjunto()->valor(0, "CO_PROJETO").toString(), QStringLiteral("M1"));
    EXPECT_EQ(j->Conjunto()->valor(0, "MELHORIA_D").toString(), Codigos::Inclusao);
    // "Outro arquivo" here would mean that the description was taken from M2's function of the
    // same identifier.
    EXPECT_EQ(j->Conjunto()->valor(0, "DESCRICAO_D").toString(), QStringLiteral("Pedidos"));
    // Every column of the list has a caption of its own, none a column name.
    QStringList titulos;
    for (int c = 0; c < j->Conjunto()->columnCount(); ++c)
        titulos << j->Conjunto()->headerData(c, Qt::Horizontal).toString();
    // A set drops repeated captions, so equal sizes mean that each one is unique.
    EXPECT_EQ(QSet<QString>(titulos.cbegin(), titulos.cend()).size(), titulos.size()) << titulos.join('|').toStdString();
    // Raw column names such as DESCRICAO_T contain an underscore; a caption with one would be a
    // name that was never translated.
    for (const QString& t : titulos)
        EXPECT_FALSE(t.contains(QLatin1Char('_'))) << t.toStdString();
    QString v;
    // The link of M2 has the same two identifiers, so the project is needed to be sure that M1's
    // row is the one read.
    dm().ConsultarValor(QStringLiteral("select OPERACAO from ESTR_TT_M where CO_PROJETO = ? and ID_FTT = ?"), v,
                        {QStringLiteral("M1"), entrada.id});
    EXPECT_EQ(v, QStringLiteral("Grava"));
    // Deleting the link of M1 leaves the link of M2 alone.
    caixas_.proximas({QMessageBox::Yes});
    j->Eliminar();
    EXPECT_EQ(ligacoes("ESTR_TT_M"), 1);
    j->Fechar();
    // A closed window may still wait for its deferred deletion; this carries it out before the
    // main windows below are built.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    struct Caso {
        const char* projeto;
        QString categoria;
        QString janela;
    };
    // D1 is already finished and M1 is open, yet both windows must come up: the category alone
    // picks the variant.
    for (const Caso& c : {Caso{"D1", Codigos::Desenvolvimento, "fEstruturaProcessosD"},
                          Caso{"M1", Codigos::Melhoria, "fEstruturaProcessosM"}}) {
        SCOPED_TRACE(c.janela.toStdString());
        // The current project is read from these three keys, so they are written before the main
        // window is created and refreshed.
        GravarIni(uGlobal.ArquivoIni, QStringLiteral("CurrentProject"), QStringLiteral("Aplicativo"), QStringLiteral("APP"));
        GravarIni(uGlobal.ArquivoIni, QStringLiteral("CurrentProject"), QStringLiteral("Projeto"), QString::fromUtf8(c.projeto));
        GravarIni(uGlobal.ArquivoIni, QStringLiteral("CurrentProject"), QStringLiteral("Categoria"), c.categoria);
        TfMain w;
        RegistrarJanelas(w);
        w.show();
        w.AtualizarJanelaPrincipal();
        w.Executar(Comando::EstruturarProcessos);
        // Also keeps first() below from being called on an empty list.
        ASSERT_EQ(w.areaFilhas()->subWindowList().size(), 1);
        auto* janela = qobject_cast<TfEstruturaProcessos*>(w.areaFilhas()->subWindowList().first()->widget());
        ASSERT_NE(janela, nullptr);
        EXPECT_EQ(janela->NomeJanela(), c.janela);
        EXPECT_EQ(janela->Melhoria(), c.categoria == Codigos::Melhoria);
        // The child windows are closed and deleted while their main window still exists, so the
        // next case starts without leftovers.
        w.FecharJanelasFilhas();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // The one text comes from the deletion in the first half; opening the windows by category asks
    // and reports nothing.
    EXPECT_EQ(caixas_.textos, QStringList{"Eliminar o registro?"});
}

} // namespace
