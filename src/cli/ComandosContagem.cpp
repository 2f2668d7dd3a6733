// The counting commands: the same rules, totals and export the counting windows use.

#include "ComandosContagem.h"

#include "BackupBase.h"
#include "ContagemEm.h"
#include "ErroContagem.h"
#include "EstruturaBase.h"
#include "ExportacaoProjeto.h"
#include "Global.h"
#include "ModuloDados.h"
#include "Projetos.h"
#include "RegrasContagem.h"
#include "TotaisProjeto.h"
#include "Utilitarios.h"

#include <cstdio>

#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTextStream>

namespace {

// Rates a single function, prints a project's count as text or JSON, and exports a project, all
// from command-line arguments. Each command first splits its options from its positional arguments
// and answers wrong usage with 2 before a database is opened. Count and export then hand a lambda
// to ExecutarComBase, which opens the database, runs the lambda and turns the known exceptions
// into a message and exit code 1; rate needs no database. Opening goes through the shared uGlobal
// settings and the dmApf pointer, so the order of steps in AbrirBaseLinhaComando matters. The
// overloads at the end adapt the commands to ContextoComando.
constexpr int Feito = 0, Falhou = 1, UsoErrado = 2;
// Column where the values start: "Total" (5 characters) is padded with 29 spaces. leftJustified
// does not cut a longer label, it only pushes the value to the right.
constexpr int LarguraRotulo = 34;

// Returns the exit code so that a caller can report and leave in one statement, `return uso(...)`.
int uso(QTextStream& erros, const QString& problema, const char* forma)
{
    erros << problema << '\n' << "Uso: medirix-cli " << forma << Qt::endl;
    return UsoErrado;
}

// Accepts surrounding spaces, so " 5 " gives 5. On "3.5", an empty text or a number beyond the
// range of int it returns false and leaves 0 in valor.
bool lerInteiro(const QString& texto, int& valor)
{
    bool ok = false;
    valor = texto.trimmed().toInt(&ok);
    return ok;
}

// Splits off --home and --json; the rest are the positional arguments.
struct Opcoes {
    // Stays empty when --home was not given; PastaPrograma then receives the empty text.
    QString pastaInicial;
    bool json = false;
    // Kept in the order typed, since the commands read them by index.
    QStringList posicionais;
};

// Returns the problem as a message, and an empty string means success. Only arguments starting
// with two dashes count as options, so in `rate EE -1 5` the "-1" is a positional argument and
// reaches lerInteiro.
QString separar(const QStringList& argumentos, const QStringList& marcasAceitas, Opcoes& opcoes)
{
    QStringList resto = argumentos;
    // Taken out before the loop, which would otherwise refuse --home as unknown and count its
    // folder as a positional argument.
    if (!ExtrairPastaInicial(resto, opcoes.pastaInicial))
        return QStringLiteral("Falta o valor de --home.");
    for (const QString& a : resto) {
        // A command that does not list --json falls through to the next branch, so `rate --json`
        // is reported as an unknown option.
        if (marcasAceitas.contains(a) && a == QLatin1String("--json"))
            opcoes.json = true;
        else if (a.startsWith(QLatin1String("--")))
            return QStringLiteral("Opção desconhecida: %1").arg(a);
        else
            opcoes.posicionais << a;
    }
    return QString();
}

// On false the message is already written, so the caller only has to return its failure code. p is
// to be used only after true.
bool lerProjetoExistente(TfdmApf& dm, const QString& app, const QString& proj, Projeto& p, QTextStream& erros)
{
    if (LerProjeto(dm, app, proj, p))
        return true;
    erros << "Projeto não registrado: " << app << '/' << proj << Qt::endl;
    return false;
}

// Refuses (ErroConexao) a program folder without a database before anything is created in it: connecting would
// leave the workstation's folders and an empty database behind. The settings file, when there is one, says where
// the database is ("ServerName") and whether it lives on a server ("AliasType" "INTRBASE"), which is left to the
// connection.
void exigirBaseExistente(const QString& pasta)
{
    // Checked before uGlobal is changed, so a wrong folder leaves the shared settings as they
    // were.
    if (!QFileInfo(pasta).isDir())
        throw ErroConexao(QStringLiteral("Pasta não encontrada: %1").arg(pasta).toStdString());
    // The paths go in before CarregarConfiguracao, and the tests below read TipoAlias and
    // PastaBaseDados only after it, so that they see the configured values.
    EstadoGlobal& g = uGlobal;
    g.PastaAplicacao = ComBarra(QDir::cleanPath(QDir(pasta).absolutePath()));
    g.ArquivoIni = g.PastaAplicacao + QStringLiteral("Medirix.ini");
    g.PastaBaseDados = g.PastaAplicacao + QStringLiteral("Database/");
    CarregarConfiguracao();
    // A server database has no local file to look for, so the file test below must be skipped for
    // it.
    if (g.TipoAlias.trimmed().toUpper() == QLatin1String("INTRBASE"))
        return;
    const QString arquivo = QDir(SemBarra(g.PastaBaseDados)).filePath(TfdmApf::ArquivoBase);
    if (!QFileInfo(arquivo).isFile())
        throw ErroConexao(QStringLiteral("Base de dados não encontrada: %1").arg(QDir::toNativeSeparators(arquivo))
                              .toStdString());
}

QString linha(const QString& rotulo, const QString& valor) { return rotulo.leftJustified(LarguraRotulo) + valor; }
QString inteiros(double v) { return FormatarExibicao(QStringLiteral("%8.0f"), v); }
QString decimais(double v) { return FormatarExibicao(QStringLiteral("%8.2n"), v); }
// Used for the JSON output, where the value must remain a number; inteiros and decimais produce
// text for the aligned listing.
double duasCasas(double v) { return Arredondar(v, 2); }

// Pairs a caption with the code its value is looked up by. The caption points to a UTF-8 literal,
// so it goes through QString::fromUtf8 before printing to keep accents such as the one in
// "Saídas".
struct Rotulado {
    const char* rotulo;
    QString codigo;
};

// Captions of the detailed count windows, in their order.
const QList<Rotulado>& rotulosTipos()
{
    // Built once, on the first call, and alive until the program ends, so the returned reference
    // stays valid. The order of the entries is the order of the printed lines.
    static const QList<Rotulado> r{{"Arquivos Lógicos Internos", Codigos::ALI},
                                   {"Arquivos de Interface Externa", Codigos::AIE},
                                   {"Entradas Externas", Codigos::EE},
                                   {"Saídas Externas", Codigos::SE},
                                   {"Consultas Externas", Codigos::CE},
                                   {"Conversão de Dados (EE)", Codigos::EEC},
                                   {"Conversão de Dados (AIE)", Codigos::AEC}};
    return r;
}

const QList<Rotulado>& rotulosMelhorias()
{
    static const QList<Rotulado> r{{"Pontos Incluídos", Codigos::Inclusao},
                                   {"Pontos Alterados", Codigos::Alteracao},
                                   {"Pontos Convertidos", Codigos::Conversao},
                                   {"Pontos Excluídos", Codigos::Exclusao}};
    return r;
}

void escreverCaracteristicas(const ItensInfluencia& itens, QTextStream& saida)
{
    saida << " Características Gerais da Aplicação \n";
    for (int i = 0; i < NumeroCaracteristicas; ++i)
        saida << linha(RotulosCaracteristicas().at(i), inteiros(itens.niveis[i])) << '\n';
    saida << linha(QStringLiteral("Total"), inteiros(itens.total())) << '\n';
}

// Prints the heading, the points by type, the characteristics and the final figures. An
// enhancement count reads c.melhoria and has two adjustment factors, before and after; another
// count reads c.desenvolvimento and has one.
void escreverTexto(const Projeto& p, const ContagemDetalhada& c, QTextStream& saida)
{
    saida << "Aplicação: " << p.aplicativo << "\nProjeto: " << p.projeto << " - " << p.titulo
          << "\nCategoria: " << p.categoria << '\n';
    // The layout follows the category carried by the count itself, while the heading above prints
    // the one stored in the project.
    const bool melhoria = c.categoria == Codigos::Melhoria;
    saida << (melhoria ? " Pontos do Projeto \n" : " Funções \n");
    for (const Rotulado& r : melhoria ? rotulosMelhorias() : rotulosTipos())
        saida << linha(QString::fromUtf8(r.rotulo),
                       inteiros(melhoria ? c.melhoria.valorTipo(r.codigo) : c.desenvolvimento.valorTipo(r.codigo)))
              << '\n';
    escreverCaracteristicas(c.itens, saida);
    saida << "Pontos de Função (detalhe)\n";
    if (melhoria) {
        saida << linha(QStringLiteral("Pontos Não Ajustados"), decimais(c.naoAjustados)) << '\n'
              << linha(QStringLiteral("Fator de Ajuste Anterior"), decimais(c.melhoria.fatorAntes)) << '\n'
              << linha(QStringLiteral("Fator de Ajuste Atual"), decimais(c.melhoria.fatorDepois)) << '\n'
              << linha(QStringLiteral("Pontos Ajustados"), decimais(c.ajustados)) << '\n'
              << "Tamanho da aplicação: " << c.tamanho << '\n';
    } else {
        saida << linha(QStringLiteral("Não Ajustados"), decimais(c.naoAjustados)) << '\n'
              << linha(QStringLiteral("Fator de Ajuste"), decimais(c.desenvolvimento.fatorAjuste)) << '\n'
              << linha(QStringLiteral("Total de Pontos"), decimais(c.ajustados)) << '\n'
              << "Tamanho do Projeto: " << c.tamanho << '\n';
    }
    saida.flush();
}

// Carries the same figures as escreverTexto, but keyed by codes and column names instead of
// captions, and rounded as numbers. QJsonObject keeps its keys sorted, so the insertion order here
// does not show in the output.
void escreverJson(const Projeto& p, const ContagemDetalhada& c, QTextStream& saida)
{
    const bool melhoria = c.categoria == Codigos::Melhoria;
    QJsonObject totais;
    for (const QString& codigo : melhoria ? TiposMelhoria() : TiposDesenvolvimento())
        totais[codigo] = duasCasas(melhoria ? c.melhoria.valorTipo(codigo) : c.desenvolvimento.valorTipo(codigo));
    QJsonObject caracteristicas;
    // Column name i must belong to level i, the same pairing the text listing relies on with its
    // labels.
    for (int i = 0; i < NumeroCaracteristicas; ++i)
        caracteristicas[ColunasCaracteristicas().at(i)] = c.itens.niveis[i];
    QJsonObject o{{"aplicacao", p.aplicativo},          {"projeto", p.projeto},
                  {"titulo", p.titulo},                 {"categoria", p.categoria},
                  {"totais", totais},                   {"caracteristicas", caracteristicas},
                  {"total_caracteristicas", c.itens.total()},
                  {"nao_ajustados", duasCasas(c.naoAjustados)},
                  {"ajustados", duasCasas(c.ajustados)}, {"tamanho", c.tamanho}};
    // The factor keys depend on the category: a reader finds either the anterior/atual pair or the
    // single fator_ajuste, not both.
    if (melhoria) {
        o["fator_ajuste_anterior"] = duasCasas(c.melhoria.fatorAntes);
        o["fator_ajuste_atual"] = duasCasas(c.melhoria.fatorDepois);
    } else {
        o["fator_ajuste"] = duasCasas(c.desenvolvimento.fatorAjuste);
    }
    // toJson returns UTF-8 bytes, and its indented form already ends in a line break, so only a
    // flush is added.
    saida << QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Indented)) << Qt::flush;
}

} // namespace

