/*
 * Shows the program's message, confirmation and folder boxes and prints plain text. The three
 * message functions pass through mostrar, which offers each message to an installed observer
 * before opening a box; confirmations and the folder picker do not consult it. A printing error is
 * reported the same way as other error messages.
 */
#include "Dialogos.h"
#include "ObservadorMensagens.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QTextDocument>

#include <memory>

namespace {
QString titulo() { return QApplication::applicationName().isEmpty() ? QStringLiteral("Medirix") : QApplication::applicationName(); }

// The static is built at the first call, so an observer can be set without depending on the
// initialisation order of other globals. Returning a reference lets DefinirObservadorMensagens
// assign to it.
ObservadorMensagens& observador()
{
    static ObservadorMensagens o;
    return o;
}

void mostrar(QMessageBox::Icon icone, const QString& mensagem, QWidget* pai)
{
    const TipoMensagem tipo = icone == QMessageBox::Critical ? TipoMensagem::Erro
        : icone == QMessageBox::Warning                     ? TipoMensagem::Aviso
                                                            : TipoMensagem::Informacao;
    // An unset observer is skipped; one that returns true has taken the message, and no box opens.
    if (observador() && observador()(tipo, mensagem))
        return;
    QMessageBox caixa(icone, titulo(), mensagem, QMessageBox::Ok, pai);
    caixa.exec();
}
} // namespace

void DefinirObservadorMensagens(ObservadorMensagens o) { observador() = std::move(o); }

// The box is returned without being shown. Without a parent the caller must delete it.
QMessageBox* CriarConfirmacao(const QString& mensagem, const QString& padrao, QWidget* pai)
{
    auto* caixa = new QMessageBox(QMessageBox::Question, titulo(), mensagem, QMessageBox::Yes | QMessageBox::No, pai);
    caixa->button(QMessageBox::Yes)->setText(QStringLiteral("&Sim"));
    caixa->button(QMessageBox::No)->setText(QStringLiteral("&Não"));
    const bool sim = padrao.compare(QLatin1String("yes"), Qt::CaseInsensitive) == 0;
    caixa->setDefaultButton(sim ? QMessageBox::Yes : QMessageBox::No);
    // Escape or closing the window counts as No, so Confirmar returns false.
    caixa->setEscapeButton(QMessageBox::No);
    return caixa;
}

bool Confirmar(const QString& mensagem, const QString& padrao, QWidget* pai)
{
    // Deletes the box on return instead of leaving it to pile up under a long-lived parent; a
    // deleted child also leaves its parent's list, so it is not deleted twice.
    std::unique_ptr<QMessageBox> caixa(CriarConfirmacao(mensagem, padrao, pai));
    return caixa->exec() == QMessageBox::Yes;
}

void MensagemInformacao(const QString& mensagem, QWidget* pai) { mostrar(QMessageBox::Information, mensagem, pai); }
void MensagemAviso(const QString& mensagem, QWidget* pai) { mostrar(QMessageBox::Warning, mensagem, pai); }
void MensagemErro(const QString& mensagem, QWidget* pai) { mostrar(QMessageBox::Critical, mensagem, pai); }

QString EscolherPasta(const QString& tituloJanela, QWidget* pai)
{
    return QFileDialog::getExistingDirectory(pai, tituloJanela, QString(), QFileDialog::ShowDirsOnly);
}

void ImprimirTexto(const QStringList& linhas, const QString& tituloTexto, QWidget* pai)
{
    QStringList texto;
    if (!tituloTexto.isEmpty())
        texto << tituloTexto << QString();
    texto << linhas;
    QPrinter impressora;
    QTextDocument doc;
    doc.setPlainText(texto.join(QLatin1Char('\n')));
    doc.print(&impressora);
    // The state is read after print, when a failure of the job can be seen.
    if (impressora.printerState() == QPrinter::Error)
        MensagemErro(QStringLiteral("Erro durante a impressão"), pai);
}
