/*
 * Writes the change history of a project to HISTORICO and reads it back. A change travels as an
 * Alteracao whose antes and depois are JSON objects keyed by column name; an empty object means
 * there are no values on that side. ValoresFuncao and ValoresItensInfluencia build such objects,
 * RegistrarAlteracoes numbers and inserts the changes, and LerHistorico returns them newest first,
 * in the form ColunasAlteracao and ItemAlteracao put into words. DiferencasFuncoes compares two
 * states as LerEstadoFuncoes reads them. The clock is shared state, guarded by a mutex.
 */
#include "Historico.h"

#include "AuxiliaresBanco.h"
#include "ItensInfluencia.h"
#include "ModuloDados.h"
#include "Utilitarios.h"

#include <QJsonDocument>
#include <QMap>
#include <QMutex>
#include <algorithm>

using namespace contagem;

Pessoa PessoaDoSistema()
{
    // The code -1 marks a person without a user code: RegistrarAlteracoes stores it as NULL and
    // LerHistorico turns NULL back into -1. The names are looked up once, at the first call.
    static const Pessoa pessoa{-1, NomeUsuarioSistema(), NomeComputador()};
    return pessoa;
}

namespace {

QMutex guardaRelogio;
std::function<QDateTime()>& relogio()
{
    // Callers must hold guardaRelogio while they use the returned reference, as it is the shared
    // function itself and not a copy. An empty function means the system clock.
    static std::function<QDateTime()> r;
    return r;
}

// Rows one insert sends.
constexpr int LinhasPorInsercao = 32;
constexpr int ColunasHistorico = 12;

QString textoJson(const QJsonObject& o)
{
    // An empty object becomes an empty text instead of {}, and jsonDoTexto gives an empty object
    // back for it, so the absence of values survives the round trip.
    return o.isEmpty() ? QString() : QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact));
}

QJsonObject jsonDoTexto(const QString& texto)
{
    return texto.isEmpty() ? QJsonObject() : QJsonDocument::fromJson(texto.toUtf8()).object();
}

