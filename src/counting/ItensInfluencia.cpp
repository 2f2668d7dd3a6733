/*
 * Loads and saves a project's ITEM_INF row, and turns ticked boxes into levels and the texts that
 * remember them. GravarItensInfluencia checks the project's state and the level range, then writes
 * the row, the adjustment factor and the history entry inside one transaction. Column names, bound
 * values and reads share one order, so a change to one needs the same change in the others. The
 * Calcular functions use no database; CaixasDoTexto and OpcaoAdicionalDoTexto read their texts
 * back.
 */
#include "ItensInfluencia.h"

#include "AuxiliaresBanco.h"
#include "Catalogo.h"
#include "ComandosAtualizacao.h"
#include "ErroContagem.h"
#include "Historico.h"
#include "ModuloDados.h"
#include "Projetos.h"
#include "RegrasContagem.h"
#include "ServicoFuncoes.h"

#include <algorithm>
#include <numeric>

using namespace contagem;

namespace {

constexpr int PrimeiraCaracteristica = 2; // after CO_APLICATIVO and CO_PROJETO

// Positions past the end of the list come out as '0', so the text has `quantidade` characters
// whatever the list's size: {true, false, true} with de 0 and quantidade 5 gives "10100".
QString textoCaixas(const QList<bool>& caixas, int de, int quantidade)
{
    QString t;
    for (int i = de; i < de + quantidade; ++i)
        t += QLatin1Char(i < caixas.size() && caixas.at(i) ? '1' : '0');
    return t;
}

bool marcada(const QList<bool>& caixas, int i) { return i < caixas.size() && caixas.at(i); }

// The ", " between the names matters: GravarItensInfluencia splits on it to get the column list.
QString colunasTexto() { return QStringLiteral("INTERFACE_USUARIO_MP, PROCESSAMENTO_COMPLEXO_MP, "
                                               "FACILIDADE_OPERACIONAL_MP, FACILIDADE_MUDANCAS_MP"); }

// The fourteen levels come before the four texts; the same list is bound for new values and for
// the originals being checked.
QVariantList valoresLinha(const ItensInfluencia& itens)
{
    QVariantList v;
    for (int n : itens.niveis)
        v << n;
    v << itens.interfaceUsuario << itens.processamentoComplexo << itens.facilidadeOperacional
      << itens.facilidadeMudancas;
    return v;
}

} // namespace

int ItensInfluencia::total() const { return std::accumulate(niveis.begin(), niveis.end(), 0); }

const QStringList& ColunasCaracteristicas()
{
    // Built on the first call and kept. Names are taken by position, so the catalogue must list
    // the two keys first and the levels right after them.
    static const QStringList nomes = [] {
        const QStringList todas = TabelaCatalogo(QStringLiteral("ITEM_INF"))->nomesColunas();
        return todas.mid(PrimeiraCaracteristica, NumeroCaracteristicas);
    }();
    return nomes;
}

const QStringList& RotulosCaracteristicas()
{
    static const QStringList r{
        QStringLiteral("Comunicação de Dados"),        QStringLiteral("Processamento Distribuído"),
        QStringLiteral("Performance"),                 QStringLiteral("Configuração Altamente Utilizada"),
        QStringLiteral("Volume de Transações"),        QStringLiteral("Entrada de Dados On-line"),
        QStringLiteral("Eficiência do Usuário Final"), QStringLiteral("Atualizações On-line"),
        QStringLiteral("Processamento Complexo"),      QStringLiteral("Reusabilidade"),
        QStringLiteral("Facilidade de Instalação"),    QStringLiteral("Facilidade de Operação"),
        QStringLiteral("Múltiplos Locais"),            QStringLiteral("Modificação Facilitada")};
    return r;
}

