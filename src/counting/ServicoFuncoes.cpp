#include "ServicoFuncoes.h"

#include "AuxiliaresBanco.h"
#include "ErroContagem.h"
#include "Global.h"
#include "Historico.h"
#include "LogContagem.h"
#include "ModuloDados.h"
#include "Catalogo.h"
#include "Projetos.h"

#include <optional>

using namespace contagem;

namespace {

bool ehMelhoria(const QString& categoria) { return categoria == Codigos::Melhoria; }

// The key condition of a function row: the enhancement tables add the project.
QString condicaoChave(const TabelasFuncao& t, bool melhoria)
{
    // The baseline has one row per function and application, whichever project wrote it, so the
    // project is left out there. In an enhancement the same identifier can occur in several
    // projects and the key needs it.
    return t.colunaId + QStringLiteral(" = ? AND CO_APLICATIVO = ?")
        + (melhoria ? QStringLiteral(" AND CO_PROJETO = ?") : QString());
}

// The order follows the placeholders of condicaoChave.
QVariantList valoresChave(const Funcao& f, bool melhoria)
{
    QVariantList v{f.id, f.aplicativo};
    if (melhoria)
        v << f.projeto;
    return v;
}

// The key condition followed, when the caller read the function first, by its values as read: a row another user
// changed or deleted since then matches nothing. The rating columns follow from the compared ones.
QString condicaoConferida(TfdmApf& dm, const TabelasFuncao& t, bool melhoria, const Funcao* lida)
{
    QString condicao = condicaoChave(t, melhoria);
    if (!lida)
        return condicao;
    const TipoBase base = dm.tipoBase();
    // A description is stored without surrounding blanks and read back so; a row stored with them before is
    // compared in that form too.
    QStringList partes{CondicaoIgualLido(QStringLiteral("FUNCAO"), true, base),
                       QStringLiteral("TRIM(COALESCE(DESCRICAO, '')) = TRIM(COALESCE(?, ''))"),
                       CondicaoIgualLido(t.colunaContagem, false, base),
                       CondicaoIgualLido(QStringLiteral("ITENS_DADOS"), false, base)};
    if (melhoria)
        partes << CondicaoIgualLido(QStringLiteral("MELHORIA"), true, base);
    return condicao + QStringLiteral(" AND ") + partes.join(QStringLiteral(" AND "));
}

// Must stay in step with condicaoConferida: key first, then the compared columns in the same
// order, the kind last. The key comes from the function being saved and the compared values from
// the one read earlier, so edits do not disturb the comparison.
QVariantList valoresConferidos(const Funcao& f, bool melhoria, const Funcao* lida)
{
    QVariantList v = valoresChave(f, melhoria);
    if (!lida)
        return v;
    v << lida->tipo << lida->descricao << lida->contagem << lida->itensDados;
    if (melhoria)
        v << lida->melhoria;
    return v;
}

void validar(const Funcao& f)
{
    QList<FalhaFuncao> falhas = FalhasFuncao(f);
    // The counts' range; the description's width is the store's own refusal.
    for (const FalhaFuncao& falha : FalhasLimitesFuncao(f))
        if (falha.coluna != QLatin1String("DESCRICAO"))
            falhas << falha;
    if (!falhas.isEmpty())
        throw ErroContagem(falhas.first().mensagem);
}

// The width of the description in the function tables, from the catalogue (read once: every row of an import
// asks).
int larguraDescricao()
{
    static const int largura = [] {
        const Tabela* t = TabelaCatalogo(QStringLiteral("FUN_TD_D"));
        const Coluna* c = t ? t->coluna(QStringLiteral("DESCRICAO")) : nullptr;
        // A table or column absent from the catalogue gives 0, which FalhasLimitesFuncao takes as
        // no limit on the description.
        return c ? c->largura : 0;
    }();
    return largura;
}

// An enhancement stores a conversion function under the plain type with the kind "CONVERSÃO".
void reescreverConversao(Funcao& f)
{
    // The rating is not altered by this, because AEC shares the rule of AIE and EEC that of EE.
    // Any other type leaves both fields as they were.
    if (f.tipo == Codigos::AEC)
        f.tipo = Codigos::AIE;
    else if (f.tipo == Codigos::EEC)
        f.tipo = Codigos::EE;
    else
        return;
    f.melhoria = Codigos::Conversao;
}

// The identifier of a new function: the highest of the application plus one. A function added by an enhancement
// reaches the baseline under its identifier at finalization, so it also looks past the baseline's identifiers,
// which an enhancement finalized (and perhaps deleted since) may have added.
int proximoIdentificador(TfdmApf& dm, const TabelasFuncao& t, const QString& aplicativo, bool melhoria)
{
    // On the server the stations number the functions of one application one after the other: the first to number
    // holds the application's lock until its transaction ends, so the next one reads a maximum that already
    // holds the rows of the first (a station that waits long enough sees them committed). The embedded store's
    // write lock does the same for the whole transaction.
    if (dm.tipoBase() == TipoBase::PostgreSQL) {
        EsperaLonga espera(dm, 30);
        dm.ExecutarComando(QStringLiteral("SELECT pg_advisory_xact_lock(?, hashtext(?))"), {ChaveNumeracaoFuncoes, aplicativo});
    }
    if (!melhoria)
        return dm.ProximoCodigo(QStringLiteral("SELECT MAX(%1) FROM %2 WHERE CO_APLICATIVO = ?")
                                    .arg(t.colunaId, t.desenvolvimento),
                                {aplicativo});
    return dm.ProximoCodigo(QStringLiteral("SELECT MAX(IDS.ID) FROM (SELECT %1 AS ID FROM %2 WHERE CO_APLICATIVO = ? "
                                           "UNION ALL SELECT %1 FROM %3 WHERE CO_APLICATIVO = ?) IDS")
                                .arg(t.colunaId, t.desenvolvimento, t.melhoria),
                            {aplicativo, aplicativo});
}

// A change in an enhancement, checked against the stored row, which says whether the function is a baseline copy.
// A baseline function keeps its type (finalization changes the baseline row but never its type) and can only be
// changed, excluded or left unchanged; a function added by the enhancement stays an inclusion.
void conferirAlteracaoMelhoria(TfdmApf& dm, Funcao& f, Funcao& gravada)
{
    if (!LerFuncao(dm, f.natureza, Codigos::Melhoria, f.aplicativo, f.projeto, f.id, gravada))
        throw ErroRegistroAlteradoPorOutro();
    f.projetoD = gravada.projetoD;
    if (f.projetoD.isEmpty()) {
        f.melhoria = Codigos::Inclusao;
        return;
    }
    const QString recusa = RecusaTipoBase(gravada, f.tipo);
    if (!recusa.isEmpty())
        throw ErroContagem(recusa);
    if (f.melhoria == Codigos::Inclusao || f.melhoria == Codigos::Conversao)
        f.melhoria = Codigos::Alteracao;
}

void acrescentarValoresInsercao(QVariantList& v, const Funcao& f, bool melhoria)
{
    v << f.id << f.aplicativo << f.projeto;
    if (melhoria)
        v << nuloSeVazio(f.projetoD);
    v << f.tipo << f.descricao << f.contagem << f.itensDados << f.complexidade << f.pontos;
    if (melhoria)
        v << nuloSeVazio(f.melhoria);
}

QVariantList valoresInsercao(const Funcao& f, bool melhoria)
{
    QVariantList v;
    acrescentarValoresInsercao(v, f, melhoria);
    return v;
}

QString comandoInsercao(const TabelasFuncao& t, bool melhoria, int linhas)
{
    const QString& tabela = t.tabela(melhoria ? Codigos::Melhoria : Codigos::Desenvolvimento);
    const Tabela* layout = TabelaCatalogo(tabela);
    QStringList marcas;
    // One mark per catalogue column, so the catalogue and valoresInsercao must agree on the number
    // of columns. For a table of three columns and two rows the text ends in "VALUES
    // (?,?,?),(?,?,?)".
    for (int i = 0; i < (layout ? layout->colunas.size() : 0); ++i)
        marcas << QStringLiteral("?");
    const QString linha = QLatin1Char('(') + marcas.join(QLatin1Char(',')) + QLatin1Char(')');
    QStringList todas;
    for (int i = 0; i < linhas; ++i)
        todas << linha;
    return QStringLiteral("INSERT INTO %1 VALUES %2").arg(tabela, todas.join(QLatin1Char(',')));
}

void atualizar(TfdmApf& dm, const TabelasFuncao& t, const Funcao& f, bool melhoria, const Funcao* lida)
{
    QString atribuicoes = QStringLiteral("FUNCAO = ?, DESCRICAO = ?, %1 = ?, ITENS_DADOS = ?, COMPLEXIDADE = ?, "
                                         "PONTOS_FUNCAO = ?")
                              .arg(t.colunaContagem);
    QVariantList v{f.tipo, f.descricao, f.contagem, f.itensDados, f.complexidade, f.pontos};
    if (melhoria) {
        atribuicoes += QStringLiteral(", MELHORIA = ?");
        v << nuloSeVazio(f.melhoria);
    }
    // The assigned values are bound first, then those of the condition, as the placeholders appear
    // in the text. The baseline origin is not among the assignments, so an update cannot change
    // it.
    dm.ExecutarConferido(QStringLiteral("UPDATE %1 SET %2 WHERE %3")
                             .arg(t.tabela(melhoria ? Codigos::Melhoria : Codigos::Desenvolvimento), atribuicoes,
                                  condicaoConferida(dm, t, melhoria, lida)),
                         v + valoresConferidos(f, melhoria, lida));
}

} // namespace

