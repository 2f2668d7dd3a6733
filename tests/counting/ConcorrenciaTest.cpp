// Two stations on one database: a save or delete based on what a station read is refused when the other station
// changed or deleted the row since, and inclusions at the same instant both get an identifier. The other station
// is a real second connection.

#include "CenarioContagem.h"
#include "EstruturaProcessos.h"
#include "ItensInfluencia.h"
#include "ModuloDados.h"

#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <sqlite3.h>
#include <thread>

namespace {

const QString D = Codigos::Desenvolvimento;
const QString M = Codigos::Melhoria;

class Concorrencia : public CenarioContagem {
protected:
    /// Runs statements on a second connection, as another station's save would.
    void naOutraEstacao(const QStringList& comandos) { ASSERT_EQ(base_.executarEmOutraEstacao(comandos), QString()); }

    /// Expects the operation to be refused as a row changed by another user.
    static void esperarRecusa(const std::function<void()>& operacao)
    {
        try {
            operacao();
            ADD_FAILURE() << "gravou sobre a alteração da outra estação";
        } catch (const ErroBanco& e) {
            EXPECT_EQ(e.codigo(), ErroRegistroAlterado) << e.mensagem().toStdString();
            EXPECT_EQ(e.mensagem(), MensagemRegistroAlterado);
        }
    }