// Removes the option in both forms, `--as-of X` and `--as-of=X`, from the list: {"A", "--as-of",
// "2024-01-31", "P"} becomes {"A", "P"}. When it is repeated the last value wins. If it is absent,
// valor and presente keep what the caller put in them, so both need initial values. False means
// the option came last without a value.
bool ExtrairValorOpcao(QStringList& argumentos, const QString& opcao, QString& valor, bool& presente)
{
    // The equals sign is part of the prefix, so a longer option that merely begins with the same
    // letters is not taken for this one.
    const QString comIgual = opcao + QLatin1Char('=');
    for (int i = 0; i < argumentos.size();) {
        const QString a = argumentos.at(i);
        if (a.startsWith(comIgual)) {
            valor = a.mid(comIgual.size());
            presente = true;
            // The index is not advanced after a removal, because the next argument has just moved
            // into position i.
            argumentos.removeAt(i);
        } else if (a == opcao) {
            if (i + 1 >= argumentos.size())
                return false;
            valor = argumentos.at(i + 1);
            presente = true;
            argumentos.remove(i, 2);
        } else {
            ++i;
        }
    }
    return true;
}

// Same walk as ExtrairValorOpcao, without a presence flag: if --home is absent, pasta keeps its
// earlier value. The life-cycle commands rely on this by passing the context's folder as the
// starting value.
bool ExtrairPastaInicial(QStringList& argumentos, QString& pasta)
{
    for (int i = 0; i < argumentos.size();) {
        const QString a = argumentos.at(i);
        if (a.startsWith(QLatin1String("--home="))) {
            // 7 is the length of "--home=", so `--home=D:/M` leaves "D:/M".
            pasta = a.mid(7);
            argumentos.removeAt(i);
        } else if (a == QLatin1String("--home")) {
            if (i + 1 >= argumentos.size())
                return false;
            pasta = argumentos.at(i + 1);
            argumentos.remove(i, 2);
        } else {
            ++i;
        }
    }
    return true;
}