const QString& TabelasFuncao::tabela(const QString& categoria) const
{
    // Any category other than "MELHORIA", the empty one included, selects the development table.
    return ehMelhoria(categoria) ? melhoria : desenvolvimento;
}

const TabelasFuncao& TabelasDaNatureza(NaturezaFuncao natureza)
{
    // Both descriptions live until the program ends, so callers can keep the reference returned.
    static const TabelasFuncao dados{QStringLiteral("FUN_TD_D"), QStringLiteral("FUN_TD_M"), QStringLiteral("ID_FTD"),
                                     QStringLiteral("REG_LOGICOS")};
    static const TabelasFuncao transacao{QStringLiteral("FUN_TT_D"), QStringLiteral("FUN_TT_M"),
                                         QStringLiteral("ID_FTT"), QStringLiteral("ARQ_LOGICOS")};
    return natureza == NaturezaFuncao::Dados ? dados : transacao;
}

QString MensagemSituacao(const QString& situacao)
{
    if (situacao == Codigos::Finalizado)
        return QStringLiteral("O projeto já foi finalizado!");
    if (situacao == Codigos::Suspenso)
        return QStringLiteral("O projeto está suspenso!");
    // An empty text means the project can be edited; ExigirProjetoEditavel raises on anything
    // else.
    return QString();
}

