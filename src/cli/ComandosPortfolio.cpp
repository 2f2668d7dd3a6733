// portfolio: every application's size, enhancement projects and work per year, as the "Portfólio" window shows it.
#include "ComandosCli.h"
#include "ComandosContagem.h"
#include "Global.h"
#include "ModeloRelatorio.h"
#include "Portfolio.h"
#include "ServicoRelatorios.h"
#include "Utilitarios.h"

#include <QDate>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTextStream>

namespace {

// There is no code for a failed run here: when report files are asked for, the code comes from
// EscreverRelatorioEmArquivos.
constexpr int Feito = 0, UsoErrado = 2;

// "dd/MM/yyyy" as the screens write it, or "yyyy-MM-dd".
QDate lerData(const QString& texto)
{
    // The separators keep the two forms apart: "31/12/2024" matches the first and "2024-12-31" the
    // second. A text that fits neither, or a day that does not exist such as "2024-02-30", gives
    // an invalid date, which the caller must test.
    QDate d = QDate::fromString(texto.trimmed(), QStringLiteral("dd/MM/yyyy"));
    return d.isValid() ? d : QDate::fromString(texto.trimmed(), Qt::ISODate);
}

void escreverTabela(const Portfolio& p, QTextStream& saida)
{
    const QStringList& colunas = ColunasPortfolio();
    // The headings go in as the first row, so they are measured and aligned like the data.
    QList<QStringList> linhas{colunas};
    for (const AplicacaoPortfolio& a : p.aplicacoes)
        linhas << LinhaPortfolio(a);
    // Widths need a full pass before anything is printed. A row from LinhaPortfolio must not have
    // more cells than ColunasPortfolio(), since `larguras` is indexed by cell.
    QList<int> larguras(colunas.size(), 0);
    for (const QStringList& l : linhas)
        for (int c = 0; c < l.size(); ++c)
            larguras[c] = std::max<int>(larguras[c], int(l.at(c).size()));
    for (const QStringList& l : linhas) {
        QStringList celulas;
        // Columns 0, 1 and 4 are aligned left and the rest right. The positions are fixed here, so
        // a change in the order of ColunasPortfolio() has to be followed in this test.
        for (int c = 0; c < l.size(); ++c)
            celulas << (c == 0 || c == 1 || c == 4 ? l.at(c).leftJustified(larguras[c])
                                                   : l.at(c).rightJustified(larguras[c]));
        saida << celulas.join(QStringLiteral("  ")).trimmed() << '\n';
    }
    if (!p.porAno.isEmpty()) {
        // The heading is spaced by hand to match the widths below: "Ano" and "Incluídos" take 4 +
        // 11 = 15 characters, the next two headings 11 each with their blanks, and the last 13.
        // Change both together.
        saida << '\n' << "Ano   Incluídos  Alterados  Excluídos  Convertidos" << '\n';
        for (auto it = p.porAno.cbegin(); it != p.porAno.cend(); ++it) {
            const auto n = [](double v) { return FormatarExibicao(QStringLiteral("%.2n"), v).trimmed(); };
            saida << QString::number(it.key()).leftJustified(4) << n(it->incluidos).rightJustified(11)
                  << n(it->alterados).rightJustified(11) << n(it->excluidos).rightJustified(11)
                  << n(it->convertidos).rightJustified(13) << '\n';
        }
    }
    saida.flush();
}

} // namespace

// Set from a literal, so it already has its value when the command table in main.cpp copies it
// during start-up, whatever the order in which the files are initialised.
const char* const FormaPortfolio =
    "portfolio [--since DATA] [--until DATA] [--json] [--pdf|--html|--xlsx|--rtf ARQUIVO]...";

int ComandoPortfolio(const QStringList& argumentos, ContextoComando& contexto)
{
    QStringList resto = argumentos;
    QString pasta = contexto.pastaInicial;
    // Prints the problem with the usage line and yields the exit code, so each check below can
    // return it directly.
    const auto uso = [&contexto](const QString& problema) {
        contexto.erros << problema << '\n' << "Uso: medirix-cli " << FormaPortfolio << Qt::endl;
        return UsoErrado;
    };
    if (!ExtrairPastaInicial(resto, pasta))
        return uso(QStringLiteral("Falta o valor de --home."));
    PeriodoPortfolio periodo;
    bool json = false;
    QMap<QString, QString> arquivos; // extension -> file chosen
    const QMap<QString, QString>& saidas = OpcoesArquivoRelatorio();
    for (int i = 0; i < resto.size(); ++i) {
        const QString& a = resto.at(i);
        if (a == QLatin1String("--json")) {
            json = true;
        } else if (saidas.contains(a)) {
            // A value starting with "--" counts as missing: "--pdf --json" is refused instead of
            // writing a file called "--json".
            if (i + 1 >= resto.size() || resto.at(i + 1).startsWith(QLatin1String("--")))
                return uso(QStringLiteral("Falta o arquivo de %1.").arg(a));
            // Keyed by extension, so there is one file per format and a repeated option keeps the
            // last name.
            arquivos.insert(saidas.value(a), resto.at(++i));
        } else if (a == QLatin1String("--since") || a == QLatin1String("--until")) {
            // A missing value becomes a null date and falls into the same message as an unreadable
            // one.
            const QDate d = i + 1 < resto.size() ? lerData(resto.at(i + 1)) : QDate();
            if (!d.isValid())
                return uso(QStringLiteral("Data inválida em %1 (use dd/mm/aaaa ou aaaa-mm-dd).").arg(a));
            (a == QLatin1String("--since") ? periodo.desde : periodo.ate) = d;
            ++i;
        } else {
            return uso(QStringLiteral("Opção desconhecida: %1").arg(a));
        }
    }
    // Either end may be left open. Equal dates pass, giving a period of one day.
    if (periodo.desde.isValid() && periodo.ate.isValid() && periodo.ate < periodo.desde)
        return uso(QStringLiteral("O fim do período é anterior ao início."));
    if (json && !arquivos.isEmpty())
        return uso(QStringLiteral("Use --json ou os arquivos do relatório, não os dois."));
    return ExecutarComBase(pasta, contexto.erros, [&](TfdmApf& dm) {
        // With files chosen, the report service receives the period and does the work; the
        // calculation below serves only the JSON and the text table.
        if (!arquivos.isEmpty()) {
            PedidoRelatorio pedido;
            pedido.dataEmissao = DataHoje();
            pedido.periodoDesde = periodo.desde;
            pedido.periodoAte = periodo.ate;
            return EscreverRelatorioEmArquivos(dm, Relatorio::Portfolio, pedido, arquivos, contexto);
        }
        const Portfolio p = CalcularPortfolio(dm, periodo, LerEntradasPortfolio(dm));
        if (json)
            contexto.saida << QJsonDocument(PortfolioJson(p)).toJson(QJsonDocument::Indented) << Qt::flush;
        else
            escreverTabela(p, contexto.saida);
        return Feito;
    });
}
