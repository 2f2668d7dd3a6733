#include "EstruturaBase.h"

#include "Global.h"
#include "ModuloDados.h"
#include "Utilitarios.h"

#include <QDir>

const QString AvisoReestruturacao = QStringLiteral(
    "ATENÇÃO!\r\n\r\nA base de dados do sistema foi reestruturada.\r\nExecute agora a rotina Ferramentas > Indexar "
    "Tabelas\r\npara que a aplicação possa funcionar sem problemas!");

namespace {

const Tabela& tabela(const char* nome) { return *TabelaCatalogo(QString::fromLatin1(nome)); }

// Creates one table of the catalogue when it is missing; the result text names its file.
QString criarSeAusente(TfdmApf& dm, const Tabela& layout, const QString& nomeFisico = QString())
{
    const QString nome = nomeFisico.isEmpty() ? layout.nome : nomeFisico;
    const QString arquivo = TabelaCatalogo(nome) ? TabelaCatalogo(nome)->arquivo : layout.arquivo;
    if (dm.TabelaExiste(nome))
        return QStringLiteral("Tabela %1 mantida!").arg(arquivo);
    QString resultado;
    try {
        dm.CriarTabela(layout, nomeFisico);
        resultado = QStringLiteral("Tabela %1 criada!").arg(arquivo);
    } catch (const ErroBanco&) {
        resultado.clear();
    }
    if (!uGlobal.PastaAplicacao.isEmpty())
        QDir::setCurrent(uGlobal.PastaAplicacao);
    return resultado;
}

struct TextosAjuste {
    QString feito, ausente, entrada;
};

TextosAjuste textos(const QString& arquivo)
{
    return {QStringLiteral("Tabela %1 ajustada!").arg(arquivo),
            QStringLiteral("Erro: Tabela %1 não encontrada!").arg(arquivo),
            QStringLiteral("Erro: Tabela %1 não pôde ser ajustada!").arg(arquivo)};
}

// Appends the last catalogue column to a table that still has the older count.
QString acrescentarUltimaColuna(TfdmApf& dm, const Tabela& layout)
{
    const TextosAjuste t = textos(layout.arquivo);
    if (!dm.TabelaExiste(layout.nome))
        return t.ausente;
    const qsizetype colunas = dm.ColunasTabela(layout.nome).size();
    if (colunas == layout.colunas.size())
        return t.feito;
    if (colunas == layout.colunas.size() - 1)
        AdicionarCampo(dm, layout.nome, layout.colunas.last()); // an error reaches the caller
    uGlobal.BaseReestruturada = true;
    return t.feito;
}

void recriarIndices(TfdmApf& dm, const Tabela& layout)
{
    dm.ExecutarComando(ComandoCriarIndiceChave(layout));
    for (const QString& c : ComandosCriarIndicesSecundarios(layout, dm.tipoBase()))
        dm.ExecutarComando(c);
}

} // namespace

QStringList CriarTabelasInstalacao(TfdmApf& dm)
{
    QStringList criadas;
    for (const Tabela& t : Catalogo())
        if (!dm.TabelaExiste(t.nome)) {
            dm.CriarTabela(t);
            criadas << t.arquivo;
        }
    return criadas;
}

QStringList TabelasAusentes(TfdmApf& dm)
{
    QStringList ausentes;
    for (const Tabela& t : Catalogo())
        if (!dm.TabelaExiste(t.nome))
            ausentes << t.arquivo;
    return ausentes;
}

namespace {
// The advisory lock key every workstation of the program uses for structure work ("MDRX" plus one).
constexpr qint64 ChaveTravaEstrutura = 0x4D4452580001LL;
} // namespace

TravaEstrutura::TravaEstrutura(TfdmApf& dm) : dm_(dm)
{
    if (dm_.tipoBase() != TipoBase::PostgreSQL)
        return;
    // The connection's short wait for rows does not fit here: another workstation may be creating every table.
    EsperaLonga espera(dm_, 65);
    dm_.ExecutarComando(QStringLiteral("SET lock_timeout = '60s'"));
    try {
        dm_.ExecutarComando(QStringLiteral("SELECT pg_advisory_lock(?)"), {ChaveTravaEstrutura});
    } catch (...) {
        QSqlQuery(dm_.dbApf()).exec(QStringLiteral("RESET lock_timeout"));
        throw;
    }
    presa_ = true;
    dm_.ExecutarComando(QStringLiteral("RESET lock_timeout"));
}

TravaEstrutura::~TravaEstrutura()
{
    if (!presa_)
        return;
    QSqlQuery q(dm_.dbApf());
    q.prepare(QStringLiteral("SELECT pg_advisory_unlock(?)"));
    q.addBindValue(ChaveTravaEstrutura);
    q.exec();
}

