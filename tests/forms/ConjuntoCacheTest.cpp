#include "BaseDeTeste.h"
#include "ConjuntoCache.h"
#include "ConjuntosCompartilhados.h"
#include "FiltroPesquisa.h"
#include "ModuloDados.h"

#include <gtest/gtest.h>

namespace {

class ConjuntoCacheTeste : public TesteBase {
protected:
    void SetUp() override
    {
        TesteBase::SetUp();
        if (IsSkipped())
            return;
        dm().InserirLinha(QStringLiteral("APLICATI"), {QStringLiteral("CONTAB"), QStringLiteral("Contabilidade"),
                                                       QStringLiteral("Maria"), QVariant(), QVariant(), QDate(2006, 3, 5)});
        dm().InserirLinha(QStringLiteral("APLICATI"), {QStringLiteral("FOLHA"), QStringLiteral("Folha"),
                                                       QStringLiteral("João"), QVariant(), QVariant(), QVariant()});
        const DefinicaoConjunto* d = ConjuntoCompartilhado(QStringLiteral("qryAplicativo"));
        conjunto.definirAtualizacao(d->atualizacao, d->tabelas);
        conjunto.abrir(dm(), d->selecao + QStringLiteral(" order by CO_APLICATIVO"));
    }

    int contar(const QString& condicao = QStringLiteral("1 = 1"), const QVariantList& valores = {})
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

