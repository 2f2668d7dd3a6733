#pragma once
// Stateless helpers shared by every subsystem: paths, text, numbers, dates,
// files and the operating system. None of them needs a window.

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <stdexcept>

/// Raised by the number conversions when the text left after filtering is not a number.
class ErroConversao : public std::runtime_error {
public:
    explicit ErroConversao(const QString& texto);
};

// ---- Paths and text --------------------------------------------------------

/// Trimmed text with one trailing separator appended (blank stays blank).
QString ComBarra(const QString& texto);
/// Trimmed text with one trailing separator removed.
QString SemBarra(const QString& texto);
/// The n-th field (from 1) of the text split at the separator; an empty last field does not count.
QString CampoDelimitado(const QString& texto, int n, QChar separador);
/// The integer with at least n digits (leading zeros), cut to its first n characters.
QString ZerosEsquerda(long long numero, int n);
/// File-name part built from a template of "DD", "MM", "AAAA" and "_" over a "dd/MM/yyyy" date (blank: now).
QString ModeloNomeArquivo(const QString& modelo, const QString& textoData = QString());

// ---- Numbers and dates -----------------------------------------------------

/// Fixed-point text with n decimals and the decimal comma.
QString FormatarNumero(double valor, int n);
/// Fixed-point text with n decimals and a decimal point (statement text), rounded half away from zero on the
/// decimal value (5190,905 gives 5190.91, never the binary neighbour's 5190.90). Every number shown goes through it.
QString FormatarNumeroSQL(double valor, int n);
/// Reads a typed number (digits, "-", "E" or "e", decimal comma; anything else dropped); empty reads as 0.
/// Throws ErroConversao when what is left is not a number ("350,,50", "1-2", "E") or not finite ("1e309").
double LerNumero(const QString& texto);
/// True when LerNumero reads the text without throwing.
bool NumeroLegivel(const QString& texto);
/// LerNumero for texts nobody is asked about (saved settings, the model's inputs): an unreadable text reads as
/// the digits it contains, or 0 when it has none.
double LerNumeroTolerante(const QString& texto);
/// Reads a text where nothing but a number may stand: blanks around it, an optional minus, digits with optional
/// thousands points in groups of three, a decimal comma and an exponent ("1,5E3" or "1,5e3"); empty reads as 0.
/// Throws ErroConversao for anything else ("12,5%", "350,,50", "1-2", "12.5") and for a value beyond what a
/// double holds ("1e309").
double LerNumeroEstrito(const QString& texto);
/// True when LerNumeroEstrito reads the text without throwing.
bool NumeroEstritoLegivel(const QString& texto);
/// What a window says when a typed number cannot be read: names the field and shows the text.
QString MensagemNumeroInvalido(const QString& campo, const QString& texto);
/// The typed number rewritten with n decimals and the decimal comma.
QString FormatarDecimal(const QString& texto, int n);
/// The typed number rewritten with n decimals and a decimal point.
QString NumeroSQL(const QString& texto, int n);
/// Half-up rounding to n decimals on the decimal value (1,005 gives 1,01); negative values lose their fraction
/// toward zero.
double Arredondar(double valor, int n);
/// Display text of the shapes "%W.Dn" (thousands points), "%W.Df" and "%W.Dm" (currency), right-aligned in W characters.
QString FormatarExibicao(const QString& formato, double valor);
/// A money amount in the regional currency form: "R$ 1.234,50", negative "(R$ 1.234,50)".
QString FormatarMoeda(double valor);
/// The value as "'mm/dd/yyyy hh:mm:ss'", or "null" when it is not a valid date.
QString DataHoraSQL(const QDateTime& valor);
/// A "dd/MM/yyyy" text written as DataHoraSQL does, or "null".
QString TextoDataSQL(const QString& textoData);
/// Reads a "dd/MM/yyyy" text; invalid date when it is not one.
QDate LerData(const QString& textoData);
/// Writes a date as "dd/MM/yyyy" (empty for an invalid date).
QString TextoData(const QDate& data);
/// Today's date as "dd/MM/yyyy".
QString DataHoje();
/// The current time as "hh:mm:ss".
QString HoraAgora();

// ---- Files and folders -----------------------------------------------------

/// Deletes a file or a whole folder without asking; true when nothing is left.
bool ApagarArquivo(const QString& caminho);
/// Moves a file or folder to the desktop's trash (MoverParaLixeira); false when it stays where it is.
bool EnviarLixeira(const QString& caminho);
/// Deletes the files of the folder matching the mask; refuses folder paths shorter than 4 characters.
int ApagarArquivos(const QString& pasta, const QString& mascara);
/// Appends the files of the folder (program folder when blank) matching the mask ("*.*" when blank).
bool ListarArquivos(const QString& pasta, const QString& mascara, QStringList& lista, bool comCaminho);
/// Drive letters do not exist here: the argument is the folder itself; true when it exists and can be listed.
bool UnidadePronta(const QString& pasta);

