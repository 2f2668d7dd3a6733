// estimates: the saved estimates of a project, newest first.
#include "ComandosCli.h"
#include "ComandosContagem.h"
#include "EstimativasSalvas.h"
#include "ModuloDados.h"
#include "Projetos.h"
#include "Utilitarios.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTextStream>

namespace {

constexpr int Feito = 0, Parou = 1, UsoErrado = 2;
constexpr const char* Forma = "estimates APLICACAO PROJETO [--json]";

// Looks up one measure among the saved output lines by its key. An estimate saved without that key
// gives an empty text, which the table shows as a blank cell instead of failing.
QString valor(const EstimativaSalva& s, const char* chave)
{
    for (const LinhaEstimativa& l : s.saidas)
        if (l.chave == QLatin1String(chave))
            return l.valor;
    return {};
}

void escreverTexto(const QList<EstimativaSalva>& lista, QTextStream& saida)
{
    // Only the text form has this sentence; with --json an empty list is written as an empty
    // array.
    if (lista.isEmpty()) {
        saida << "Nenhuma estimativa gravada para o projeto." << Qt::endl;
        return;
    }
    // The heading widths must match the cells below: 16 for the user is a name of 15 plus a blank,
    // and 18 for the environment is 17 plus a blank.
    saida << QStringLiteral("Nº").leftJustified(5) << QStringLiteral("Gravada em").leftJustified(21)
          << QStringLiteral("Usuário").leftJustified(16) << QStringLiteral("Ambiente").leftJustified(18)
          << QStringLiteral("Pontos").rightJustified(10) << QStringLiteral("Horas").rightJustified(14)
          << QStringLiteral("Prazo").rightJustified(10) << QStringLiteral("Custo Total").rightJustified(18) << "  "
          << "Título\n";
    // User and environment are cut at their width, so a long name cannot push the figures out of
    // line. The title is not cut, which is why it stands last.
    for (const EstimativaSalva& s : lista)
        saida << QString::number(s.numero).leftJustified(5)
              << s.quando.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")).leftJustified(21)
              << s.pessoa.nome.leftJustified(15, QLatin1Char(' '), true) << ' '
              << valor(s, "Ambiente").leftJustified(17, QLatin1Char(' '), true) << ' '
              << valor(s, "PontosFuncao").rightJustified(10) << valor(s, "HorasPrevistas").rightJustified(14)
              << valor(s, "PrazoPrevistoMeses").rightJustified(10) << valor(s, "CustoTotal").rightJustified(18)
              << "  " << s.titulo << '\n';
    saida.flush();
}

} // namespace

const char* const FormaEstimates = Forma;

int ComandoEstimates(const QStringList& argumentos, ContextoComando& contexto)
{
    QStringList resto = argumentos;
    // Starts with the folder the context brings, so that a --home among this command's own
    // arguments can still replace it.
    QString pasta = contexto.pastaInicial;
    if (!ExtrairPastaInicial(resto, pasta)) {
        contexto.erros << "Falta o valor de --home." << Qt::endl;
        return UsoErrado;
    }
    bool json = false;
    QStringList posicionais;
    // Options and positional arguments may come in any order; whatever does not begin with "--" is
    // positional, and the two expected are told apart only by their order.
    for (const QString& a : resto) {
        if (a == QLatin1String("--json"))
            json = true;
        else if (a.startsWith(QLatin1String("--"))) {
            contexto.erros << "Opção desconhecida: " << a << '\n' << "Uso: medirix-cli " << Forma << Qt::endl;
            return UsoErrado;
        } else
            posicionais << a;
    }
    if (posicionais.size() != 2) {
        contexto.erros << "Informe a aplicação e o projeto." << '\n' << "Uso: medirix-cli " << Forma << Qt::endl;
        return UsoErrado;
    }
    const QString app = posicionais.at(0).trimmed().toUpper(), proj = posicionais.at(1).trimmed().toUpper();
    return ExecutarComBase(pasta, contexto.erros, [&](TfdmApf& dm) {
        Projeto projeto;
        // Without this test a mistyped project would look like one with no saved estimates and end
        // with exit code 0 instead of 1.
        if (!LerProjeto(dm, app, proj, projeto)) {
            contexto.erros << "Projeto não registrado: " << app << '/' << proj << Qt::endl;
            return Parou;
        }
        // A database the workstation has not upgraded yet holds no saved estimate.
        const QList<EstimativaSalva> lista = dm.TabelaExiste(QStringLiteral("ESTIMATIVA"))
                                                 ? EstimativasDoProjeto(dm, app, proj)
                                                 : QList<EstimativaSalva>{};
        if (json) {
            // Each saved estimate becomes one element, in the order of the list, so both forms of
            // output show the same sequence.
            QJsonArray a;
            for (const EstimativaSalva& s : lista)
                a.append(JsonEstimativaSalva(s));
            contexto.saida << QJsonDocument(a).toJson(QJsonDocument::Indented);
            contexto.saida.flush();
        } else {
            escreverTexto(lista, contexto.saida);
        }
        return Feito;
    });
}