// Called when PROJETO was not found, to choose between two messages: the read fails with ErroBanco
// when the database cannot be read, and succeeds when the tables are really absent.
QString MotivoSemTabelas(TfdmApf& dm)
{
    // A database another program holds locked lists no tables either: a read of the catalogue tells them apart.
    try {
        QString n;
        // On SQLite a bare SELECT 1 would not read the database file and so could not notice a
        // lock; sqlite_master makes it do so.
        dm.ConsultarValor(dm.tipoBase() == TipoBase::SQLite ? QStringLiteral("SELECT COUNT(*) FROM sqlite_master")
                                                            : QStringLiteral("SELECT 1"),
                          n);
    } catch (const ErroBanco& e) {
        return QStringLiteral("A base de dados está em uso por outro programa e não pôde ser lida (%1).\n"
                              "Tente de novo quando ele terminar.")
            .arg(e.detalhe().trimmed());
    }
    return QStringLiteral("A base de dados não contém as tabelas do Medirix.");
}

// Prepares the program folder, connects and returns the connection, which the caller owns.
// Failures leave as exceptions, which ExecutarComBase turns into messages.
std::unique_ptr<TfdmApf> AbrirBaseLinhaComando(const QString& pastaInicial)
{
    const QString pasta = PastaPrograma(pastaInicial);
    LerVersaoPrograma();
    // Must stay ahead of the steps that copy files, prepare folders and connect, so that a
    // mistyped folder is refused before they run.
    exigirBaseExistente(pasta);
    // An upgraded installation's newer templates reach the folder here too, not only when the workstation starts;
    // a file that cannot be copied leaves its older copy, which still works.
    QStringList preservados;
    CopiarArquivosDistribuidos(pasta, &preservados);
    // Only a notice, so the command goes on. It goes to stderr directly because this function
    // receives no message stream.
    if (!preservados.isEmpty())
        std::fprintf(stderr, "%s\n", AvisoArquivosPreservados(preservados).toUtf8().constData());
    PrepararPastas(pasta);
    CarregarConfiguracao();
    RemoverSobrasTemporarias();
    auto dm = std::make_unique<TfdmApf>();
    // The global pointer does not own the object: it is usable only as long as the caller keeps
    // the returned unique_ptr.
    dmApf = dm.get();
    dm->Conectar();
    // The commands record their changes: a database the workstation has not upgraded yet gets the history table.
    if (dm->TabelaExiste(QStringLiteral("PROJETO")) && !dm->TabelaExiste(QStringLiteral("HISTORICO"))) {
        // The lock object lives until the end of this block, so it spans the creation of the
        // table. A database without PROJETO does not get here and is left for ExecutarComBase to
        // report.
        TravaEstrutura trava(*dm);
        CriarTabelaHistorico(*dm);
    }
    return dm;
}