QStringList PermissoesAusentes(TfdmApf& dm)
{
    QStringList ausentes;
    if (dm.tipoBase() != TipoBase::PostgreSQL)
        return ausentes;
    // Every table is read, added to, changed and emptied by some window or cascade.
    static const QStringList direitos = {QStringLiteral("SELECT"), QStringLiteral("INSERT"), QStringLiteral("UPDATE"),
                                         QStringLiteral("DELETE")};
    for (const Tabela& t : Catalogo()) {
        if (!dm.TabelaExiste(t.nome))
            continue;
        QStringList faltam;
        for (const QString& direito : direitos) {
            QString tem;
            dm.ConsultarValor(QStringLiteral("SELECT has_table_privilege(?, ?)"), tem, {t.nome.toLower(), direito});
            if (tem.compare(QLatin1String("true"), Qt::CaseInsensitive) != 0)
                faltam << direito;
        }
        if (!faltam.isEmpty())
            ausentes << QStringLiteral("%1 (%2)").arg(t.nome, faltam.join(QStringLiteral(", ")));
    }
    return ausentes;
}

QString CriarTabelaFase(TfdmApf& dm) { return criarSeAusente(dm, tabela("FASE")); }
QString CriarTabelaFasePrj(TfdmApf& dm) { return criarSeAusente(dm, tabela("FASE_PRJ")); }
QString CriarTabelaCusto(TfdmApf& dm) { return criarSeAusente(dm, tabela("CUSTO")); }
QString CriarTabelaParmsN(TfdmApf& dm) { return criarSeAusente(dm, tabela("PARMS_N")); }
QString CriarTabelaItensN(TfdmApf& dm) { return criarSeAusente(dm, tabela("ITENS_N")); }
QString CriarTabelaEquipe2(TfdmApf& dm)
{
    // The copy carries the team layout, so its checks keep their names after the swap.
    return criarSeAusente(dm, tabela("EQUIPE"), TabelaEquipe2().nome);
}

void CreateDbUsuario(TfdmApf& dm) { dm.CriarTabela(tabela("USUARIO")); }
void CreateDbGrupo(TfdmApf& dm) { dm.CriarTabela(tabela("GRUPO")); }
void CreateDbLogon(TfdmApf& dm) { dm.CriarTabela(tabela("LOGON")); }

QString AjustarTabelaEquipe(TfdmApf& dm)
{
    const Tabela& equipe = tabela("EQUIPE");
    const TextosAjuste t = textos(equipe.arquivo);
    if (!dm.TabelaExiste(equipe.nome))
        return t.ausente;
    const QStringList colunas = dm.ColunasTabela(equipe.nome);
    if (colunas.size() == 4 || !colunas.contains(QStringLiteral("CO_AMBIENTE")))
        return t.feito;

    try {
        Transacao tr(dm);
        if (CriarTabelaEquipe2(dm).isEmpty())
            return t.entrada;
        // Row by row, each under its own savepoint: a row the new table refuses (the same resource under two
        // environments, a code too wide for its column) is skipped and the copy goes on, on both stores.
        auto linhas = dm.AbrirConsulta(QStringLiteral("SELECT CO_APLICATIVO, CO_PROJETO, CO_RECURSO, QT_RECURSO FROM EQUIPE"));
        while (linhas->next()) {
            const QVariantList valores{linhas->value(0), linhas->value(1), linhas->value(2), linhas->value(3)};
            try {
                Transacao linha(dm);
                dm.ExecutarComando(QStringLiteral("INSERT INTO EQUIPE2 VALUES (?, ?, ?, ?)"), valores);
                linha.confirmar();
            } catch (const ErroBanco&) {
            }
        }
        linhas.reset();
        dm.ExecutarComando(QStringLiteral("DROP TABLE EQUIPE"));
        dm.ExecutarComando(QStringLiteral("ALTER TABLE EQUIPE2 RENAME TO EQUIPE"));
        dm.ExecutarComando(QStringLiteral("DROP INDEX PK_EQUIPE2"));
        recriarIndices(dm, equipe);
        tr.confirmar();
    } catch (const ErroBanco&) {
        return t.entrada;
    }
    uGlobal.BaseReestruturada = true;
    return t.feito;
}

QString AjustarTabelaAmbiente(TfdmApf& dm) { return acrescentarUltimaColuna(dm, tabela("AMBIENTE")); }
QString AjustarTabelaPontosD(TfdmApf& dm) { return acrescentarUltimaColuna(dm, tabela("PONTOS_D")); }

QString AjustarTabelaRecurso(TfdmApf& dm)
{
    const Tabela& recurso = tabela("RECURSO");
    const TextosAjuste t = textos(recurso.arquivo);
    if (!dm.TabelaExiste(recurso.nome))
        return t.ausente;
    if (dm.ColunasTabela(recurso.nome).size() == 4
        && !TipoNumericoDecimal(dm.TipoColunaDeclarado(recurso.nome, QStringLiteral("CARGA_HORARIA")))) {
        try {
            AlterarCampo(dm, recurso.nome, *recurso.coluna(QStringLiteral("CARGA_HORARIA")));
        } catch (const ErroBanco&) {
            // a failed type change leaves the table as it was
        }
    }
    return t.feito;
}