void ExigirProjetoEditavel(const QString& situacao)
{
    const QString recusa = MensagemSituacao(situacao);
    if (!recusa.isEmpty())
        throw ErroContagem(recusa);
}

Funcao NovaFuncao(NaturezaFuncao natureza, const QString& categoria, const QString& aplicativo,
                  const QString& projeto, const QString& tipo)
{
    Funcao f;
    f.natureza = natureza;
    f.aplicativo = aplicativo;
    f.projeto = projeto;
    // Without a type the first of the nature's list is taken: "ALI" for data, "EE" for
    // transactions.
    f.tipo = tipo.isEmpty() ? TiposFuncao(natureza).first() : tipo;
    if (ehMelhoria(categoria))
        f.melhoria = Codigos::Inclusao;
    return f;
}

bool PrepararAlteracao(Funcao& f, const QString& categoria)
{
    if (!ehMelhoria(categoria))
        return true;
    const bool copiaDaBase = !f.projetoD.isEmpty();
    f.melhoria = copiaDaBase ? Codigos::Alteracao : Codigos::Inclusao;
    // True in a development project and for a function the enhancement itself added; false for a
    // baseline copy, whose type RecusaTipoBase keeps fixed.
    return !copiaDaBase;
}

namespace {

// The columns LerFuncao and LerFuncoesProjeto read, and the function of the current row.
QString selecaoFuncao(const TabelasFuncao& t, bool melhoria)
{
    // The third argument stands for two columns, so the origin is column 6, the kind 7 and the
    // identifier 8. The two NULLs hold those places for development rows, which lets funcaoDaLinha
    // read both tables with the same indexes.
    return QStringLiteral("SELECT FUNCAO, DESCRICAO, %1, ITENS_DADOS, COMPLEXIDADE, PONTOS_FUNCAO, %2, %3 FROM %4 ")
        .arg(t.colunaContagem, melhoria ? QStringLiteral("CO_PROJETO_D, MELHORIA") : QStringLiteral("NULL, NULL"),
             t.colunaId, melhoria ? t.melhoria : t.desenvolvimento);
}

Funcao funcaoDaLinha(const QSqlQuery& q, NaturezaFuncao natureza, const QString& aplicativo, const QString& projeto)
{
    return Funcao{natureza, inteiro(q, 8), aplicativo, projeto, texto(q, 6), texto(q, 0), texto(q, 1).trimmed(), inteiro(q, 2),
                  inteiro(q, 3), texto(q, 4), numero(q, 5), texto(q, 7)};
}

} // namespace