// Returns what corpo returns, or 1 when the opening fails, the tables are missing or one of the
// three exception types below is thrown, whether by the opening or by corpo. Other exceptions pass
// through to the caller.
int ExecutarComBase(const QString& pastaInicial, QTextStream& erros, const std::function<int(TfdmApf&)>& corpo)
{
    try {
        // Declared inside the try, so on an exception the connection is destroyed before the
        // handler writes its message.
        auto dm = AbrirBaseLinhaComando(pastaInicial);
        if (!dm->TabelaExiste(QStringLiteral("PROJETO"))) {
            erros << MotivoSemTabelas(*dm) << Qt::endl;
            return Falhou;
        }
        return corpo(*dm);
    } catch (const ErroConexao& e) {
        erros << QString::fromUtf8(e.what()) << Qt::endl;
    } catch (const ErroBanco& e) {
        erros << e.mensagem() << " (" << e.detalhe() << ')' << Qt::endl;
    } catch (const ErroContagem& e) {
        erros << e.mensagem() << Qt::endl;
    }
    // Reached only after one of the handlers; the normal paths have already returned.
    return Falhou;
}

// Works from the three arguments alone. `--home` is accepted and has no effect here, which lets
// the context form below append it without harm.
int ComandoRate(const QStringList& argumentos, QTextStream& saida, QTextStream& erros)
{
    const char* forma = "rate TIPO PRIMEIRO ITENS";
    Opcoes opcoes;
    const QString problema = separar(argumentos, {}, opcoes);
    if (!problema.isEmpty())
        return uso(erros, problema, forma);
    if (opcoes.posicionais.size() != 3)
        return uso(erros, QStringLiteral("Informe o tipo, o primeiro contador e os itens de dados."), forma);
    // Upper-cased for the lookup, so "ee" works as "EE"; the error message further down quotes the
    // text as the user typed it.
    const QString tipo = opcoes.posicionais.at(0).trimmed().toUpper();
    int primeiro = 0, itens = 0;
    if (!lerInteiro(opcoes.posicionais.at(1), primeiro) || !lerInteiro(opcoes.posicionais.at(2), itens))
        return uso(erros, QStringLiteral("Os contadores devem ser números inteiros."), forma);
    NaturezaFuncao natureza;
    if (!NaturezaDoTipo(tipo, natureza))
        return uso(erros, QStringLiteral("Tipo de função desconhecido: %1 (use ALI, AIE, AEC, EE, EEC, SE ou CE).")
                              .arg(opcoes.posicionais.at(0)),
                   forma);
    const Avaliacao a = AvaliarFuncao(natureza, tipo, primeiro, itens);
    saida << a.complexidade << ' ' << a.pontos << Qt::endl;
    return Feito;
}

