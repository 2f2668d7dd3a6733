#pragma once
// Bringing a count in from a spreadsheet or a CSV file: the columns are found
// by their Portuguese headings (case and accents ignored), every row is read
// into a function and checked by the rules the function windows apply, and
// only a file without errors is saved, in one transaction.

#include "LinhasPlanilha.h"
#include "ServicoFuncoes.h"
#include "TotaisProjeto.h"

#include <QList>
#include <QMap>
#include <QString>
#include <functional>

class TfdmApf;

/// A row that cannot be imported: where and why.
struct ErroImportacao {
    int linha = 0;   ///< line of the file or row of the sheet
    int coluna = 0;  ///< from 1; 0 for the row as a whole
    QString titulo;  ///< the column's heading as the file writes it
    QString motivo;
    /// "Linha 8, coluna C (Tipos de Dados): motivo".
    QString texto() const;
    /// "C (Tipos de Dados)"; empty for the row as a whole.
    QString textoColuna() const;
};

/// What a row does to the project.
enum class AcaoImportacao {
    Incluir, ///< a new function (in an enhancement, an inclusion or a conversion)
    Alterar, ///< a baseline copy of the enhancement becomes "ALTERAÇÃO" with the row's values
    Excluir, ///< a baseline copy of the enhancement becomes "EXCLUSÃO"
    Manter,  ///< a baseline copy listed unchanged: nothing to save
};

/// A row read into a function.
struct FuncaoImportada {
    int linha = 0;
    AcaoImportacao acao = AcaoImportacao::Incluir;
    Funcao funcao;   ///< as the window hands it to the save (a change or exclusion carries the baseline identifier)
    Funcao gravada;  ///< as the save will store it: rewritten and rated
};

/// Count and points of one type code or enhancement kind.
struct ResumoTipo {
    int quantidade = 0;
    double pontos = 0;
};

/// The first step of an import: what the file holds and what is wrong with it.
struct VerificacaoImportacao {
    Projeto projeto;
    QList<FuncaoImportada> funcoes;
    QList<ErroImportacao> erros;
    QMap<QString, ResumoTipo> porTipo;     ///< by the type code stored ("ALI" ... "CE")
    QMap<QString, ResumoTipo> porMelhoria; ///< in an enhancement, by kind (unchanged rows left out)
    double naoAjustados = 0; ///< unadjusted points of the imported functions, by the count's formula
    bool interrompida = false; ///< the check was stopped before the last row
    bool valida() const { return erros.isEmpty() && !interrompida; }
    /// Rows that change the project (unchanged baseline rows left out).
    int alteracoes() const;
};

enum class LeituraNumero { Ok, Vazio, Fracionario, Invalido, ForaDoLimite };
/// Reads a count as typed in a spreadsheet: "12", "-3", "1.200" (thousands point), "12,0" (decimal comma with zeros);
/// `valor` is set only for Ok, which also means within the counts' limit.
LeituraNumero LerContagem(const QString& texto, int& valor);

/// The text of a heading as columns are matched: accents dropped, lower case, punctuation as blanks.
QString NormalizarTitulo(const QString& titulo);

/// Reads a file by its extension: ".xlsx" as a workbook (the sheet named, or the first), anything else as CSV.
/// Raises ErroContagem when the file cannot be read.
LinhasPlanilha LerArquivoFuncoes(const QString& arquivo, const QString& planilha = QString());

/// Called after each row checked or saved with the rows done and the total; returning false stops the step.
using ProgressoImportacao = std::function<bool(int feitas, int total)>;

/// Finds the heading row and checks every row against the project. Raises ErroContagem for what stops the whole
/// file (project not registered, suspended or finalized, headings missing); row problems go to `erros`. Stopped
/// through `progresso`, it returns what was checked with `interrompida` set.
VerificacaoImportacao VerificarImportacao(TfdmApf& dm, const QString& aplicativo, const QString& projeto,
                                          const LinhasPlanilha& linhas,
                                          const ProgressoImportacao& progresso = ProgressoImportacao());

/// Saves a valid verification in one transaction, each row through the function save service. False when
/// cancelled: then nothing was saved. Raises ErroContagem or ErroBanco, leaving the project as it was.
/// Every saved row is recorded in the history under `quem`.
bool ImportarFuncoes(TfdmApf& dm, const VerificacaoImportacao& verificacao,
                     const ProgressoImportacao& progresso = ProgressoImportacao(),
                     const Pessoa& quem = PessoaDoSistema());

/// The detailed count the project would have after the import: the import runs and is rolled back.
ContagemDetalhada SimularImportacao(TfdmApf& dm, const VerificacaoImportacao& verificacao);
/// The same, with the progress of its rows; false when stopped through `progresso`.
bool SimularImportacao(TfdmApf& dm, const VerificacaoImportacao& verificacao, ContagemDetalhada& contagem,
                       const ProgressoImportacao& progresso);

/// What the one-pass import of a file did.
struct ResultadoImportacao {
    VerificacaoImportacao verificacao; ///< projects, summaries and problems; `funcoes` is left empty
    ContagemDetalhada depois;          ///< the project's count with the rows saved (set only for a valid file)
    int alteracoes = 0;                ///< rows that change the project (unchanged baseline rows left out)
    bool gravada = false;              ///< the rows are stored
};

/// Reads the file row by row, checking each row and saving it at once, all in one transaction, without holding the
/// rows: the first wrong row undoes what was saved and ends the save, and the check goes on to list every problem.
/// With `gravar` false (a dry run), a wrong row, or a stop through `progresso` (called with the rows read and a
/// total of 0), nothing is stored. Raises ErroContagem (or ErroBanco) as VerificarImportacao and ImportarFuncoes
/// do, leaving the project as it was.
ResultadoImportacao ImportarArquivoFuncoes(TfdmApf& dm, const QString& aplicativo, const QString& projeto,
                                           const QString& arquivo, const QString& planilha, bool gravar,
                                           const ProgressoImportacao& progresso = ProgressoImportacao(),
                                           const Pessoa& quem = PessoaDoSistema());