bool LerFuncao(TfdmApf& dm, NaturezaFuncao natureza, const QString& categoria, const QString& aplicativo,
               const QString& projeto, int id, Funcao& saida)
{
    const TabelasFuncao& t = TabelasDaNatureza(natureza);
    auto q = dm.AbrirConsulta(selecaoFuncao(t, ehMelhoria(categoria))
                                  + QStringLiteral("WHERE %1 = ? AND CO_APLICATIVO = ? AND CO_PROJETO = ?").arg(t.colunaId),
                              {id, aplicativo, projeto});
    // `saida` stays as it was when no row is found.
    if (!q->next())
        return false;
    saida = funcaoDaLinha(*q, natureza, aplicativo, projeto);
    return true;
}

QList<Funcao> LerFuncoesProjeto(TfdmApf& dm, NaturezaFuncao natureza, const QString& categoria,
                                const QString& aplicativo, const QString& projeto)
{
    const TabelasFuncao& t = TabelasDaNatureza(natureza);
    auto q = dm.AbrirConsulta(selecaoFuncao(t, ehMelhoria(categoria))
                                  + QStringLiteral("WHERE CO_APLICATIVO = ? AND CO_PROJETO = ? ORDER BY %1").arg(t.colunaId),
                              {aplicativo, projeto}, true);
    QList<Funcao> funcoes;
    while (q->next())
        funcoes << funcaoDaLinha(*q, natureza, aplicativo, projeto);
    return funcoes;
}

QString RecusaTipoBase(const Funcao& gravada, const QString& tipo)
{
    // `gravada` has to be the stored row, since its origin and type settle the answer. A function
    // without origin was added by the enhancement and may change type.
    if (!gravada.projetoD.isEmpty() && tipo != gravada.tipo)
        return QStringLiteral("O tipo de uma função da base não pode ser alterado!");
    return QString();
}

void AplicarRegrasGravacao(Funcao& f, bool melhoria)
{
    // The rewrite comes before the rating, so the type rated is the type stored. In an enhancement
    // an "EEC" with 1 file and 10 items becomes "EE" with kind "CONVERSÃO", rated "Baixa" with 3
    // points.
    if (melhoria)
        reescreverConversao(f);
    const Avaliacao a = AvaliarFuncao(f.natureza, f.tipo, f.contagem, f.itensDados);
    f.complexidade = a.complexidade;
    f.pontos = a.valorPontos();
}