bool LerItensInfluencia(TfdmApf& dm, const QString& aplicativo, const QString& projeto, ItensInfluencia& saida)
{
    saida = ItensInfluencia{};
    auto q = dm.AbrirConsulta(QStringLiteral("SELECT %1, %2 FROM ITEM_INF WHERE CO_APLICATIVO = ? AND CO_PROJETO = ?")
                                  .arg(ColunasCaracteristicas().join(QStringLiteral(", ")), colunasTexto()),
                              {aplicativo, projeto});
    if (!q->next())
        return false;
    for (int i = 0; i < NumeroCaracteristicas; ++i)
        saida.niveis[i] = inteiro(*q, i);
    saida.interfaceUsuario = texto(*q, NumeroCaracteristicas);
    saida.processamentoComplexo = texto(*q, NumeroCaracteristicas + 1);
    saida.facilidadeOperacional = texto(*q, NumeroCaracteristicas + 2);
    saida.facilidadeMudancas = texto(*q, NumeroCaracteristicas + 3);
    return true;
}

void GarantirItensInfluencia(TfdmApf& dm, const QString& aplicativo, const QString& projeto)
{
    QString achado;
    if (dm.ConsultarValor(QStringLiteral("SELECT CO_APLICATIVO FROM ITEM_INF WHERE CO_APLICATIVO = ? AND CO_PROJETO = ?"),
                          achado, {aplicativo, projeto}))
        return;
    dm.InserirLinha(QStringLiteral("ITEM_INF"), QVariantList{aplicativo, projeto} + valoresLinha(ItensInfluencia{}));
}

void GravarFatorAjuste(TfdmApf& dm, const QString& aplicativo, const QString& projeto, int totalInfluencia,
                       const QString& categoria)
{
    QString comando;
    // Each category has its own table and factor column; for another category nothing is written.
    // A total of 35 gives 0.65 + 0.35 = 1.00.
    if (categoria == Codigos::Desenvolvimento)
        comando = QStringLiteral("UPDATE PONTOS_D SET FATOR_AJUSTE = ? WHERE CO_APLICATIVO = ? AND CO_PROJETO = ?");
    else if (categoria == Codigos::Melhoria)
        comando = QStringLiteral("UPDATE PONTOS_M SET FATOR_AJUSTE_M = ? WHERE CO_APLICATIVO = ? AND CO_PROJETO = ?");
    else
        return;
    dm.ExecutarComando(comando, {FatorAjuste(totalInfluencia), aplicativo, projeto});
}

void GravarItensInfluencia(TfdmApf& dm, const QString& aplicativo, const QString& projeto,
                           const ItensInfluencia& itens, const QString& /*categoria*/, const ItensInfluencia* lidos,
                           const Pessoa& quem)
{
    const Projeto gravado = ProjetoGravado(dm, aplicativo, projeto);
    // Checked before the transaction opens, as are the levels, so a refusal has nothing to undo.
    ExigirProjetoEditavel(gravado.situacao);
    for (int i = 0; i < NumeroCaracteristicas; ++i)
        if (itens.niveis[i] < NivelMinimo || itens.niveis[i] > NivelMaximo)
            throw ErroContagem(QStringLiteral("O nível de \"%1\" deve estar entre %2 e %3!")
                                   .arg(RotulosCaracteristicas().at(i))
                                   .arg(NivelMinimo)
                                   .arg(NivelMaximo));
    Transacao t(dm);
    ItensInfluencia atual;
    const bool existia = LerItensInfluencia(dm, aplicativo, projeto, atual);
    // With `lidos` the update is used even if no row was found: a row deleted since the caller
    // read it must be refused, not inserted again.
    if (lidos || existia) {
        const QStringList textos = colunasTexto().split(QStringLiteral(", "));
        const QStringList colunas = ColunasCaracteristicas() + textos;
        const AtualizacaoTabela atualizacao{QStringLiteral("ITEM_INF"), colunas, colunas,
                                            {QStringLiteral("CO_APLICATIVO"), QStringLiteral("CO_PROJETO")}};
        // With the row as the caller read it, a row changed or deleted by another user since is not written over.
        const ConferenciaOriginais conferencia =
            lidos ? ConferenciaOriginais{dm.tipoBase(), colunas, textos} : ConferenciaOriginais{};
        // Bound in this order: eighteen new values, the two keys, then the eighteen values as read
        // when `lidos` is given; 38 in that case and 20 otherwise.
        dm.ExecutarConferido(atualizacao.comandoModificar(conferencia),
                             valoresLinha(itens) + QVariantList{aplicativo, projeto}
                                 + (lidos ? valoresLinha(*lidos) : QVariantList()));
    } else {
        dm.InserirLinha(QStringLiteral("ITEM_INF"), QVariantList{aplicativo, projeto} + valoresLinha(itens));
    }
    GravarFatorAjuste(dm, aplicativo, projeto, itens.total(), gravado.categoria);
    Alteracao a;
    a.aplicativo = aplicativo;
    a.projeto = projeto;
    a.tabela = QStringLiteral("ITEM_INF");
    a.operacao = existia ? OperacoesHistorico::Alteracao : OperacoesHistorico::Inclusao;
    if (existia)
        a.antes = ValoresItensInfluencia(atual);
    a.depois = ValoresItensInfluencia(itens);
    RegistrarAlteracao(dm, quem, a);
    t.confirmar();
}