    Funcao ler(NaturezaFuncao natureza, const QString& categoria, const QString& proj, int id)
    {
        Funcao f;
        EXPECT_TRUE(LerFuncao(dm(), natureza, categoria, "A", proj, id, f));
        return f;
    }
};

struct CasoFuncao {
    const char* nome;
    NaturezaFuncao natureza;
    QString categoria;
    // What the other station does to function `id` between this station's read and its save or delete.
    QString outra; // "altera" or "exclui"
    // What this station then does: "salva" or "exclui".
    QString esta;
};

class ConcorrenciaFuncoes : public Concorrencia {};

TEST_P(ConcorrenciaFuncoes, GravacaoSobreLinhaMudadaPorOutraEstacaoERecusada)
{
    const CasoFuncao casos[] = {
        {"dados editar/editar", NaturezaFuncao::Dados, D, "altera", "salva"},
        {"dados excluída/editar", NaturezaFuncao::Dados, D, "exclui", "salva"},
        {"dados editada/excluir", NaturezaFuncao::Dados, D, "altera", "exclui"},
        {"transação editar/editar", NaturezaFuncao::Transacao, D, "altera", "salva"},
        {"transação excluída/editar", NaturezaFuncao::Transacao, D, "exclui", "salva"},
        {"transação editada/excluir", NaturezaFuncao::Transacao, D, "altera", "exclui"},
        {"melhoria editar/editar", NaturezaFuncao::Dados, M, "altera", "salva"},
        {"melhoria editada/excluir (cópia da base)", NaturezaFuncao::Transacao, M, "altera", "exclui"},
    };
    criarBaseEMelhoria("A");
    criarAplicacao("B");
    criarProjeto("B", "P", D);
    int n = 0;
    for (const CasoFuncao& c : casos) {
        SCOPED_TRACE(c.nome);
        const bool melhoria = c.categoria == M;
        const QString proj = melhoria ? QStringLiteral("M") : QStringLiteral("P");
        const QString app = melhoria ? QStringLiteral("A") : QStringLiteral("B");
        const TabelasFuncao& t = TabelasDaNatureza(c.natureza);
        const QString tabela = t.tabela(c.categoria);
        int id = 1; // a baseline copy in the enhancement
        if (!melhoria) {
            const QString tipo = c.natureza == NaturezaFuncao::Dados ? QStringLiteral("ALI") : QStringLiteral("EE");
            id = incluir(D, app, proj, tipo, QStringLiteral("Função %1").arg(++n), 1, 5).id;
        }
        Funcao lida;
        ASSERT_TRUE(LerFuncao(dm(), c.natureza, c.categoria, app, proj, id, lida));
        const QString itensLidos = QString::number(lida.itensDados);
        const QString chave = QStringLiteral(" WHERE %1 = %2 AND CO_APLICATIVO = '%3'%4")
                                  .arg(t.colunaId)
                                  .arg(id)
                                  .arg(app, melhoria ? QStringLiteral(" AND CO_PROJETO = 'M'") : QString());
        naOutraEstacao({c.outra == "altera"
                            ? QStringLiteral("UPDATE %1 SET DESCRICAO = 'Da outra estação'").arg(tabela) + chave
                            : QStringLiteral("DELETE FROM %1").arg(tabela) + chave});

        Funcao minha = lida;
        if (c.esta == "salva") {
            PrepararAlteracao(minha, c.categoria);
            minha.itensDados = lida.itensDados + 1;
            esperarRecusa([&] { SalvarFuncao(dm(), c.categoria, minha, false, &lida); });
        } else {
            esperarRecusa([&] { ExcluirFuncao(dm(), c.categoria, minha, &lida); });
        }
        // The other station's work stands: the changed row as it left it, the deleted row still absent.
        if (c.outra == "altera") {
            EXPECT_EQ(valor(QStringLiteral("SELECT DESCRICAO FROM %1").arg(tabela) + chave), "Da outra estação");
            EXPECT_EQ(valor(QStringLiteral("SELECT ITENS_DADOS FROM %1").arg(tabela) + chave), itensLidos)
                << "a tentativa não pode ter mudado a linha";
            if (melhoria) {
                EXPECT_EQ(valor(QStringLiteral("SELECT MELHORIA FROM %1").arg(tabela) + chave), "");
            }
        } else {
            EXPECT_EQ(contar(tabela, chave.mid(7)), 0);
        }
    }
}

TEST_P(ConcorrenciaFuncoes, LinhaLidaSemMudancaGravaEExclui)
{
    criarAplicacao("A");
    criarProjeto("A", "P", D);
    const Funcao f = incluir(D, "A", "P", "ALI", "Cliente", 1, 5);
    Funcao lida = ler(NaturezaFuncao::Dados, D, "P", f.id);
    Funcao minha = lida;
    minha.itensDados = 40;
    SalvarFuncao(dm(), D, minha, false, &lida);
    EXPECT_EQ(valor("SELECT ITENS_DADOS FROM FUN_TD_D WHERE ID_FTD = ?", {f.id}), "40");

    // The next save compares with the row as this station wrote it.
    lida = ler(NaturezaFuncao::Dados, D, "P", f.id);
    EXPECT_EQ(ExcluirFuncao(dm(), D, minha, &lida), ResultadoExclusao::Eliminada);
    EXPECT_EQ(contar("FUN_TD_D"), 0);
    // A second delete of the same function finds nothing and says so.
    esperarRecusa([&] { ExcluirFuncao(dm(), D, minha, &lida); });
}

TEST_P(ConcorrenciaFuncoes, AlteracaoDeFuncaoExcluidaNaoPassaPorSucessoMesmoSemLeitura)
{
    criarAplicacao("A");
    criarProjeto("A", "P", D);
    Funcao f = incluir(D, "A", "P", "EE", "Incluir", 1, 5);
    naOutraEstacao({"DELETE FROM FUN_TT_D"});
    f.descricao = "Alterada";
    esperarRecusa([&] { SalvarFuncao(dm(), D, f, false); });
    EXPECT_EQ(contar("FUN_TT_D"), 0);
}

// The other station holds an inclusion under the next identifier until this station waits on it, then commits:
// this station's insert clashes on the key and takes the identifier after it.
TEST_P(ConcorrenciaFuncoes, InclusoesSimultaneasRecebemIdentificadoresDiferentes)
{
    criarAplicacao("A");
    criarProjeto("A", "P", D);
    incluir(D, "A", "P", "ALI", "Primeira", 1, 5);
    const bool pg = GetParam() == TipoBase::PostgreSQL;
    // On the embedded store this station's wait for the write lock is seen by its busy handler, which then keeps
    // retrying as the store's own busy timeout would.
    std::atomic<bool> esperandoTrava = false;
    sqlite3* arquivo = nullptr;
    if (!pg) {
        const QVariant h = dm().dbApf().driver()->handle();
        ASSERT_STREQ(h.typeName(), "sqlite3*");
        arquivo = *static_cast<sqlite3* const*>(h.constData());
        ASSERT_NE(arquivo, nullptr);
        sqlite3_busy_handler(
            arquivo,
            [](void* marca, int vezes) {
                static_cast<std::atomic<bool>*>(marca)->store(true);
                sqlite3_sleep(5);
                return vezes < 4000 ? 1 : 0;
            },
            &esperandoTrava);
    }
    std::promise<void> incluiu;
    std::future<void> incluida = incluiu.get_future();
    std::string falhaOutra;
    std::thread outraEstacao([&] {
        {
            QSqlDatabase outra = base_.segundaConexao(QStringLiteral("estacao_simultanea"));
            QSqlQuery q(outra);
            const bool ok = q.exec(pg ? QStringLiteral("BEGIN") : QStringLiteral("BEGIN IMMEDIATE"))
                && q.exec("INSERT INTO FUN_TD_D (ID_FTD, CO_APLICATIVO, CO_PROJETO, FUNCAO, DESCRICAO, REG_LOGICOS, "
                          "ITENS_DADOS, COMPLEXIDADE, PONTOS_FUNCAO) VALUES (2, 'A', 'P', 'ALI', 'Da outra', 1, 5, "
                          "'Baixa', 7)");
            if (!ok)
                falhaOutra = q.lastError().text().toStdString();
            incluiu.set_value();
            // On the server store, wait (up to 20 s) until this station's insert waits on the uncommitted key.
            for (int i = 0; ok && pg && i < 400; ++i) {
                QSqlQuery espera(outra);
                if (espera.exec("SELECT COUNT(*) FROM pg_locks WHERE NOT granted") && espera.next()
                    && espera.value(0).toInt() > 0)
                    break;
                QThread::msleep(50);
            }
            // On the embedded store, wait (up to 20 s) until this station waits on the write lock.
            for (int i = 0; ok && !pg && i < 4000 && !esperandoTrava; ++i)
                QThread::msleep(5);
            if (ok && !q.exec("COMMIT"))
                falhaOutra = q.lastError().text().toStdString();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("estacao_simultanea"));
    });
    incluida.wait();
    Funcao nova = NovaFuncao(NaturezaFuncao::Dados, D, "A", "P", "ALI");
    nova.descricao = "Desta estação";
    nova.contagem = 1;
    nova.itensDados = 5;
    std::string falhaEsta;
    try {
        SalvarFuncao(dm(), D, nova, true);
    } catch (const std::exception& e) {
        falhaEsta = e.what();
    }
    outraEstacao.join();
    if (arquivo)
        sqlite3_busy_timeout(arquivo, 10000);
    EXPECT_EQ(falhaOutra, "");
    EXPECT_EQ(falhaEsta, "");
    EXPECT_TRUE(pg || esperandoTrava) << "this station never waited on the other's lock";
    EXPECT_EQ(nova.id, 3);
    EXPECT_EQ(valor("SELECT DESCRICAO FROM FUN_TD_D WHERE ID_FTD = 2"), "Da outra");
    EXPECT_EQ(valor("SELECT DESCRICAO FROM FUN_TD_D WHERE ID_FTD = 3"), "Desta estação");
    EXPECT_EQ(contar("FUN_TD_D"), 3);
}

INSTANCIAR_NAS_DUAS_BASES(ConcorrenciaFuncoes);

class ConcorrenciaCaracteristicas : public Concorrencia {};

TEST_P(ConcorrenciaCaracteristicas, NiveisMudadosOuExcluidosPorOutraEstacaoNaoSaoSobrescritos)
{
    criarAplicacao("A");
    criarProjeto("A", "P", D);
    ItensInfluencia lidos;
    ASSERT_TRUE(LerItensInfluencia(dm(), "A", "P", lidos));
    ItensInfluencia meus = lidos;
    meus.niveis[0] = 5;

    const QString fator = "SELECT FATOR_AJUSTE FROM PONTOS_D WHERE CO_APLICATIVO = 'A'";
    const QString fatorAntes = valor(fator);
    naOutraEstacao({QStringLiteral("UPDATE ITEM_INF SET %1 = 3 WHERE CO_APLICATIVO = 'A' AND CO_PROJETO = 'P'")
                        .arg(ColunasCaracteristicas().at(2))});
    esperarRecusa([&] { GravarItensInfluencia(dm(), "A", "P", meus, D, &lidos); });
    ItensInfluencia gravados;
    ASSERT_TRUE(LerItensInfluencia(dm(), "A", "P", gravados));
    EXPECT_EQ(gravados.niveis[0], 0);
    EXPECT_EQ(gravados.niveis[2], 3);
    EXPECT_EQ(valor(fator), fatorAntes) << "o fator acompanha só a gravação aceita";

    // Read again, the save goes through.
    lidos = gravados;
    meus = gravados;
    meus.niveis[0] = 5;
    GravarItensInfluencia(dm(), "A", "P", meus, D, &lidos);
    ASSERT_TRUE(LerItensInfluencia(dm(), "A", "P", gravados));
    EXPECT_EQ(gravados.niveis[0], 5);
    EXPECT_EQ(gravados.niveis[2], 3);

    naOutraEstacao({"DELETE FROM ITEM_INF"});
    esperarRecusa([&] { GravarItensInfluencia(dm(), "A", "P", meus, D, &gravados); });
    EXPECT_EQ(contar("ITEM_INF"), 0);
}

INSTANCIAR_NAS_DUAS_BASES(ConcorrenciaCaracteristicas);

class ConcorrenciaEstrutura : public Concorrencia {};

TEST_P(ConcorrenciaEstrutura, LigacaoMudadaOuExcluidaPorOutraEstacaoNaoESobrescrita)
{
    using namespace EstruturaProcessos;
    criarAplicacao("A");
    criarProjeto("A", "P", D);
    const int dados = incluir(D, "A", "P", "ALI", "Cliente", 1, 5).id;
    const int transacao = incluir(D, "A", "P", "EE", "Incluir", 1, 5).id;
    const Ligacao lida{transacao, "A", "P", dados, QStringLiteral("Lê"), QString()};
    IncluirLigacao(dm(), D, lida);
    const QString operacao = "SELECT OPERACAO FROM ESTR_TT_D WHERE CO_APLICATIVO = 'A'";

    struct Caso {
        const char* nome;
        QString outra; // statement of the other station
        bool excluir;  // this station deletes instead of changing the operation
    } casos[] = {
        {"editar/editar", "UPDATE ESTR_TT_D SET OPERACAO = 'Controle'", false},
        {"editada/excluir", "UPDATE ESTR_TT_D SET OPERACAO = 'Controle'", true},
        {"excluída/editar", "DELETE FROM ESTR_TT_D", false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        naOutraEstacao({"DELETE FROM ESTR_TT_D"});
        IncluirLigacao(dm(), D, lida);
        Ligacao minha = lida;
        minha.operacao = QStringLiteral("Grava");
        minha.operacaoLida = lida.operacao;
        naOutraEstacao({c.outra});
        const QString esperada = valor(operacao);
        esperarRecusa([&] { c.excluir ? EliminarLigacao(dm(), D, minha) : AlterarOperacao(dm(), D, minha); });
        EXPECT_EQ(valor(operacao), esperada);
    }

    // Unchanged since it was read, the link is changed and then deleted.
    naOutraEstacao({"DELETE FROM ESTR_TT_D"});
    IncluirLigacao(dm(), D, lida);
    Ligacao minha = lida;
    minha.operacao = QStringLiteral("Grava");
    minha.operacaoLida = lida.operacao;
    AlterarOperacao(dm(), D, minha);
    EXPECT_EQ(valor(operacao), "Grava");
    minha.operacaoLida = minha.operacao;
    EliminarLigacao(dm(), D, minha);
    EXPECT_EQ(contar("ESTR_TT_D"), 0);
}

INSTANCIAR_NAS_DUAS_BASES(ConcorrenciaEstrutura);

} // namespace