QList<FalhaFuncao> FalhasFuncao(const Funcao& f)
{
    QList<FalhaFuncao> falhas;
    if (f.descricao.trimmed().isEmpty())
        falhas.append({QStringLiteral("DESCRICAO"), QStringLiteral("O campo \"DESCRICAO\" deve conter valor!")});
    if (f.tipo.trimmed().isEmpty())
        falhas.append({QStringLiteral("FUNCAO"), QStringLiteral("O campo \"FUNCAO\" deve conter valor!")});
    else if (!TiposFuncao(f.natureza).contains(f.tipo))
        falhas.append({QStringLiteral("FUNCAO"), QStringLiteral("Valor inválido para o campo!")});
    return falhas;
}

QList<FalhaFuncao> FalhasLimitesFuncao(const Funcao& f)
{
    QList<FalhaFuncao> falhas;
    const int largura = larguraDescricao();
    if (largura > 0 && f.descricao.size() > largura)
        falhas.append({QStringLiteral("DESCRICAO"), QStringLiteral("A descrição tem %1 caracteres; o limite é %2.")
                                      .arg(f.descricao.size())
                                      .arg(largura)});
    // A count is of things: never below zero.
    const auto foraDoLimite = [](int n) { return n > LimiteContagem || n < 0; };
    const QString limite = QStringLiteral("O valor %1 está fora do limite de 0 a %2.");
    if (foraDoLimite(f.contagem))
        falhas.append({TabelasDaNatureza(f.natureza).colunaContagem, limite.arg(f.contagem).arg(LimiteContagem)});
    if (foraDoLimite(f.itensDados))
        falhas.append({QStringLiteral("ITENS_DADOS"), limite.arg(f.itensDados).arg(LimiteContagem)});
    return falhas;
}

GravacaoFuncoes::GravacaoFuncoes(TfdmApf& dm, const QString& aplicativo, const QString& projeto, bool lote,
                                 const Pessoa& quem)
    : dm_(dm), projeto_(ProjetoGravado(dm, aplicativo, projeto)), lote_(lote), quem_(quem)
{
    ExigirProjetoEditavel(projeto_.situacao);
}

bool GravacaoFuncoes::melhoria() const { return ehMelhoria(projeto_.categoria); }

int GravacaoFuncoes::proximoIdentificador(NaturezaFuncao natureza)
{
    const int n = natureza == NaturezaFuncao::Dados ? 0 : 1;
    // Zero means the next identifier has not been asked for yet. A single save queries every time;
    // a batch queries once per nature and then counts in memory, since its waiting rows are not in
    // the table for MAX to see.
    if (!lote_ || proximo_[n] == 0)
        proximo_[n] = ::proximoIdentificador(dm_, TabelasDaNatureza(natureza), projeto_.aplicativo, melhoria());
    return proximo_[n];
}

// Inserts a new function under the next free identifier. Two stations may take the same one at once: the later
// insert then clashes on the key and is tried again (in a savepoint) with the identifier after the one now stored.
// A batch only numbers the function here and sends it with its group.
void GravacaoFuncoes::inserirNovo(Funcao& f)
{
    const int n = f.natureza == NaturezaFuncao::Dados ? 0 : 1;
    if (lote_) {
        // This number is provisional until the group is stored, because enviar may renumber the
        // group after a clash.
        f.id = proximoIdentificador(f.natureza);
        proximo_[n] = f.id + 1;
        pendentes_[n] << f;
        if (pendentes_[n].size() == LinhasPorInsercao)
            enviar(n);
        return;
    }
    constexpr int tentativas = 20;
    for (int tentativa = 1;; ++tentativa) {
        // Outside a batch this queries again on every pass, so a retry starts after the identifier
        // that has just clashed.
        f.id = proximoIdentificador(f.natureza);
        Transacao ponto(dm_);
        try {
            dm_.InserirLinha(TabelasDaNatureza(f.natureza).tabela(projeto_.categoria), valoresInsercao(f, melhoria()));
            ponto.confirmar();
            return;
        } catch (const ErroBanco& e) {
            // Only a duplicate key is worth another pass; any other error, or the twentieth clash,
            // goes up to the caller.
            if (e.codigo() != ErroChaveDuplicada || tentativa == tentativas)
                throw;
        }
    }
}

