// The browse and edit life of a registration window without a window: enabling by state and position, and the
// writes of a real row set whose failures come back as results with the pending row kept.

#include "BaseDeTeste.h"
#include "ConjuntosCompartilhados.h"
#include "ControleCadastro.h"
#include "ErrosBanco.h"
#include "ModuloDados.h"

#include <QSqlError>
#include <QSqlQuery>
#include <gtest/gtest.h>

namespace {

using E = EstadoCadastro;

// The enabling of every state at the positions where the movement commands change.
TEST(HabilitacaoCadastro, PorEstadoEPosicao)
{
    struct Caso {
        const char* nome;
        E estado;
        PosicaoLista posicao;
        HabilitacaoCadastro esperada;
    };
    // incluir, alterar, eliminar, salvar, cancelar, primeiro, anterior, proximo, ultimo, atualizar, ascendente,
    // descendente, sair, listaVisivel, camposEditaveis
    const Caso casos[] = {
        {"lista vazia", E::Consulta, {0, -1}, {true, true, true, false, false, false, false, false, false, true, false, false, true, true, false}},
        {"uma linha", E::Consulta, {1, 0}, {true, true, true, false, false, false, false, false, false, true, true, true, true, true, false}},
        {"na primeira", E::Consulta, {3, 0}, {true, true, true, false, false, false, false, true, true, true, true, true, true, true, false}},
        {"no meio", E::Consulta, {3, 1}, {true, true, true, false, false, true, true, true, true, true, true, true, true, true, false}},
        {"na última", E::Consulta, {3, 2}, {true, true, true, false, false, true, true, false, false, true, true, true, true, true, false}},
        {"sem linha atual", E::Consulta, {3, -1}, {true, true, true, false, false, false, false, true, true, true, true, true, true, true, false}},
        {"incluindo", E::Inclusao, {3, 1}, {false, false, false, true, true, false, false, false, false, false, false, false, false, false, true}},
        {"incluindo na lista vazia", E::Inclusao, {1, 0}, {false, false, false, true, true, false, false, false, false, false, false, false, false, false, true}},
        {"alterando", E::Alteracao, {3, 2}, {false, false, false, true, true, false, false, false, false, false, false, false, false, false, true}},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(HabilitacaoDoEstado(c.estado, c.posicao), c.esperada) << c.nome;
}

class ControleCadastroTeste : public TesteBase {
protected:
    void SetUp() override
    {
        TesteBase::SetUp();
        if (IsSkipped())
            return;
        dm().InserirLinha(QStringLiteral("APLICATI"), {QStringLiteral("CONTAB"), QStringLiteral("Contabilidade"),
                                                       QStringLiteral("Maria"), QVariant(), QVariant(), QVariant()});
        dm().InserirLinha(QStringLiteral("APLICATI"), {QStringLiteral("FOLHA"), QStringLiteral("Folha"),
                                                       QStringLiteral("João"), QVariant(), QVariant(), QVariant()});
        const DefinicaoConjunto* d = ConjuntoCompartilhado(QStringLiteral("qryAplicativo"));
        conjunto.definirAtualizacao(d->atualizacao, d->tabelas);
        conjunto.abrir(dm(), d->selecao + QStringLiteral(" order by CO_APLICATIVO"));
    }

    int contar(const QString& condicao, const QVariantList& valores)
    {
        QString n;
        dm().ConsultarValor(QStringLiteral("SELECT COUNT(*) FROM APLICATI WHERE ") + condicao, n, valores);
        return n.toInt();
    }

    void preencher(const QString& codigo, const QString& nome)
    {
        conjunto.definirValor(QStringLiteral("CO_APLICATIVO"), codigo);
        conjunto.definirValor(QStringLiteral("NO_APLICATIVO"), nome);
        conjunto.definirValor(QStringLiteral("NO_USUARIO"), QStringLiteral("Ana"));
    }

    /// Another workstation's statement, through a connection of its own.
    void outraEstacao(const QString& comando, const QVariantList& valores)
    {
        {
            QSqlDatabase outra = base_.segundaConexao(QStringLiteral("outra_estacao"));
            ASSERT_TRUE(outra.isOpen()) << outra.lastError().text().toStdString();
            QSqlQuery q(outra);
            ASSERT_TRUE(q.prepare(comando));
            for (const QVariant& v : valores)
                q.addBindValue(v);
            ASSERT_TRUE(q.exec()) << q.lastError().text().toStdString();
            q.finish();
            outra.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("outra_estacao"));
    }

    ConjuntoCache conjunto;
    ControleCadastro controle{conjunto};
};

TEST_P(ControleCadastroTeste, TransicoesDeEstadoSituacaoEMarcador)
{
    EXPECT_EQ(controle.estado(), E::Consulta);
    EXPECT_TRUE(controle.textoSituacao().isEmpty());

    // An inclusion bookmarks the current row and appends one; a second start is refused while it runs.
    const int nova = controle.incluir(1);
    ASSERT_EQ(nova, 2);
    EXPECT_EQ(controle.estado(), E::Inclusao);
    EXPECT_EQ(controle.textoSituacao(), QStringLiteral("Inclusão em andamento..."));
    EXPECT_EQ(controle.linhaPendente(), 2);
    EXPECT_EQ(controle.marcador(), conjunto.idLinha(1));
    EXPECT_EQ(controle.incluir(0), -1);
    EXPECT_FALSE(controle.alterar(0));
    EXPECT_EQ(conjunto.rowCount(), 3);
    EXPECT_TRUE(controle.habilitacao({3, 2}).salvar);
    EXPECT_FALSE(controle.habilitacao({3, 2}).incluir);

    // Cancel drops the appended row and returns the bookmark.
    EXPECT_EQ(controle.cancelar(), 1);
    EXPECT_EQ(controle.estado(), E::Consulta);
    EXPECT_EQ(conjunto.rowCount(), 2);
    EXPECT_EQ(controle.linhaPendente(), -1);

    // A change needs a listed row.
    EXPECT_FALSE(controle.alterar(-1));
    EXPECT_FALSE(controle.alterar(2));
    EXPECT_EQ(controle.estado(), E::Consulta);
    ASSERT_TRUE(controle.alterar(0));
    EXPECT_EQ(controle.estado(), E::Alteracao);
    EXPECT_EQ(controle.textoSituacao(), QStringLiteral("Alteração em andamento..."));
    EXPECT_EQ(controle.marcador(), conjunto.idLinha(0));
    conjunto.definirValor(QStringLiteral("NO_APLICATIVO"), QStringLiteral("Contábil"));
    const ResultadoCadastro r = controle.salvar(dm());
    EXPECT_TRUE(r.ok) << r.mensagem.toStdString();
    EXPECT_EQ(controle.estado(), E::Consulta);
    EXPECT_EQ(contar(QStringLiteral("NO_APLICATIVO = ?"), {QStringLiteral("Contábil")}), 1);

    // A domain operation that wrote the row itself ends the edit with the set as it is.
    ASSERT_TRUE(controle.alterar(1));
    controle.encerrar();
    EXPECT_FALSE(controle.emEdicao());
}

TEST_P(ControleCadastroTeste, SalvarQueFalhaMantemALinhaPendente)
{
    ASSERT_EQ(controle.incluir(0), 2);
    preencher(QStringLiteral("CONTAB"), QStringLiteral("Outra contabilidade"));
    const ResultadoCadastro r = controle.salvar(dm());
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.codigo, int(ErroChaveDuplicada));
    EXPECT_EQ(r.mensagem, QStringLiteral("Registro duplicado!"));
    EXPECT_FALSE(r.desatualizado);
    // Still including, with what was typed, and nothing written.
    EXPECT_EQ(controle.estado(), E::Inclusao);
    EXPECT_EQ(controle.linhaPendente(), 2);
    EXPECT_EQ(conjunto.valor(2, QStringLiteral("NO_APLICATIVO")).toString(), QStringLiteral("Outra contabilidade"));
    EXPECT_FALSE(conjunto.temPendencias());
    EXPECT_EQ(contar(QStringLiteral("NO_APLICATIVO = ?"), {QStringLiteral("Outra contabilidade")}), 0);

    // The same pending row saves once the key is corrected.
    conjunto.definirValor(QStringLiteral("CO_APLICATIVO"), QStringLiteral("CONTAB2"));
    const ResultadoCadastro corrigido = controle.salvar(dm());
    EXPECT_TRUE(corrigido.ok) << corrigido.mensagem.toStdString();
    EXPECT_EQ(controle.estado(), E::Consulta);
    EXPECT_EQ(contar(QStringLiteral("CO_APLICATIVO = ? AND NO_APLICATIVO = ?"),
                     {QStringLiteral("CONTAB2"), QStringLiteral("Outra contabilidade")}),
              1);
}

// Another workstation wrote the row between our read and our write: nothing of ours overwrites it.
TEST_P(ControleCadastroTeste, GravacaoSobreLinhaMudadaPorOutraEstacao)
{
    ASSERT_TRUE(controle.alterar(0));
    conjunto.definirValor(QStringLiteral("NO_APLICATIVO"), QStringLiteral("Nossa mudança"));
    outraEstacao(QStringLiteral("UPDATE APLICATI SET NO_USUARIO = ? WHERE CO_APLICATIVO = ?"),
                 {QStringLiteral("Pedro"), QStringLiteral("CONTAB")});
    const ResultadoCadastro r = controle.salvar(dm());
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.desatualizado);
    EXPECT_EQ(r.mensagem, MensagemRegistroAlterado);
    EXPECT_EQ(controle.estado(), E::Alteracao);
    EXPECT_EQ(controle.linhaPendente(), 0);
    EXPECT_EQ(conjunto.valor(0, QStringLiteral("NO_APLICATIVO")).toString(), QStringLiteral("Nossa mudança"));
    EXPECT_EQ(contar(QStringLiteral("NO_USUARIO = ?"), {QStringLiteral("Pedro")}), 1);
    EXPECT_EQ(contar(QStringLiteral("NO_APLICATIVO = ?"), {QStringLiteral("Nossa mudança")}), 0);
    EXPECT_EQ(controle.cancelar(), 0);