// Checks the arguments in full before opening the database, then prints either the present count
// or, with --as-of, the count at that moment.
int ComandoCount(const QStringList& argumentos, QTextStream& saida, QTextStream& erros)
{
    const char* forma = "count APLICACAO PROJETO [--as-of \"aaaa-mm-dd[ hh:mm:ss]\"] [--json] [--home PASTA]";
    Opcoes opcoes;
    QStringList resto = argumentos;
    QString textoMomento;
    bool comMomento = false;
    // Has to run before separar, which would refuse --as-of as an unknown option.
    if (!ExtrairValorOpcao(resto, QStringLiteral("--as-of"), textoMomento, comMomento))
        return uso(erros, QStringLiteral("Falta o valor de --as-of."), forma);
    QDateTime momento;
    // LerMomento is called only when the option was given; `--as-of=` counts as given, with an
    // empty text.
    if (comMomento && !LerMomento(textoMomento, momento))
        return uso(erros, QStringLiteral("Data inválida em --as-of: %1").arg(textoMomento), forma);
    const QString problema = separar(resto, {QStringLiteral("--json")}, opcoes);
    if (!problema.isEmpty())
        return uso(erros, problema, forma);
    if (opcoes.posicionais.size() != 2)
        return uso(erros, QStringLiteral("Informe a aplicação e o projeto."), forma);
    const QString app = opcoes.posicionais.at(0), proj = opcoes.posicionais.at(1);
    return ExecutarComBase(opcoes.pastaInicial, erros, [&](TfdmApf& dm) {
        Projeto p;
        if (!lerProjetoExistente(dm, app, proj, p, erros))
            return Falhou;
        // Tested before calculating, so a project of another category ends with a message and 1,
        // and no count is printed.
        if (p.categoria != Codigos::Desenvolvimento && p.categoria != Codigos::Melhoria) {
            erros << "Categoria de projeto inválida: " << p.categoria << Qt::endl;
            return Falhou;
        }
        ContagemDetalhada c;
        if (comMomento)
            c = CalcularContagemEm(dm, app, proj, momento);
        else
            CalcularContagemDetalhada(dm, app, proj, p.categoria, c);
        if (opcoes.json)
            escreverJson(p, c, saida);
        else
            escreverTexto(p, c, saida);
        return Feito;
    });
}