// Sends the waiting functions of a nature in one insert (one statement for many rows costs the driver far less
// than a statement per row). A group that clashes with identifiers another station took meanwhile is numbered
// again after the highest one now stored and sent again: in a savepoint on the server; the embedded store undoes
// the failed statement alone, and there the batch holds the write lock from its start anyway.
void GravacaoFuncoes::enviar(int n)
{
    QList<Funcao>& grupo = pendentes_[n];
    if (grupo.isEmpty())
        return;
    const NaturezaFuncao natureza = n == 0 ? NaturezaFuncao::Dados : NaturezaFuncao::Transacao;
    const TabelasFuncao& t = TabelasDaNatureza(natureza);
    const bool cheio = grupo.size() == LinhasPorInsercao;
    constexpr int tentativas = 20;
    for (int tentativa = 1;; ++tentativa) {
        QVariantList valores;
        valores.reserve(grupo.size() * 11);
        for (const Funcao& f : grupo)
            acrescentarValoresInsercao(valores, f, melhoria());
        std::optional<Transacao> ponto;
        if (dm_.tipoBase() != TipoBase::SQLite)
            ponto.emplace(dm_);
        try {
            if (!cheio) {
                QSqlQuery resto = dm_.Preparar(comandoInsercao(t, melhoria(), int(grupo.size())));
                dm_.ExecutarPreparado(resto, valores);
            } else {
                if (insercao_[n].lastQuery().isEmpty())
                    insercao_[n] = dm_.Preparar(comandoInsercao(t, melhoria(), int(grupo.size())));
                dm_.ExecutarPreparado(insercao_[n], valores);
            }
            if (ponto)
                ponto->confirmar();
            break;
        } catch (const ErroBanco& e) {
            if (e.codigo() != ErroChaveDuplicada || tentativa == tentativas)
                throw;
        }
        ponto.reset();
        proximo_[n] = 0;
        for (Funcao& f : grupo) {
            f.id = proximoIdentificador(natureza);
            proximo_[n] = f.id + 1;
        }
    }
    QList<Alteracao> alteracoes;
    alteracoes.reserve(grupo.size());
    for (const Funcao& f : grupo)
        alteracoes << AlteracaoFuncao(OperacoesHistorico::Importacao, melhoria(), nullptr, &f);
    RegistrarAlteracoes(dm_, quem_, alteracoes);
    grupo.clear();
}

// Must follow the last salvar of a batch, since salvar sends full groups only. After single saves
// both groups are empty and nothing happens.
void GravacaoFuncoes::concluir()
{
    enviar(0);
    enviar(1);
}

void GravacaoFuncoes::salvar(Funcao& funcao, bool inclusao, const Funcao* lida)
{
    salvar(funcao, inclusao, lida, inclusao ? OperacoesHistorico::Inclusao : OperacoesHistorico::Alteracao);
}

