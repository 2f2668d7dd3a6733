// history: the changes recorded for a project, newest first.

#include "ComandosCli.h"
#include "ComandosContagem.h"
#include "DadosRelatorios.h"
#include "Historico.h"
#include "ModuloDados.h"
#include "Projetos.h"
#include "Utilitarios.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTextStream>

namespace {

constexpr int Feito = 0, Falhou = 1, UsoErrado = 2;
const char* const FormaHistory =
    "history APLICACAO PROJETO [--function ID] [--since DATA] [--until DATA] [--json] "
    "[--pdf|--html|--xlsx|--rtf ARQUIVO]... [--home PASTA]";

// Returns the exit code as well as writing the message, so that a failed check can end the command
// with a single `return uso(...)`.
int uso(QTextStream& erros, const QString& problema)
{
    erros << problema << '\n' << "Uso: medirix-cli " << FormaHistory << Qt::endl;
    return UsoErrado;
}

// One change per block: the heading line, then each column whose value changed, "antes -> depois".
void escreverTexto(const QList<Alteracao>& alteracoes, QTextStream& saida)
{
    for (const Alteracao& a : alteracoes) {
        saida << TextoMomento(a.quando) << "  " << a.quem.nome;
        // A negative code means that no user code was recorded; the parentheses are then left out
        // here, and escreverJson writes null.
        if (a.quem.codigo >= 0)
            saida << " (" << a.quem.codigo << ')';
        saida << "  " << a.quem.computador << "  " << a.operacao << "  " << a.tabela;
        if (!a.item.isEmpty())
            saida << ' ' << a.item;
        saida << '\n';
        // An empty `antes` or `depois` means the whole row did not exist on that side, as in an
        // insertion or a deletion, and each of its columns shows "-". A column that existed but
        // was blank shows as nothing, so the two cases stay distinct.
        for (const ColunaAlteracao& c : ColunasAlteracao(a, true))
            saida << "    " << c.coluna << ": " << (a.antes.isEmpty() ? QStringLiteral("-") : c.antes) << " -> "
                  << (a.depois.isEmpty() ? QStringLiteral("-") : c.depois) << '\n';
    }
    if (alteracoes.isEmpty())
        saida << "Nenhuma alteração registrada.\n";
    saida.flush();
}

// Unlike the text form, which picks the changed columns through ColunasAlteracao, this writes
// `antes` and `depois` as recorded. With no changes the result is an empty array, not a sentence.
void escreverJson(const QList<Alteracao>& alteracoes, QTextStream& saida)
{
    QJsonArray lista;
    for (const Alteracao& a : alteracoes)
        lista << QJsonObject{{"quando", TextoMomento(a.quando)},
                             {"quem", a.quem.nome},
                             {"codigo_usuario", a.quem.codigo >= 0 ? QJsonValue(a.quem.codigo) : QJsonValue()},
                             {"computador", a.quem.computador},
                             {"aplicacao", a.aplicativo},
                             {"projeto", a.projeto},
                             {"tabela", a.tabela},
                             {"item", a.item},
                             {"operacao", a.operacao},
                             {"antes", a.antes},
                             {"depois", a.depois}};
    saida << QString::fromUtf8(QJsonDocument(lista).toJson(QJsonDocument::Indented)) << Qt::flush;
}

// A date alone starts its day for --since and ends it for --until.
bool lerLimite(const QString& texto, bool inicio, QDateTime& momento)
{
    if (!LerMomento(texto, momento))
        return false;
    // Ten characters is the length of a date without time, such as 01/02/2024, and only then is
    // the start moved to 00:00:00. A text with a time is longer and keeps the time typed.
    if (inicio && texto.trimmed().size() == 10)
        momento.setTime(QTime(0, 0, 0));
    return true;
}

} // namespace

