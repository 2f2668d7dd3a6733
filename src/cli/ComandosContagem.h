#pragma once
// The counting commands of medirix-cli: rate a function, show the detailed
// count of a project, write the project export file. They open the database
// the way the workstation does, from the program folder given by --home DIR
// (the folder of the running program when absent). Exit codes: 0 done,
// 1 failed, 2 wrong usage; messages for the user go to `erros`, in Portuguese.

#include "ComandosCli.h"

#include <QMap>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class QTextStream;
class TfdmApf;
enum class Relatorio;
struct PedidoRelatorio;
struct RelatorioPreparado;

/// Removes "--home DIR" (or "--home=DIR") from the arguments and returns DIR; false when its value is missing.
bool ExtrairPastaInicial(QStringList& argumentos, QString& pasta);
/// Removes "OPCAO VALOR" (or "OPCAO=VALOR") from the arguments: `presente` tells whether it was there, `valor` holds
/// the last one; false when its value is missing.
bool ExtrairValorOpcao(QStringList& argumentos, const QString& opcao, QString& valor, bool& presente);
/// Prepares the folders of the program folder (the running program's when blank), loads the settings and connects
/// a data module, which becomes `dmApf`; raises ErroConexao with the workstation's message. A folder that does not
/// exist or holds no database is refused first (ErroConexao), leaving it exactly as it was.
std::unique_ptr<TfdmApf> AbrirBaseLinhaComando(const QString& pastaInicial);
/// Why a connected database shows none of the program's tables: another program holds it locked, or it lacks them.
QString MotivoSemTabelas(TfdmApf& dm);
/// Runs a command body over the database of the program folder; a connection or database failure is written to
/// `erros` and gives exit code 1.
int ExecutarComBase(const QString& pastaInicial, QTextStream& erros, const std::function<int(TfdmApf&)>& corpo);

/// Writes a prepared report into each chosen file (extension -> file; the base name is the file without that
/// extension) and prints the files written; with `andamentoPaginas`, the PDF's pages show on a terminal. 1 with the
/// message when a file cannot be written. (ArquivosRelatorio.cpp, as the two below.)
int ExportarArquivosRelatorio(const RelatorioPreparado& preparado, const QMap<QString, QString>& arquivos,
                              bool andamentoPaginas, ContextoComando& contexto);
/// The options that write a report into a file ("--pdf", "--html", "--xlsx", "--rtf"), each with its extension.
const QMap<QString, QString>& OpcoesArquivoRelatorio();
/// Writes the report into each chosen file (extension -> file; the base name is the file without that extension)
/// and prints the files written; 1 with the message when the report is refused or a file cannot be written.
int EscreverRelatorioEmArquivos(TfdmApf& dm, Relatorio relatorio, const PedidoRelatorio& pedido,
                                const QMap<QString, QString>& arquivos, ContextoComando& contexto);

/// rate TIPO PRIMEIRO ITENS: prints the complexity word and the points, e.g. "Média 10".
int ComandoRate(const QStringList& argumentos, QTextStream& saida, QTextStream& erros);
/// count APLICACAO PROJETO [--as-of MOMENTO] [--json] [--home DIR]: the detailed count of a development or
/// enhancement project, as it stood at MOMENTO when given.
int ComandoCount(const QStringList& argumentos, QTextStream& saida, QTextStream& erros);
/// export APLICACAO PROJETO ARQUIVO [--home DIR]: the export file of a development project.
int ComandoExport(const QStringList& argumentos, QTextStream& saida, QTextStream& erros);

// The same commands in the form of the medirix-cli command table (the context's --home is passed on).
/// `ComandoRate` for the command table.
int ComandoRate(const QStringList& argumentos, ContextoComando& contexto);
/// `ComandoCount` for the command table.
int ComandoCount(const QStringList& argumentos, ContextoComando& contexto);
/// `ComandoExport` for the command table.
int ComandoExport(const QStringList& argumentos, ContextoComando& contexto);
