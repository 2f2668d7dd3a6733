#pragma once
// The information documents that ship with the program (general information, licence terms, troubleshooting,
// network installation) and the built-in texts of the version history. Each document is read from its file
// when the file exists and otherwise from the copy built into the program.

#include <QString>

class QTextDocument;

enum class DocumentoInformacao { Leiame, Licenca, SolucionandoProblemas, MedirixEmRede };

/// Where a document shown came from.
enum class OrigemDocumento { Arquivo, Embutido };

/// Name of the document's window ("fLeiame" ...), which keys its position and help topic.
QString NomeJanelaDocumento(DocumentoInformacao documento);
/// Title of the document's window.
QString TituloDocumento(DocumentoInformacao documento);
/// Full path of the document's file: the program folder for the first two, the help folder for the others.
QString ArquivoDocumento(DocumentoInformacao documento);
/// Title the document is printed under (it names the product).
QString TituloImpressaoDocumento(DocumentoInformacao documento);

/// Fills `destino` with the file's rich text when the file exists and can be read, otherwise with the built-in copy.
OrigemDocumento CarregarDocumento(DocumentoInformacao documento, QTextDocument& destino);
/// The built-in rich text of a document.
void CarregarDocumentoEmbutido(DocumentoInformacao documento, QTextDocument& destino);

/// The version history ("Histórico") and the notes ("Notas") of the version history window, as plain text.
QString TextoHistoricoVersoes();
QString TextoNotasVersoes();
/// Print titles of the two panes of the version history.
inline const QString TituloImpressaoHistorico = QStringLiteral("Histórico Versão");
inline const QString TituloImpressaoNotas = QStringLiteral("Notas");
