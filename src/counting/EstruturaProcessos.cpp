/*
 * Writes the links between transactional and data functions so that each write and its history
 * record stand in one transaction. The three writing functions share a path: open a Transacao, run
 * the statement, call registrar with the operation before and after, then confirmar. An exception
 * on the way leaves before the confirmation. The category picks the table and the key, and the
 * helpers that build a condition and its values must agree on the order of the placeholders. The
 * writers do not call ValidarLigacao, so a caller that wants the check makes it first.
 */
#include "EstruturaProcessos.h"

#include "Historico.h"
#include "ModuloDados.h"
#include "RegrasContagem.h"

#include <QJsonObject>
#include <QVariantList>

namespace EstruturaProcessos {

namespace {

bool melhoria(const QString& categoria) { return categoria == Codigos::Melhoria; }

// The key condition of a link and its values.
QString condicaoChave(const QString& categoria)
{
    return melhoria(categoria) ? QStringLiteral(" where ID_FTT = ? and CO_APLICATIVO = ? and CO_PROJETO = ? and ID_FTD = ? ")
                               : QStringLiteral(" where ID_FTT = ? and CO_APLICATIVO = ? and ID_FTD = ? ");
}

// Same order as the placeholders of condicaoChave, since the values are bound by position: four
// values with the project for an enhancement, three without it otherwise.
QVariantList valoresChave(const QString& categoria, const Ligacao& l)
{
    if (melhoria(categoria))
        return {l.idTransacao, l.aplicativo, l.projeto, l.idDados};
    return {l.idTransacao, l.aplicativo, l.idDados};
}

// The key, and the operation as the caller read it when it says so.
QString condicaoConferida(const QString& categoria, const Ligacao& l)
{
    return condicaoChave(categoria) + (l.operacaoLida.isEmpty() ? QString() : QStringLiteral("and OPERACAO = ? "));
}

QVariantList valoresConferidos(const QString& categoria, const Ligacao& l)
{
    // The operation read goes last, as condicaoConferida appends its placeholder at the end. An
    // empty operacaoLida adds neither, and the link is then matched by key alone.
    QVariantList v = valoresChave(categoria, l);
    if (!l.operacaoLida.isEmpty())
        v << l.operacaoLida;
    return v;
}

// The operation the link holds now (empty when it is gone).
QString operacaoGravada(TfdmApf& dm, const QString& categoria, const Ligacao& l)
{
    QString operacao;
    dm.ConsultarValor(QStringLiteral("select OPERACAO from %1").arg(TabelaLigacoes(categoria)) + condicaoChave(categoria),
                      operacao, valoresChave(categoria, l));
    return operacao;
}

// An empty operation stands for no link on that side: an inclusion passes an empty antes, a
// deletion an empty depois, and the record gets an empty object there. The item joins both
// identifiers, as 12/34 for transaction 12 and data function 34, the form ItemAlteracao splits
// again.
void registrar(TfdmApf& dm, const Pessoa& quem, const QString& categoria, const Ligacao& l, const QString& tipo,
               const QString& antes, const QString& depois)
{
    const auto valores = [&](const QString& operacao) {
        return operacao.isEmpty() ? QJsonObject()
                                  : QJsonObject{{QStringLiteral("ID_FTT"), l.idTransacao},
                                                {QStringLiteral("ID_FTD"), l.idDados},
                                                {QStringLiteral("OPERACAO"), operacao}};
    };
    Alteracao a;
    a.aplicativo = l.aplicativo;
    a.projeto = l.projeto;
    a.tabela = TabelaLigacoes(categoria);
    a.item = QStringLiteral("%1/%2").arg(l.idTransacao).arg(l.idDados);
    a.operacao = tipo;
    a.antes = valores(antes);
    a.depois = valores(depois);
    RegistrarAlteracao(dm, quem, a);
}
} // namespace

const QStringList& Operacoes()
{
    static const QStringList lista{QStringLiteral("Lê"), QStringLiteral("Grava"), QStringLiteral("Lê-Grava"),
                                   QStringLiteral("Controle")};
    return lista;
}

Recusa ValidarLigacao(const QString& tipoDados, const QString& operacao)
{
    if (!Operacoes().contains(operacao))
        return Recusa::Operacao;
    const QString tipo = tipoDados.trimmed();
    // The positions follow the order in Operacoes(): 0 is Lê, 2 Lê-Grava, 3 Controle. Reordering
    // that list would change these rules without a compile error. An AIE with Grava gives
    // Recusa::Funcao.
    if (tipo == Codigos::AIE && operacao != Operacoes().at(0))
        return Recusa::Funcao;
    if (tipo == Codigos::CE && (operacao == Operacoes().at(2) || operacao == Operacoes().at(3)))
        return Recusa::Funcao;
    return Recusa::Nenhuma;
}

QString MensagemRecusa(Recusa recusa)
{
    switch (recusa) {
    case Recusa::Operacao:
        return MensagemOperacaoInvalida;
    case Recusa::Funcao:
        return MensagemFuncaoInvalida;
    case Recusa::Nenhuma:
        break;
    }
    return {};
}

QString TabelaLigacoes(const QString& categoria)
{
    return melhoria(categoria) ? QStringLiteral("ESTR_TT_M") : QStringLiteral("ESTR_TT_D");
}

void IncluirLigacao(TfdmApf& dm, const QString& categoria, const Ligacao& l, const Pessoa& quem)
{
    Transacao t(dm);
    if (melhoria(categoria))
        dm.ExecutarComando(QStringLiteral("insert into ESTR_TT_M (ID_FTT, CO_APLICATIVO, CO_PROJETO, ID_FTD, OPERACAO) "
                                          "values (?, ?, ?, ?, ?)"),
                           {l.idTransacao, l.aplicativo, l.projeto, l.idDados, l.operacao});
    else
        dm.ExecutarComando(
            QStringLiteral("insert into ESTR_TT_D (ID_FTT, CO_APLICATIVO, ID_FTD, OPERACAO) values (?, ?, ?, ?)"),
            {l.idTransacao, l.aplicativo, l.idDados, l.operacao});
    registrar(dm, quem, categoria, l, OperacoesHistorico::Inclusao, QString(), l.operacao);
    t.confirmar();
}

void AlterarOperacao(TfdmApf& dm, const QString& categoria, const Ligacao& l, const Pessoa& quem)
{
    Transacao t(dm);
    // Read before the update, which replaces the value the history needs as the state before.
    const QString anterior = operacaoGravada(dm, categoria, l);
    // The new operation fills the SET placeholder, so it precedes the key values: for a
    // development link the order is new operation, transaction, application, data function and,
    // when given, the operation read.
    dm.ExecutarConferido(QStringLiteral("update %1 set OPERACAO = ?").arg(TabelaLigacoes(categoria))
                             + condicaoConferida(categoria, l),
                         QVariantList{l.operacao} + valoresConferidos(categoria, l));
    registrar(dm, quem, categoria, l, OperacoesHistorico::Alteracao, anterior, l.operacao);
    t.confirmar();
}

void EliminarLigacao(TfdmApf& dm, const QString& categoria, const Ligacao& l, const Pessoa& quem)
{
    Transacao t(dm);
    // After the delete there would be no row left to take the operation from.
    const QString anterior = operacaoGravada(dm, categoria, l);
    dm.ExecutarConferido(QStringLiteral("delete from %1").arg(TabelaLigacoes(categoria)) + condicaoConferida(categoria, l),
                         valoresConferidos(categoria, l));
    registrar(dm, quem, categoria, l, OperacoesHistorico::Exclusao, anterior, QString());
    t.confirmar();
}

} // namespace EstruturaProcessos