// ---- Program folder --------------------------------------------------------

/// The environment variable that names the program folder of a run, as medirix-cli's --home does.
inline constexpr char VariavelPastaPrograma[] = "MEDIRIX_HOME";

/// The shipped files (report templates, help, documents) of programs installed in `pastaExecutavel`: the
/// "share/medirix" folder beside their "bin"; empty when there is none (a build keeps them beside the programs).
QString PastaDistribuidaDe(const QString& pastaExecutavel);
/// The program folder (settings, database, Work, Backup...) of programs run from `pastaExecutavel`: `escolhida`
/// when given (--home), else the folder MEDIRIX_HOME names, else `pastaExecutavel` itself when it is a build's
/// and can be written, else "$XDG_DATA_HOME/Medirix" ("~/.local/share/Medirix"). An installed program never
/// keeps its program folder in the installed tree, whoever runs it.
QString PastaProgramaDe(const QString& pastaExecutavel, const QString& escolhida = QString());
/// PastaProgramaDe for the running program's own folder.
QString PastaPrograma(const QString& escolhida = QString());
/// Where the running program reads its shipped files: share/medirix when installed, its own folder in a build.
QString PastaArquivosDistribuidos();
/// In a folder of shipped files, the list of them (one relative path a line); a folder without it ships every file.
inline constexpr char ListaArquivosDistribuidos[] = "ArquivosDistribuidos.lst";
/// In a program folder, the SHA-256 of each shipped file as last copied there, in the lines of sha256sum.
inline constexpr char RegistroArquivosDistribuidos[] = "ArquivosDistribuidos.sha256";
/// Ending of the name of a new shipped file put beside the user's changed copy.
inline constexpr char SufixoDistribuidoNovo[] = ".novo";
/// Brings the shipped files of `pastaDistribuida` into `pastaPrograma`, keeping their tree. A missing copy is
/// written; a copy that is still what was shipped last (by content, as the record says) takes the new version;
/// a copy the user changed stays, and a new version different from the last shipped is written beside it
/// (name + ".novo") and its path added to `preservados`, once. Nothing when `pastaDistribuida` is empty or is
/// `pastaPrograma`. Returns the files that could not be written.
QStringList CopiarArquivosDistribuidos(const QString& pastaDistribuida, const QString& pastaPrograma,
                                       QStringList* preservados = nullptr);
/// What a person is told, once, of the changed files kept by CopiarArquivosDistribuidos.
QString AvisoArquivosPreservados(const QStringList& preservados);
/// CopiarArquivosDistribuidos from where the running program reads its shipped files (share/medirix when
/// installed, a build's own folder otherwise), so that any program folder a run uses has them.
QStringList CopiarArquivosDistribuidos(const QString& pastaPrograma, QStringList* preservados = nullptr);

// ---- Operating system ------------------------------------------------------

QString NomeComputador();
QString NomeUsuarioSistema();
/// The session of this running program in the logon table: the computer name and the process number
/// ("estacao#1234"), at most 50 characters, so that two programs on one computer have a row each.
QString NomeSessao();
/// The computer and the process number of a session name; false for a name without a process number.
bool PartesSessao(const QString& sessao, QString& computador, qint64& processo);
/// True while a process of this computer with that number runs.
bool ProcessoAtivo(qint64 processo);
/// The system folder for temporary files, with a trailing separator.
QString PastaTemporariaSistema();
/// Drive mapping has no meaning here: validates the letter and does nothing else.
bool MapearUnidade(const QString& letra, const QString& caminho);
/// Nothing is ever mapped: always succeeds.
bool DesmapearUnidade(const QString& letra);

// ---- Mail client account store (absent on this platform) --------------------

int NumeroContasEmail();
QString ContasEmail();
QString DadosContaEmail(const QString& chaveConta);

// ---- Window-state persistence ----------------------------------------------

/// The profile file of a drop-down list: folder + window + control + ".txt".
QString ArquivoListaCombo(const QString& pasta, const QString& janela, const QString& controle);
/// Loads the entries of a drop-down list, one per line; false when the file cannot be read.
bool CarregarListaCombo(const QString& pasta, const QString& janela, const QString& controle, QStringList& itens);
/// Writes the entries back to the same file.
bool GravarListaCombo(const QString& pasta, const QString& janela, const QString& controle, const QStringList& itens);
/// Removes the obsolete window-state groups "Combos", "Forms" and "Grids" of the per-user store.
bool LimparEstadoAntigo(const QString& tituloAplicacao, const QString& empresa);
