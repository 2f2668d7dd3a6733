#pragma once
// Message and choice boxes shared by every window. Only windows call these;
// the logic layers return results or raise errors instead.

#include <QString>
#include <QStringList>

class QMessageBox;
class QWidget;

/// Builds the Yes/No confirmation box; Yes is the default only when `padrao` is "yes" (any case).
QMessageBox* CriarConfirmacao(const QString& mensagem, const QString& padrao, QWidget* pai = nullptr);
/// Asks a Yes/No question; true when Yes is pressed.
bool Confirmar(const QString& mensagem, const QString& padrao, QWidget* pai = nullptr);
void MensagemInformacao(const QString& mensagem, QWidget* pai = nullptr);
void MensagemAviso(const QString& mensagem, QWidget* pai = nullptr);
void MensagemErro(const QString& mensagem, QWidget* pai = nullptr);
/// The folder picker; empty when cancelled.
QString EscolherPasta(const QString& titulo, QWidget* pai = nullptr);
/// Prints plain lines (and an optional title line) on the default printer.
void ImprimirTexto(const QStringList& linhas, const QString& titulo, QWidget* pai = nullptr);