// "yyyy-MM-dd HH:mm:ss" read by position (a history is read whole, row after row).
QDateTime momentoGravado(const QString& t)
{
    // Only the 19-character form is cut by position: the fields of 2024-03-09 07:05:30 start at 0,
    // 5, 8, 11, 14 and 17. The separators are not looked at.
    if (t.size() != 19)
        return QDateTime::fromString(t, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    const auto n = [&](int inicio, int tamanho) { return QStringView(t).mid(inicio, tamanho).toInt(); };
    return QDateTime(QDate(n(0, 4), n(5, 2), n(8, 2)), QTime(n(11, 2), n(14, 2), n(17, 2)));
}

// One group of twelve placeholders per row, in the order of the column list. RegistrarAlteracoes
// appends its values in this same order, so a new column has to be added in both places and in the
// single-row insert.
QString comandoInsercao(int linhas)
{
    const QString uma = QStringLiteral("(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    QStringList todas;
    for (int i = 0; i < linhas; ++i)
        todas << uma;
    return QStringLiteral("INSERT INTO HISTORICO (CO_APLICATIVO, CO_PROJETO, ID_HISTORICO, QUANDO, CO_USUARIO, "
                          "NO_USUARIO, COMPUTADOR, TABELA, ITEM, OPERACAO, ANTES, DEPOIS) VALUES ")
        + todas.join(QStringLiteral(", "));
}

} // namespace

void DefinirRelogioHistorico(std::function<QDateTime()> r)
{
    QMutexLocker trava(&guardaRelogio);
    relogio() = std::move(r);
}

QDateTime AgoraHistorico()
{
    QDateTime agora;
    {
        QMutexLocker trava(&guardaRelogio);
        // The clock runs with the mutex held, and the mutex is not recursive, so a clock function
        // must not call AgoraHistorico or DefinirRelogioHistorico itself.
        agora = relogio() ? relogio()() : QDateTime::currentDateTime();
    }
    const QTime t = agora.time();
    // The milliseconds are dropped, so the value equals what TextoMomento writes and
    // momentoGravado reads back.
    agora.setTime(QTime(t.hour(), t.minute(), t.second()));
    return agora;
}

QString TextoMomento(const QDateTime& momento) { return momento.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")); }

bool LerMomento(const QString& texto, QDateTime& momento)
{
    const QString t = texto.trimmed();
    const QDate dia = QDate::fromString(t, QStringLiteral("yyyy-MM-dd"));
    // A day alone stands for its last second: 2024-03-09 becomes 2024-03-09 23:59:59, so a state
    // asked for that day includes the changes made during it.
    if (dia.isValid() && t.size() == 10) {
        momento = QDateTime(dia, QTime(23, 59, 59));
        return true;
    }
    // The first format that fits wins, and missing seconds read as 0. When none fits, momento
    // keeps the value the caller gave it.
    for (const char* forma : {"yyyy-MM-dd HH:mm:ss", "yyyy-MM-ddTHH:mm:ss", "yyyy-MM-dd HH:mm"}) {
        const QDateTime m = QDateTime::fromString(t, QString::fromLatin1(forma));
        if (m.isValid()) {
            momento = m;
            return true;
        }
    }
    return false;
}

void RegistrarAlteracoes(TfdmApf& dm, const Pessoa& quem, const QList<Alteracao>& alteracoes)
{
    if (alteracoes.isEmpty())
        return;
    const QString quando = TextoMomento(AgoraHistorico());
    const QVariant codigo = quem.codigo >= 0 ? QVariant(quem.codigo) : QVariant();
    const QString nome = quem.nome.left(50), computador = quem.computador.left(50);
    // Numbered per project after its last row. On the server a station takes the project's history lock until its
    // transaction ends, so two never read the same last number, and changes to other projects do not wait for it.
    // An inclusion has taken its application's numbering lock before; the project locks of one call are taken in
    // the order of their codes.
    QMap<std::pair<QString, QString>, int> proximos;
    QList<std::pair<QString, QString>> projetos;
    for (const Alteracao& a : alteracoes)
        if (!projetos.contains(std::pair{a.aplicativo, a.projeto}))
            projetos << std::pair{a.aplicativo, a.projeto};
    // Without a common order, one call could hold project A and wait for B while another holds B
    // and waits for A.
    std::sort(projetos.begin(), projetos.end());
    if (dm.tipoBase() == TipoBase::PostgreSQL) {
        EsperaLonga espera(dm, 30);
        for (const auto& [app, proj] : projetos)
            dm.ExecutarComando(QStringLiteral("SELECT pg_advisory_xact_lock(?, hashtext(?))"),
                               {ChaveNumeracaoHistorico, app + QLatin1Char('/') + proj});
    }
    // One change (a save of the windows) is numbered by its own insert.
    if (alteracoes.size() == 1) {
        const Alteracao& a = alteracoes.first();
        // MAX without GROUP BY gives one row even when the project has no history yet, so COALESCE
        // turns NULL into 0 and the first change gets number 1. Application and project are bound
        // twice, for the new row and for the WHERE.
        dm.ExecutarComando(QStringLiteral("INSERT INTO HISTORICO (CO_APLICATIVO, CO_PROJETO, ID_HISTORICO, QUANDO, "
                                          "CO_USUARIO, NO_USUARIO, COMPUTADOR, TABELA, ITEM, OPERACAO, ANTES, DEPOIS) "
                                          "SELECT ?, ?, COALESCE(MAX(ID_HISTORICO), 0) + 1, ?, ?, ?, ?, ?, ?, ?, ?, ? "
                                          "FROM HISTORICO WHERE CO_APLICATIVO = ? AND CO_PROJETO = ?"),
                           {a.aplicativo, a.projeto, quando, codigo, nome, computador, a.tabela, a.item, a.operacao,
                            nuloSeVazio(textoJson(a.antes)), nuloSeVazio(textoJson(a.depois)), a.aplicativo,
                            a.projeto});
        return;
    }
    QVariantList valores;
    int linhas = 0;
    const auto enviar = [&] {
        if (linhas == 0)
            return;
        dm.ExecutarComando(comandoInsercao(linhas), valores);
        valores.clear();
        linhas = 0;
    };
    for (const Alteracao& a : alteracoes) {
        const auto chave = std::make_pair(a.aplicativo, a.projeto);
        // The table is asked once per project and the map counts on from there. Asking again could
        // give the same number, since rows waiting in valores are not in the table yet.
        auto p = proximos.find(chave);
        if (p == proximos.end())
            p = proximos.insert(chave, dm.ProximoCodigo(QStringLiteral("SELECT MAX(ID_HISTORICO) FROM HISTORICO "
                                                                       "WHERE CO_APLICATIVO = ? AND CO_PROJETO = ?"),
                                                        {a.aplicativo, a.projeto}));
        valores << a.aplicativo << a.projeto << p.value()++ << quando << codigo << nome << computador << a.tabela
                << a.item << a.operacao << nuloSeVazio(textoJson(a.antes)) << nuloSeVazio(textoJson(a.depois));
        // A full batch goes out at once: 70 changes become inserts of 32, 32 and 6 rows, the last
        // sent by the call after the loop. With 64 changes that call finds no rows and returns.
        if (++linhas == LinhasPorInsercao)
            enviar();
    }
    enviar();
}

void RegistrarAlteracao(TfdmApf& dm, const Pessoa& quem, const Alteracao& alteracao)
{
    RegistrarAlteracoes(dm, quem, {alteracao});
}

QString TabelaHistoricoFuncao(NaturezaFuncao natureza, bool melhoria)
{
    const TabelasFuncao& t = TabelasDaNatureza(natureza);
    return melhoria ? t.melhoria : t.desenvolvimento;
}

QJsonObject ValoresFuncao(const Funcao& f, bool melhoria)
{
    const TabelasFuncao& t = TabelasDaNatureza(f.natureza);
    // The keys are part of the stored format: CalcularContagemEm reads FUNCAO, MELHORIA and
    // PONTOS_FUNCAO back by these names, also from rows written earlier, so renaming one would
    // drop their points from a past count.
    QJsonObject o{{t.colunaId, f.id},
                  {QStringLiteral("FUNCAO"), f.tipo},
                  {QStringLiteral("DESCRICAO"), f.descricao},
                  {t.colunaContagem, f.contagem},
                  {QStringLiteral("ITENS_DADOS"), f.itensDados},
                  {QStringLiteral("COMPLEXIDADE"), f.complexidade},
                  {QStringLiteral("PONTOS_FUNCAO"), f.pontos}};
    if (melhoria) {
        o[QStringLiteral("CO_PROJETO_D")] = f.projetoD;
        o[QStringLiteral("MELHORIA")] = f.melhoria;
    }
    return o;
}

Alteracao AlteracaoFuncao(const QString& operacao, bool melhoria, const Funcao* antes, const Funcao* depois)
{
    // At least one of the two must be given. The later state names the item when both are there; a
    // deletion has only antes.
    const Funcao& f = depois ? *depois : *antes;
    Alteracao a;
    a.aplicativo = f.aplicativo;
    a.projeto = f.projeto;
    a.tabela = TabelaHistoricoFuncao(f.natureza, melhoria);
    a.item = QString::number(f.id);
    a.operacao = operacao;
    if (antes)
        a.antes = ValoresFuncao(*antes, melhoria);
    if (depois)
        a.depois = ValoresFuncao(*depois, melhoria);
    return a;
}

QJsonObject ValoresItensInfluencia(const ItensInfluencia& itens)
{
    QJsonObject o;
    for (int i = 0; i < NumeroCaracteristicas; ++i)
        o[ColunasCaracteristicas().at(i)] = itens.niveis[i];
    o[QStringLiteral("INTERFACE_USUARIO_MP")] = itens.interfaceUsuario;
    o[QStringLiteral("PROCESSAMENTO_COMPLEXO_MP")] = itens.processamentoComplexo;
    o[QStringLiteral("FACILIDADE_OPERACIONAL_MP")] = itens.facilidadeOperacional;
    o[QStringLiteral("FACILIDADE_MUDANCAS_MP")] = itens.facilidadeMudancas;
    return o;
}

ItensInfluencia ItensDosValores(const QJsonObject& o)
{
    // An empty object gives level 0 for each characteristic, as toInt falls back to 0, while the
    // texts keep what a fresh ItensInfluencia holds.
    ItensInfluencia itens;
    for (int i = 0; i < NumeroCaracteristicas; ++i)
        itens.niveis[i] = o.value(ColunasCaracteristicas().at(i)).toInt();
    const auto texto = [&](const char* coluna, QString& campo) {
        const QJsonValue v = o.value(QLatin1String(coluna));
        if (v.isString())
            campo = v.toString();
    };
    texto("INTERFACE_USUARIO_MP", itens.interfaceUsuario);
    texto("PROCESSAMENTO_COMPLEXO_MP", itens.processamentoComplexo);
    texto("FACILIDADE_OPERACIONAL_MP", itens.facilidadeOperacional);
    texto("FACILIDADE_MUDANCAS_MP", itens.facilidadeMudancas);
    return itens;
}

EstadoFuncoes LerEstadoFuncoes(TfdmApf& dm, const QString& aplicativo, const QString& projeto, bool melhoria)
{
    EstadoFuncoes estado;
    const QString categoria = melhoria ? Codigos::Melhoria : Codigos::Desenvolvimento;
    for (NaturezaFuncao natureza : {NaturezaFuncao::Dados, NaturezaFuncao::Transacao}) {
        const QString tabela = TabelaHistoricoFuncao(natureza, melhoria) + QLatin1Char('/');
        // Both natures share one map, and the table name in the key keeps data function 7 apart
        // from transactional function 7.
        for (const Funcao& f : LerFuncoesProjeto(dm, natureza, categoria, aplicativo, projeto))
            estado.insert(tabela + QString::number(f.id), ValoresFuncao(f, melhoria));
    }
    return estado;
}

QList<Alteracao> DiferencasFuncoes(const QString& aplicativo, const QString& projeto, const EstadoFuncoes& antes,
                                   const EstadoFuncoes& depois, const QString& inclusao, const QString& alteracao,
                                   const QString& exclusao)
{
    QStringList chaves = antes.keys();
    for (auto i = depois.cbegin(); i != depois.cend(); ++i)
        if (!antes.contains(i.key()))
            chaves << i.key();
    // Table, then identifier as a number.
    std::sort(chaves.begin(), chaves.end(), [](const QString& a, const QString& b) {
        // Compared as text, FUN_TD_D/10 would come before FUN_TD_D/9; toInt on the part after the
        // slash puts 9 first.
        const QString ta = a.section(QLatin1Char('/'), 0, 0), tb = b.section(QLatin1Char('/'), 0, 0);
        if (ta != tb)
            return ta < tb;
        return a.section(QLatin1Char('/'), 1).toInt() < b.section(QLatin1Char('/'), 1).toInt();
    });
    QList<Alteracao> r;
    for (const QString& chave : chaves) {
        // A key missing on one side yields an empty object, which is what selects inclusao or
        // exclusao below. Equal objects are unchanged functions and make no entry.
        const QJsonObject a = antes.value(chave), d = depois.value(chave);
        if (a == d)
            continue;
        Alteracao x;
        x.aplicativo = aplicativo;
        x.projeto = projeto;
        x.tabela = chave.section(QLatin1Char('/'), 0, 0);
        x.item = chave.section(QLatin1Char('/'), 1);
        x.operacao = a.isEmpty() ? inclusao : d.isEmpty() ? exclusao : alteracao;
        x.antes = a;
        x.depois = d;
        r << x;
    }
    return r;
}

QList<Alteracao> LerHistorico(TfdmApf& dm, const FiltroHistorico& f)
{
    QString sql = QStringLiteral("SELECT ID_HISTORICO, QUANDO, CO_USUARIO, NO_USUARIO, COMPUTADOR, TABELA, ITEM, "
                                 "OPERACAO, ANTES, DEPOIS FROM HISTORICO WHERE CO_APLICATIVO = ? AND CO_PROJETO = ?");
    QVariantList v{f.aplicativo, f.projeto};
    if (!f.tabela.isEmpty()) {
        sql += QStringLiteral(" AND TABELA = ?");
        v << f.tabela;
    }
    if (!f.item.isEmpty()) {
        sql += QStringLiteral(" AND ITEM = ?");
        v << f.item;
    }
    if (f.soFuncoes)
        sql += QStringLiteral(" AND TABELA IN ('FUN_TD_D', 'FUN_TD_M', 'FUN_TT_D', 'FUN_TT_M')");
    if (f.desde.isValid()) {
        sql += QStringLiteral(" AND QUANDO >= ?");
        v << TextoMomento(f.desde);
    }
    if (f.ate.isValid()) {
        sql += QStringLiteral(" AND QUANDO <= ?");
        v << TextoMomento(f.ate);
    }
    sql += QStringLiteral(" ORDER BY ID_HISTORICO DESC");
    const QString pessoa = f.pessoa.trimmed();
    QList<Alteracao> r;
    auto q = dm.AbrirConsulta(sql, v, true);
    while (q->next()) {
        Alteracao a;
        a.aplicativo = f.aplicativo;
        a.projeto = f.projeto;
        a.id = inteiro(*q, 0);
        a.quando = momentoGravado(texto(*q, 1));
        a.quem = Pessoa{q->value(2).isNull() ? -1 : inteiro(*q, 2), texto(*q, 3), texto(*q, 4)};
        // The person is matched here and not in the SQL: a part of the name is enough, whatever
        // its case. Rows skipped have still been read.
        if (!pessoa.isEmpty() && !a.quem.nome.contains(pessoa, Qt::CaseInsensitive))
            continue;
        a.tabela = texto(*q, 5);
        a.item = texto(*q, 6);
        a.operacao = texto(*q, 7);
        a.antes = jsonDoTexto(texto(*q, 8));
        a.depois = jsonDoTexto(texto(*q, 9));
        r << a;
    }
    return r;
}

QList<ColunaAlteracao> ColunasAlteracao(const Alteracao& a, bool soMudadas)
{
    auto textoValor = [](const QJsonObject& valores, const QString& coluna) {
        const QJsonValue v = valores.value(coluna);
        // toString yields an empty text for a JSON number, so numbers are converted apart. A
        // column missing on one side also comes out empty.
        return v.isDouble() ? QString::number(v.toDouble()) : v.toString();
    };
    QStringList colunas = a.antes.keys();
    for (const QString& c : a.depois.keys())
        if (!colunas.contains(c))
            colunas << c;
    QList<ColunaAlteracao> r;
    for (const QString& c : colunas) {
        // The JSON values are compared, not their texts: a column missing on one side differs from
        // one that holds an empty text, so an inclusion marks each of its columns as changed.
        const bool mudou = a.antes.value(c) != a.depois.value(c);
        if (mudou || !soMudadas)
            r << ColunaAlteracao{c, textoValor(a.antes, c), textoValor(a.depois, c), mudou};
    }
    return r;
}

QString ItemAlteracao(const Alteracao& a)
{
    const QString& t = a.tabela;
    QString nome;
    if (t.startsWith(QLatin1String("FUN_TD")))
        nome = QStringLiteral("Função de Dados");
    else if (t.startsWith(QLatin1String("FUN_TT")))
        nome = QStringLiteral("Função de Transação");
    else if (t.startsWith(QLatin1String("ESTR_TT"))) {
        const QStringList ids = a.item.split(QLatin1Char('/'));
        // A link's item holds the transaction and the data function, as 12/34. Another form falls
        // through to the plain name with the item after it.
        if (ids.size() == 2)
            return QStringLiteral("Ligação da Transação %1 à Função de Dados %2").arg(ids.at(0), ids.at(1));
        nome = QStringLiteral("Ligação");
    }
    else if (t == QLatin1String("ITEM_INF"))
        nome = QStringLiteral("Características Gerais");
    else if (t == QLatin1String("PROJETO"))
        nome = QStringLiteral("Projeto");
    else
        nome = t;
    return a.item.isEmpty() ? nome : nome + QLatin1Char(' ') + a.item;
}