// Everything that can be judged from the arguments alone is checked before ExecutarComBase, so a
// usage mistake ends with code 2 without opening the database.
int ComandoHistory(const QStringList& argumentos, ContextoComando& contexto)
{
    QTextStream& erros = contexto.erros;
    QStringList resto = argumentos;
    QString pasta = contexto.pastaInicial;
    if (!ExtrairPastaInicial(resto, pasta))
        return uso(erros, QStringLiteral("Falta o valor de --home."));
    FiltroHistorico filtro;
    QString funcao, desde, ate;
    bool comFuncao = false, comDesde = false, comAte = false;
    // These options are taken out with their values before the loop, so the loop would treat any
    // other "--" word as a flag, a file option or an error. The chain stops at the first one
    // without a value.
    if (!ExtrairValorOpcao(resto, QStringLiteral("--function"), funcao, comFuncao)
        || !ExtrairValorOpcao(resto, QStringLiteral("--since"), desde, comDesde)
        || !ExtrairValorOpcao(resto, QStringLiteral("--until"), ate, comAte))
        return uso(erros, QStringLiteral("Falta o valor de uma opção."));
    bool json = false;
    QStringList posicionais;
    QMap<QString, QString> arquivos; // extension -> file chosen
    const QMap<QString, QString>& saidas = OpcoesArquivoRelatorio();
    for (qsizetype i = 0; i < resto.size(); ++i) {
        const QString& a = resto.at(i);
        if (a == QLatin1String("--json"))
            json = true;
        else if (saidas.contains(a)) {
            if (i + 1 >= resto.size() || resto.at(i + 1).startsWith(QLatin1String("--")))
                return uso(erros, QStringLiteral("Falta o arquivo de %1.").arg(a));
            // The map is keyed by extension: different formats add up in one run, while repeating
            // the same option keeps only the last file.
            arquivos.insert(saidas.value(a), resto.at(++i));
        }
        else if (a.startsWith(QLatin1String("--")))
            return uso(erros, QStringLiteral("Opção desconhecida: %1").arg(a));
        else
            posicionais << a;
    }
    if (posicionais.size() != 2)
        return uso(erros, QStringLiteral("Informe a aplicação e o projeto."));
    // Both forms report to `saida`, where the list of files written would mix with the JSON.
    if (json && !arquivos.isEmpty())
        return uso(erros, QStringLiteral("Use --json ou os arquivos do relatório, não os dois."));
    bool numero = false;
    // The comma runs the conversion first, which sets `numero`, and then tests it; text such as
    // "12a" is refused. Without --function the conversion is skipped.
    if (comFuncao && (funcao.trimmed().toInt(&numero), !numero))
        return uso(erros, QStringLiteral("Identificador de função inválido: %1").arg(funcao));
    if (comDesde && !lerLimite(desde, true, filtro.desde))
        return uso(erros, QStringLiteral("Data inválida em --since: %1").arg(desde));
    if (comAte && !lerLimite(ate, false, filtro.ate))
        return uso(erros, QStringLiteral("Data inválida em --until: %1").arg(ate));
    filtro.aplicativo = posicionais.at(0);
    filtro.projeto = posicionais.at(1);
    // A function's identifier names a data and a transactional function: both are shown, links are not.
    if (comFuncao) {
        // Converting to a number and back gives the identifier its plain form: " 007 " becomes
        // "7", so blanks and leading zeros do not get in the way of the comparison.
        filtro.item = QString::number(funcao.trimmed().toInt());
        filtro.soFuncoes = true;
    }
    return ExecutarComBase(pasta, erros, [&](TfdmApf& dm) {
        Projeto p;
        if (!LerProjeto(dm, filtro.aplicativo, filtro.projeto, p)) {
            erros << "Projeto não registrado: " << filtro.aplicativo << '/' << filtro.projeto << Qt::endl;
            return Falhou;
        }
        // The report receives the same filter as the listing, so files and screen cover the same
        // changes. The exit code is the one from EscreverRelatorioEmArquivos, which also writes
        // the messages.
        if (!arquivos.isEmpty()) {
            PedidoRelatorio pedido;
            pedido.aplicacao = p.aplicativo;
            pedido.projeto = p.projeto;
            pedido.categoria = p.categoria;
            pedido.dataEmissao = DataHoje();
            pedido.historico = filtro;
            return EscreverRelatorioEmArquivos(dm, Relatorio::HistoricoAlteracoes, pedido, arquivos, contexto);
        }
        const QList<Alteracao> alteracoes = LerHistorico(dm, filtro);
        if (json)
            escreverJson(alteracoes, contexto.saida);
        else
            escreverTexto(alteracoes, contexto.saida);
        return Feito;
    });
}