    ConjuntoCache conjunto;
};

TEST_P(ConjuntoCacheTeste, ColunasDoCatalogoComTiposETitulos)
{
    ASSERT_EQ(conjunto.quantidadeColunas(), 6);
    EXPECT_EQ(conjunto.coluna(0).nome, QStringLiteral("CO_APLICATIVO"));
    EXPECT_EQ(conjunto.coluna(0).titulo, QStringLiteral("Cód. Aplicação"));
    EXPECT_EQ(conjunto.coluna(5).tipo, TipoColuna::Data);
    EXPECT_EQ(conjunto.rowCount(), 2);
    EXPECT_EQ(conjunto.data(conjunto.index(0, 5)).toString(), QStringLiteral("05/03/2006"));
    EXPECT_EQ(conjunto.headerData(1, Qt::Horizontal).toString(), QStringLiteral("Nome Aplicação"));
}

TEST_P(ConjuntoCacheTeste, InclusaoAlteracaoEExclusaoGravamPelosComandos)
{
    conjunto.incluir();
    preencher(QStringLiteral("RH"), QStringLiteral("Recursos"));
    conjunto.salvarEdicao(dm());
    EXPECT_FALSE(conjunto.temPendencias());
    EXPECT_EQ(contar(QStringLiteral("CO_APLICATIVO = ? AND NO_APLICATIVO = ?"), {QStringLiteral("RH"), QStringLiteral("Recursos")}), 1);

    // The modify finds the row by its old key even when the key itself changes.
    conjunto.alterar(0);
    conjunto.definirValor(QStringLiteral("CO_APLICATIVO"), QStringLiteral("CONT2"));
    conjunto.salvarEdicao(dm());
    EXPECT_EQ(contar(QStringLiteral("CO_APLICATIVO = ?"), {QStringLiteral("CONTAB")}), 0);
    EXPECT_EQ(contar(QStringLiteral("CO_APLICATIVO = ? AND NO_USUARIO = ?"), {QStringLiteral("CONT2"), QStringLiteral("Maria")}), 1);

    conjunto.excluir(dm(), 1);
    EXPECT_EQ(contar(QStringLiteral("CO_APLICATIVO = ?"), {QStringLiteral("FOLHA")}), 0);
    EXPECT_EQ(conjunto.rowCount(), 2);
    EXPECT_EQ(contar(), 2);
}

TEST_P(ConjuntoCacheTeste, ChaveDuplicadaDesfazTudoEMantemAEdicao)
{
    conjunto.incluir();
    preencher(QStringLiteral("FOLHA"), QStringLiteral("Outra folha"));
    bool antesRodou = false;
    try {
        conjunto.salvarEdicao(dm(), [&] {
            antesRodou = true;
            dm().ExecutarComando(QStringLiteral("INSERT INTO PONTOS_D (CO_APLICATIVO, CO_PROJETO) VALUES (?, ?)"),
                                 {QStringLiteral("FOLHA"), QStringLiteral("P1")});
        });
        FAIL() << "a chave duplicada foi aceita";
    } catch (const ErroBanco& e) {
        EXPECT_EQ(e.codigo(), ErroChaveDuplicada);
        EXPECT_EQ(e.mensagem(), QStringLiteral("Registro duplicado!"));
    }
    EXPECT_TRUE(antesRodou);
    QString n;
    dm().ConsultarValor(QStringLiteral("SELECT COUNT(*) FROM PONTOS_D"), n);
    EXPECT_EQ(n, QStringLiteral("0")) << "the work done inside the same transaction must roll back";
    EXPECT_EQ(contar(), 2);
    EXPECT_EQ(conjunto.edicao(), ConjuntoCache::Edicao::Inclusao);
    EXPECT_EQ(conjunto.valorEditado(QStringLiteral("NO_APLICATIVO")).toString(), QStringLiteral("Outra folha"));
    EXPECT_FALSE(conjunto.temPendencias());

    // Corrected, the same edit saves.
    conjunto.definirValor(QStringLiteral("CO_APLICATIVO"), QStringLiteral("FOLHA2"));
    conjunto.salvarEdicao(dm());
    EXPECT_EQ(contar(), 3);
    EXPECT_EQ(conjunto.edicao(), ConjuntoCache::Edicao::Nenhuma);
}

TEST_P(ConjuntoCacheTeste, PendenciasAplicadasNumaSoTransacao)
{
    conjunto.incluir();
    preencher(QStringLiteral("A1"), QStringLiteral("Um"));
    conjunto.postar();
    conjunto.incluir();
    preencher(QStringLiteral("CONTAB"), QStringLiteral("Repetida"));
    conjunto.postar();
    EXPECT_TRUE(conjunto.temPendencias());
    EXPECT_THROW(conjunto.aplicar(dm()), ErroBanco);
    EXPECT_EQ(contar(), 2) << "the first insert must not stay when the second fails";
    EXPECT_TRUE(conjunto.temPendencias());
    conjunto.descartarPendencias();
    EXPECT_FALSE(conjunto.temPendencias());
    EXPECT_EQ(conjunto.rowCount(), 2);
}

TEST_P(ConjuntoCacheTeste, CancelarInclusaoRemoveALinhaEAlteracaoVolta)
{
    conjunto.incluir();
    EXPECT_EQ(conjunto.rowCount(), 3);
    conjunto.cancelarEdicao();
    EXPECT_EQ(conjunto.rowCount(), 2);
    conjunto.alterar(1);
    conjunto.definirValor(QStringLiteral("NO_APLICATIVO"), QStringLiteral("Mudou"));
    EXPECT_EQ(conjunto.valor(1, QStringLiteral("NO_APLICATIVO")).toString(), QStringLiteral("Mudou"));
    conjunto.cancelarEdicao();
    EXPECT_EQ(conjunto.valor(1, QStringLiteral("NO_APLICATIVO")).toString(), QStringLiteral("Folha"));
    EXPECT_FALSE(conjunto.temPendencias());
}

TEST_P(ConjuntoCacheTeste, ExclusaoQueFalhaMantemALinha)
{
    const qint64 id = conjunto.idLinha(0);
    EXPECT_THROW(conjunto.excluir(dm(), 0, [] { throw ErroBanco(ErroIntegridadeReferencial, QStringLiteral("787"),
                                                                QStringLiteral("Integridade referencial violada!"), {}); }),
                 ErroBanco);
    EXPECT_EQ(conjunto.linhaDoId(id), 0);
    EXPECT_EQ(conjunto.rowCount(), 2);
    EXPECT_FALSE(conjunto.temPendencias());
    EXPECT_EQ(contar(), 2);
}

TEST_P(ConjuntoCacheTeste, FiltroDaPesquisaComValoresVinculados)
{
    dm().InserirLinha(QStringLiteral("AMBIENTE"), {7, QStringLiteral("Java"), 12.5, 0.08, 0});
    dm().InserirLinha(QStringLiteral("AMBIENTE"), {8, QStringLiteral("Cobol"), 10.0, 0.1, 0});
    struct Caso {
        const char* conjunto;
        ColunaPesquisa coluna;
        const char* digitado;
        int linhas;
    } casos[] = {
        {"qryAplicativo", {QStringLiteral("NO_APLICATIVO"), TipoColuna::Texto}, "abil", 1},
        {"qryAplicativo", {QStringLiteral("NO_APLICATIVO"), TipoColuna::Texto}, "o'; drop table APLICATI; --", 0},
        {"qryAplicativo", {QStringLiteral("DT_REGISTRO"), TipoColuna::Data}, "05/03/2006", 1},
        {"qryAmbiente", {QStringLiteral("ESFORCO"), TipoColuna::Numero}, "12,5", 1},
        {"qryAmbiente", {QStringLiteral("CO_AMBIENTE"), TipoColuna::Inteiro}, "8", 1},
    };
    for (const Caso& c : casos) {
        const DefinicaoConjunto* d = ConjuntoCompartilhado(QLatin1String(c.conjunto));
        FiltroPesquisa f;
        f.definirFiltro(QStringLiteral(" where %1 is not null ").arg(d->atualizacao.chave.first()));
        ASSERT_EQ(f.aplicar(c.coluna, QString::fromUtf8(c.digitado)), FiltroPesquisa::Resultado::Aplicada) << c.digitado;
        ConjuntoCache lista;
        lista.definirAtualizacao(d->atualizacao, d->tabelas);
        lista.abrir(dm(), d->selecao + f.texto(), f.valores());
        EXPECT_EQ(lista.rowCount(), c.linhas) << c.digitado;
    }
    EXPECT_EQ(contar(), 2);
}

INSTANCIAR_NAS_DUAS_BASES(ConjuntoCacheTeste);

TEST(ConjuntosCompartilhados, ComandosDeAtualizacaoDoCatalogo)
{
    const DefinicaoConjunto* projeto = ConjuntoCompartilhado(QStringLiteral("qryProjeto"));
    ASSERT_NE(projeto, nullptr);
    EXPECT_EQ(projeto->atualizacao.comandoExcluir(),
              QStringLiteral("DELETE FROM PROJETO WHERE CO_APLICATIVO = ? AND CO_PROJETO = ?"));
    EXPECT_EQ(projeto->atualizacao.comandoInserir(),
              QStringLiteral("INSERT INTO PROJETO (CO_APLICATIVO, CO_PROJETO, TITULO, CATEGORIA, DT_CRIACAO, "
                             "DT_FINALIZACAO, SITUACAO) VALUES (?, ?, ?, ?, ?, ?, ?)"));
    const DefinicaoConjunto* grupo = ConjuntoCompartilhado(QStringLiteral("qryGrupo"));
    ASSERT_NE(grupo, nullptr);
    EXPECT_EQ(grupo->atualizacao.comandoModificar(),
              QStringLiteral("UPDATE GRUPO SET PAPEL = ? WHERE CO_APLICATIVO = ? AND CO_PROJETO = ? AND CO_USUARIO = ?"));
    const DefinicaoConjunto* usuario = ConjuntoCompartilhado(QStringLiteral("qryUsuario"));
    ASSERT_NE(usuario, nullptr);
    EXPECT_FALSE(usuario->atualizacao.colunasAlteradas.contains(QStringLiteral("CO_USUARIO")));
    EXPECT_EQ(ConjuntosCompartilhados().size(), 16);
    EXPECT_EQ(ConjuntoCompartilhado(QStringLiteral("qryNada")), nullptr);
}

} // namespace