NivelEficiencia CalcularEficienciaUsuario(const QList<bool>& caixas, int opcaoAdicional)
{
    int itens = 0;
    // The first, second and fifteenth boxes give 1 + 1 + 4 = 6, enough for the additional panel.
    for (int i = 0; i < 16; ++i)
        if (marcada(caixas, i))
            itens += i == 14 ? 4 : i == 15 ? 6 : 1;
    NivelEficiencia r;
    r.texto = textoCaixas(caixas, 0, 16);
    if (itens < 6) {
        // No item gives level 0, one to three give 1, four or five give 2; opcao stays 0 and the
        // text keeps 16 characters.
        r.nivel = itens == 0 ? 0 : itens <= 3 ? 1 : 2;
        return r;
    }
    r.painelAdicional = true;
    // An option outside 1 to 3 falls back to 1, so the level here runs from 3 to 5: option 2 gives
    // 4.
    r.opcao = opcaoAdicional >= 1 && opcaoAdicional <= 3 ? opcaoAdicional : 1;
    r.nivel = 2 + r.opcao;
    // This digit is the 17th character that OpcaoAdicionalDoTexto looks for.
    r.texto += QString::number(r.opcao);
    return r;
}

NivelCalculado CalcularProcessamentoComplexo(const QList<bool>& caixas)
{
    const QString t = textoCaixas(caixas, 0, 5);
    return {static_cast<int>(t.count(QLatin1Char('1'))), t};
}

NivelCalculado CalcularFacilidadeOperacao(QList<bool>& caixas)
{
    // The caller's own list is padded to six, which the at() calls and the fill below rely on.
    while (caixas.size() < 6)
        caixas << false;
    if (caixas.at(0)) {
        std::fill(caixas.begin() + 1, caixas.end(), false);
        return {0, QStringLiteral("000000")};
    }
    int nivel = 0;
    for (int i = 1; i < 6; ++i)
        if (caixas.at(i))
            nivel += i == 2 ? 2 : 1;
    // Boxes two to six together add up to 1 + 2 + 1 + 1 + 1 = 6, hence the cap. The first
    // character is a fixed '0' because that box is unticked here.
    return {std::min(nivel, 5), QLatin1Char('0') + textoCaixas(caixas, 1, 5)};
}

NivelCalculado CalcularModificacaoFacilitada(const QList<bool>& caixas)
{
    static const int pesos[] = {1, 2, 3, 1, 2};
    int nivel = 0;
    for (int i = 0; i < 5; ++i)
        if (marcada(caixas, i))
            nivel += pesos[i];
    // Only the level is capped; the text keeps the ticks. Boxes two, three and four give 2 + 3 + 1
    // = 6, returned as level 5 with "01110".
    return {std::min(nivel, 5), textoCaixas(caixas, 0, 5)};
}

QList<bool> CaixasDoTexto(const QString& texto, int quantidade)
{
    QList<bool> caixas;
    // A short text leaves the remaining boxes unticked, and characters past `quantidade` are
    // ignored, such as the option digit after sixteen boxes.
    for (int i = 0; i < quantidade; ++i)
        caixas << (i < texto.size() && texto.at(i) != QLatin1Char('0'));
    return caixas;
}

int OpcaoAdicionalDoTexto(const QString& texto)
{
    if (texto.size() < 17)
        return 0;
    // digitValue() gives -1 for a character that is not a digit, so that and '0' both end as 0.
    const int opcao = texto.at(16).digitValue();
    return opcao >= 1 && opcao <= 3 ? opcao : 0;
}