void GravacaoFuncoes::salvar(Funcao& funcao, bool inclusao, const Funcao* lida, const QString& operacao)
{
    Funcao f = funcao;
    f.descricao = f.descricao.trimmed();
    validar(f);
    const bool melhoria = this->melhoria();
    std::optional<Transacao> transacao;
    if (!lote_)
        transacao.emplace(dm_);
    if (melhoria && inclusao) {
        // A function added by this enhancement: no baseline origin, kind "INCLUSÃO" (or "CONVERSÃO" below).
        f.projetoD.clear();
        f.melhoria = Codigos::Inclusao;
    }
    // The stored row, for the history (and, in an enhancement, to tell a baseline copy).
    Funcao gravada;
    if (melhoria && !inclusao)
        conferirAlteracaoMelhoria(dm_, f, gravada);
    else if (!inclusao && lida) // the checked update below holds it to what the caller read
        gravada = *lida;
    else if (!inclusao && !LerFuncao(dm_, f.natureza, projeto_.categoria, f.aplicativo, f.projeto, f.id, gravada))
        throw ErroRegistroAlteradoPorOutro();
    AplicarRegrasGravacao(f, melhoria);
    if (inclusao)
        inserirNovo(f);
    else
        atualizar(dm_, TabelasDaNatureza(f.natureza), f, melhoria, lida);
    if (!lote_ || !inclusao)
        RegistrarAlteracao(dm_, quem_, AlteracaoFuncao(operacao, melhoria, inclusao ? nullptr : &gravada, &f));
    if (transacao)
        transacao->confirmar();
    funcao = f;
}

void GravacaoFuncoes::incluirAvaliada(const Funcao& funcao)
{
    Funcao f = funcao;
    if (!lote_) {
        salvar(f, true, nullptr, OperacoesHistorico::Importacao);
        return;
    }
    inserirNovo(f);
}

void SalvarFuncao(TfdmApf& dm, const QString& /*categoria*/, Funcao& funcao, bool inclusao, const Funcao* lida,
                  const Pessoa& quem)
{
    GravacaoFuncoes gravacao(dm, funcao.aplicativo, funcao.projeto, false, quem);
    gravacao.salvar(funcao, inclusao, lida);
}

ResultadoExclusao ExcluirFuncao(TfdmApf& dm, const QString& /*categoria*/, Funcao& funcao, const Funcao* lida,
                                const Pessoa& quem)
{
    const Projeto projeto = ProjetoGravado(dm, funcao.aplicativo, funcao.projeto);
    ExigirProjetoEditavel(projeto.situacao);
    const QString& categoria = projeto.categoria;
    const bool melhoria = ehMelhoria(categoria);
    // A baseline copy (as stored) is kept, marked "EXCLUSÃO", with its stored values.
    Funcao gravada;
    if (melhoria && LerFuncao(dm, funcao.natureza, categoria, funcao.aplicativo, funcao.projeto, funcao.id, gravada)
        && !gravada.projetoD.isEmpty()) {
        Funcao marcada = gravada;
        marcada.melhoria = Codigos::Exclusao;
        GravacaoFuncoes gravacao(dm, funcao.aplicativo, funcao.projeto, false, quem);
        gravacao.salvar(marcada, false, lida, OperacoesHistorico::Exclusao);
        funcao = marcada;
        return ResultadoExclusao::MarcadaExclusao;
    }
    const TabelasFuncao& t = TabelasDaNatureza(funcao.natureza);
    Transacao transacao(dm);
    const bool lidaAntes = melhoria ? !gravada.tipo.isEmpty()
                                    : LerFuncao(dm, funcao.natureza, categoria, funcao.aplicativo, funcao.projeto,
                                                funcao.id, gravada);
    // The links that go with the function are recorded as deleted too.
    QList<Alteracao> ligacoes;
    {
        const QString tabelaLigacoes = melhoria ? QStringLiteral("ESTR_TT_M") : QStringLiteral("ESTR_TT_D");
        auto q = dm.AbrirConsulta(QStringLiteral("SELECT ID_FTT, ID_FTD, OPERACAO FROM %1 WHERE %2 = ? AND CO_APLICATIVO = ?%3")
                                      .arg(tabelaLigacoes, t.colunaId,
                                           melhoria ? QStringLiteral(" AND CO_PROJETO = ?") : QString()),
                                  melhoria ? QVariantList{funcao.id, funcao.aplicativo, funcao.projeto}
                                           : QVariantList{funcao.id, funcao.aplicativo});
        while (q->next()) {
            Alteracao a;
            a.aplicativo = funcao.aplicativo;
            a.projeto = funcao.projeto;
            a.tabela = tabelaLigacoes;
            a.item = QStringLiteral("%1/%2").arg(inteiro(*q, 0)).arg(inteiro(*q, 1));
            a.operacao = OperacoesHistorico::Exclusao;
            a.antes = QJsonObject{{QStringLiteral("ID_FTT"), inteiro(*q, 0)},
                                  {QStringLiteral("ID_FTD"), inteiro(*q, 1)},
                                  {QStringLiteral("OPERACAO"), texto(*q, 2)}};
            ligacoes << a;
        }
    }
    EliminarEstruturaFuncao(dm, funcao.natureza, funcao.id, categoria, funcao.aplicativo, funcao.projeto);
    dm.ExecutarConferido(
        QStringLiteral("DELETE FROM %1 WHERE %2").arg(t.tabela(categoria), condicaoConferida(dm, t, melhoria, lida)),
        valoresConferidos(funcao, melhoria, lida));
    if (lidaAntes)
        ligacoes << AlteracaoFuncao(OperacoesHistorico::Exclusao, melhoria, &gravada, nullptr);
    RegistrarAlteracoes(dm, quem, ligacoes);
    transacao.confirmar();
    return ResultadoExclusao::Eliminada;
}