    // A delete of a row that vanished meanwhile is refused the same way; the row stays listed.
    outraEstacao(QStringLiteral("DELETE FROM APLICATI WHERE CO_APLICATIVO = ?"), {QStringLiteral("FOLHA")});
    const ResultadoCadastro exclusao = controle.excluir(dm(), 1);
    EXPECT_FALSE(exclusao.ok);
    EXPECT_TRUE(exclusao.desatualizado);
    EXPECT_EQ(conjunto.rowCount(), 2);
    EXPECT_EQ(controle.estado(), E::Consulta);
}

TEST_P(ControleCadastroTeste, ExcluirEAplicarPendencias)
{
    const ResultadoCadastro r = controle.excluir(dm(), 1);
    EXPECT_TRUE(r.ok) << r.mensagem.toStdString();
    EXPECT_EQ(conjunto.rowCount(), 1);
    EXPECT_EQ(contar(QStringLiteral("CO_APLICATIVO = ?"), {QStringLiteral("FOLHA")}), 0);

    // A posted change waits for the apply asked for on close; a failing one comes back with its message.
    conjunto.incluir();
    preencher(QStringLiteral("CONTAB"), QStringLiteral("Duplicada"));
    conjunto.postar();
    ASSERT_TRUE(conjunto.temPendencias());
    const ResultadoCadastro falha = controle.aplicarPendencias(dm());
    EXPECT_FALSE(falha.ok);
    EXPECT_EQ(falha.mensagem, QStringLiteral("Registro duplicado!"));
    EXPECT_TRUE(conjunto.temPendencias());
}

TEST(ControleCadastroExecutar, SoErroDeBancoViraResultado)
{
    EXPECT_TRUE(ControleCadastro::Executar([] {}).ok);
    const ResultadoCadastro r = ControleCadastro::Executar([] { throw ErroRegistroAlteradoPorOutro(); });
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.desatualizado);
    EXPECT_EQ(r.codigo, int(ErroRegistroAlterado));
    // Anything else is no database refusal and passes on.
    EXPECT_THROW(ControleCadastro::Executar([] { throw std::runtime_error("outro"); }), std::runtime_error);
}

INSTANCIAR_NAS_DUAS_BASES(ControleCadastroTeste);

} // namespace