// Exports development projects only; the category is tested before ExportarProjeto runs. Each
// progress line is flushed as it arrives, so a script can follow the export.
int ComandoExport(const QStringList& argumentos, QTextStream& saida, QTextStream& erros)
{
    const char* forma = "export APLICACAO PROJETO ARQUIVO [--home PASTA]";
    Opcoes opcoes;
    const QString problema = separar(argumentos, {}, opcoes);
    if (!problema.isEmpty())
        return uso(erros, problema, forma);
    if (opcoes.posicionais.size() != 3)
        return uso(erros, QStringLiteral("Informe a aplicação, o projeto e o arquivo."), forma);
    const QString app = opcoes.posicionais.at(0), proj = opcoes.posicionais.at(1), arquivo = opcoes.posicionais.at(2);
    return ExecutarComBase(opcoes.pastaInicial, erros, [&](TfdmApf& dm) {
        Projeto p;
        if (!lerProjetoExistente(dm, app, proj, p, erros))
            return Falhou;
        if (p.categoria != Codigos::Desenvolvimento) {
            erros << "O projeto corrente não é de DESENVOLVIMENTO!" << Qt::endl;
            return Falhou;
        }
        ExportarProjeto(dm, app, proj, arquivo, [&saida](const QString& l) { saida << l << Qt::endl; });
        return Feito;
    });
}

namespace {
// The table form: the context's --home comes back as an argument of the command.
QStringList comPasta(const QStringList& argumentos, const ContextoComando& contexto)
{
    // Appended at the end, where ExtrairPastaInicial reads it last, so the context's folder wins
    // over a --home among the arguments: {"A", "P"} with folder D:/M becomes {"A", "P", "--home",
    // "D:/M"}.
    return contexto.pastaInicial.isEmpty() ? argumentos
                                           : argumentos + QStringList{QStringLiteral("--home"), contexto.pastaInicial};
}
} // namespace

// Has the signature of FuncaoComando and calls the three-parameter overload, which does the work;
// count and export below follow the same pattern.
int ComandoRate(const QStringList& argumentos, ContextoComando& contexto)
{
    return ComandoRate(comPasta(argumentos, contexto), contexto.saida, contexto.erros);
}

int ComandoCount(const QStringList& argumentos, ContextoComando& contexto)
{
    return ComandoCount(comPasta(argumentos, contexto), contexto.saida, contexto.erros);
}

int ComandoExport(const QStringList& argumentos, ContextoComando& contexto)
{
    return ComandoExport(comPasta(argumentos, contexto), contexto.saida, contexto.erros);
}
