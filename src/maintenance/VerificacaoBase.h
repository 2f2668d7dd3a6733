#pragma once
// Database verification: "Analisar" reports where the database is, which of the
// expected tables exist and runs the two table adjustments; "Recriar" runs the
// creation script of the whole database, statement by statement. The script is
// generated from the table catalogue. No windows here.

#include "Dialeto.h"

#include <QColor>
#include <QString>
#include <QStringList>

class TfdmApf;

/// The outcome of one run: the report text and how many errors it counted.
struct RelatorioVerificacao {
    QStringList linhas;
    int erros = 0;
    QString texto() const { return linhas.join(QStringLiteral("\r\n")); }
};

/// The last line of a report: how many problems the run found ("Nenhum problema encontrado." for none).
QString TextoProblemasEncontrados(int problemas);
/// Report background: cream, or aqua when the run counted errors.
QColor CorRelatorio(int erros);

/// The expected table files, as the file list of a database folder shows them (sorted by name, any case).
QStringList TabelasEsperadas();

/// The creation script: one statement per table (columns, types, key index), then the secondary indexes; every
/// statement ends with ";" at the end of a line.
QString ScriptCriacao(TipoBase base);

/// Splits a script into statements: a line holding ";" ends a statement with the text before its last ";" (the rest
/// of that line is dropped); other non-blank lines are added; whatever is left after the last line is one more.
/// Each statement is the list of its lines.
QList<QStringList> DividirScript(const QString& script);

/// Where the database lives, as "Analisar" shows it (the database folder, or the server and database name).
QString LocalizacaoBase(TfdmApf& dm);

/// The problems of the data: the store's own integrity check (SQLite), then, per table of the catalogue, repeated
/// keys, a missing key index, texts wider than their column and rows whose master row (the table whose key is part
/// of theirs) is missing. One text per problem; empty when there is none.
QStringList ProblemasIntegridade(TfdmApf& dm);

/// "Analisar".
RelatorioVerificacao AnalisarBase(TfdmApf& dm);

/// "Recriar" with a given script (the window passes ScriptCriacao of its store).
RelatorioVerificacao RecriarBase(TfdmApf& dm, const QString& script);