bool DadosOriginais(TfdmApf& dm, Funcao& funcao)
{
    const TabelasFuncao& t = TabelasDaNatureza(funcao.natureza);
    try {
        auto q = dm.AbrirConsulta(QStringLiteral("SELECT DESCRICAO, %1, ITENS_DADOS, COMPLEXIDADE FROM %2 "
                                                 "WHERE %3 = ? AND CO_APLICATIVO = ?")
                                      .arg(t.colunaContagem, t.desenvolvimento, t.colunaId),
                                  {funcao.id, funcao.aplicativo});
        if (!q->next())
            return false;
        funcao.descricao = texto(*q, 0).trimmed();
        funcao.contagem = inteiro(*q, 1);
        funcao.itensDados = inteiro(*q, 2);
        funcao.complexidade = texto(*q, 3);
        funcao.melhoria.clear();
        return true;
    } catch (const ErroBanco& e) {
        qCInfo(LogContagem).noquote() << "baseline function not read:" << e.mensagemComCausa();
        return false;
    }
}

void EliminarEstruturaFuncao(TfdmApf& dm, NaturezaFuncao natureza, int id, const QString& categoria,
                             const QString& aplicativo, const QString& projeto)
{
    const QString& coluna = TabelasDaNatureza(natureza).colunaId;
    // Both natures share the structure tables, and the identifier column tells whose rows go. The
    // enhancement table also needs the project, or other enhancements of the application would
    // lose rows. Any other category deletes nothing.
    if (categoria == Codigos::Desenvolvimento)
        dm.ExecutarComando(QStringLiteral("DELETE FROM ESTR_TT_D WHERE %1 = ? AND CO_APLICATIVO = ?").arg(coluna),
                           {id, aplicativo});
    else if (categoria == Codigos::Melhoria)
        dm.ExecutarComando(
            QStringLiteral("DELETE FROM ESTR_TT_M WHERE %1 = ? AND CO_APLICATIVO = ? AND CO_PROJETO = ?").arg(coluna),
            {id, aplicativo, projeto});
}

void EliminarEstruturaFuncaoDados(TfdmApf& dm, int id)
{
    const EstadoGlobal& g = uGlobal;
    // Works on the current context, so the application, project and category must be set
    // beforehand; with an empty category nothing is deleted.
    EliminarEstruturaFuncao(dm, NaturezaFuncao::Dados, id, g.CategoriaAtual, g.AplicacaoAtual, g.ProjetoAtual);
}

void EliminarEstruturaFuncaoTransacao(TfdmApf& dm, int id)
{
    const EstadoGlobal& g = uGlobal;
    EliminarEstruturaFuncao(dm, NaturezaFuncao::Transacao, id, g.CategoriaAtual, g.AplicacaoAtual, g.ProjetoAtual);
}