bool AdicionarCampo(TfdmApf& dm, const QString& nomeTabela, const Coluna& coluna)
{
    const Tabela* layout = TabelaCatalogo(nomeTabela);
    if (!layout)
        return false;
    dm.ExecutarComando(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2")
                           .arg(layout->nome, DefinicaoColuna(*layout, coluna, dm.tipoBase())));
    return true;
}

bool AlterarCampo(TfdmApf& dm, const QString& nomeTabela, const Coluna& coluna)
{
    const Tabela* layout = TabelaCatalogo(nomeTabela);
    if (!layout || !layout->coluna(coluna.nome))
        return false;
    if (dm.tipoBase() == TipoBase::PostgreSQL) {
        const QString tipo = DefinicaoColuna(*layout, coluna, dm.tipoBase()).section(QLatin1Char(' '), 1, 2);
        dm.ExecutarComando(QStringLiteral("ALTER TABLE %1 ALTER COLUMN %2 TYPE %3 USING %2::%3")
                               .arg(layout->nome, coluna.nome, tipo));
        return true;
    }
    // SQLite cannot change a column type: rebuild the table from its layout and copy the rows.
    const QString novo = layout->nome + QStringLiteral("_NOVO");
    Transacao tr(dm);
    dm.ExecutarComando(ComandoCriarTabela(*layout, dm.tipoBase(), novo));
    dm.ExecutarComando(QStringLiteral("INSERT INTO %1 SELECT %2 FROM %3")
                           .arg(novo, layout->nomesColunas().join(QStringLiteral(", ")), layout->nome));
    dm.ExecutarComando(QStringLiteral("DROP TABLE %1").arg(layout->nome));
    dm.ExecutarComando(QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(novo, layout->nome));
    recriarIndices(dm, *layout);
    tr.confirmar();
    return true;
}

bool VerificarEstrutura(TfdmApf& dm)
{
    uGlobal.BaseReestruturada = false;
    CriarTabelaFase(dm);
    CriarTabelaFasePrj(dm);
    CriarTabelaCusto(dm);
    CriarTabelaParmsN(dm);
    CriarTabelaItensN(dm);
    AjustarTabelaEquipe(dm);
    AjustarTabelaAmbiente(dm);
    AjustarTabelaRecurso(dm);
    AjustarTabelaPontosD(dm);
    EliminarLigacoesOrfas(dm);
    if (uGlobal.BaseReestruturada && !uGlobal.PastaPerfis.isEmpty())
        ApagarArquivos(uGlobal.PastaPerfis, QStringLiteral("f*.txt"));
    return uGlobal.BaseReestruturada;
}

void EliminarLigacoesOrfas(TfdmApf& dm)
{
    // Each link names its transactional and its data function; a link is an orphan when either is gone.
    struct Estrutura {
        const char *ligacoes, *transacoes, *dados;
        bool porProjeto;
    };
    const Estrutura estruturas[] = {{"ESTR_TT_D", "FUN_TT_D", "FUN_TD_D", false},
                                    {"ESTR_TT_M", "FUN_TT_M", "FUN_TD_M", true}};
    for (const Estrutura& e : estruturas) {
        const QString ligacoes = QLatin1String(e.ligacoes);
        if (!dm.TabelaExiste(ligacoes) || !dm.TabelaExiste(QLatin1String(e.transacoes))
            || !dm.TabelaExiste(QLatin1String(e.dados)))
            continue;
        const QString mesmaFuncao =
            QStringLiteral("NOT EXISTS (SELECT 1 FROM %1 f WHERE f.%2 = %3.%2 AND f.CO_APLICATIVO = %3.CO_APLICATIVO%4)");
        const QString projeto = e.porProjeto ? QStringLiteral(" AND f.CO_PROJETO = %1.CO_PROJETO").arg(ligacoes) : QString();
        dm.ExecutarComando(QStringLiteral("DELETE FROM %1 WHERE %2 OR %3")
                               .arg(ligacoes,
                                    mesmaFuncao.arg(QLatin1String(e.transacoes), QStringLiteral("ID_FTT"), ligacoes, projeto),
                                    mesmaFuncao.arg(QLatin1String(e.dados), QStringLiteral("ID_FTD"), ligacoes, projeto)));
    }
}

void MigrarComplexidades(TfdmApf& dm)
{
    for (const char* t : {"FUN_TD_D", "FUN_TD_M", "FUN_TT_D", "FUN_TT_M"}) {
        const QString sql = QStringLiteral("UPDATE %1 SET COMPLEXIDADE = ? WHERE COMPLEXIDADE = ?").arg(QLatin1String(t));
        dm.ExecutarComando(sql, {QStringLiteral("Baixa"), QStringLiteral("Simples")});
        dm.ExecutarComando(sql, {QStringLiteral("Alta"), QStringLiteral("Complexa")});
    }
}
