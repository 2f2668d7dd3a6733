#include "ApoioFerramentas.h"

#include "Dialogos.h"
#include "ObservadorMensagens.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTabBar>
#include <QDesktopServices>
#include <QFile>
#include <QFileDialog>
#include <QSettings>

namespace {
// The whole run keeps the user's real tool list out of reach, also between the tests.
class AmbienteRegistro : public ::testing::Environment {
public:
    void SetUp() override { apontar(pasta_.path()); }
    static void apontar(const QString& pasta)
    {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, pasta);
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, pasta);
    }
    static QString pastaGeral() { return instancia->pasta_.path(); }
    static AmbienteRegistro* instancia;

private:
    QTemporaryDir pasta_;
};
AmbienteRegistro* AmbienteRegistro::instancia =
    static_cast<AmbienteRegistro*>(::testing::AddGlobalTestEnvironment(new AmbienteRegistro));
} // namespace

AberturasInterceptadas::AberturasInterceptadas()
{
    QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "abrir");
}

AberturasInterceptadas::~AberturasInterceptadas() { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }

void AberturasInterceptadas::abrir(const QUrl& url) { arquivos << url.toLocalFile(); }

RespostaDialogoArquivo::RespostaDialogoArquivo(QString caminho) : caminho_(std::move(caminho))
{
    connect(&timer_, &QTimer::timeout, this, &RespostaDialogoArquivo::verificar);
    timer_.start(20);
}

// The dialog lists its folder in a thread of its own: while that is under way an accept may only change folder and
// leave the dialog open, so the answer is repeated until the dialog closes. A dialog that never takes it is
// rejected after a minute, far longer than any listing, so that a broken test ends instead of hanging.
void RespostaDialogoArquivo::verificar()
{
    auto* dialogo = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    if (!dialogo || !dialogo->isVisible())
        return;
    if (!atendida)
        desde_.start();
    atendida = true;
    if (desde_.hasExpired(60000)) {
        timer_.stop();
        static_cast<QDialog*>(dialogo)->reject();
        return;
    }
    // selectFile leaves the name field alone while that field has the focus, which an active dialog may give it.
    if (QWidget* foco = dialogo->focusWidget())
        foco->clearFocus();
    if (dialogo->fileMode() == QFileDialog::Directory)
        dialogo->setDirectory(caminho_);
    else
        dialogo->selectFile(caminho_);
    static_cast<QDialog*>(dialogo)->accept(); // QFileDialog keeps its own accept() protected
}

void TesteFerramentas::SetUp()
{
    ASSERT_TRUE(registro_.isValid());
    AmbienteRegistro::apontar(registro_.path());
    QString motivo;
    ASSERT_TRUE(base_.abrir(TipoBase::SQLite, motivo)) << motivo.toStdString();
    DefinirObservadorMensagens([this](TipoMensagem, const QString& m) {
        mensagens_ << m;
        return true;
    });
}

void TesteFerramentas::TearDown()
{
    DefinirObservadorMensagens({});
    AmbienteRegistro::apontar(AmbienteRegistro::pastaGeral());
}

QString TesteFerramentas::criarPrograma(const QString& nome)
{
    const QString caminho = base_.pasta() + nome;
    QFile f(caminho);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("#!/bin/sh\n");
    f.close();
    return caminho;
}

QStringList ControlesSemNome(QWidget* raiz)
{
    QStringList sem;
    for (QWidget* w : raiz->findChildren<QWidget*>()) {
        const bool interativo = qobject_cast<QAbstractButton*>(w) || qobject_cast<QLineEdit*>(w)
            || qobject_cast<QComboBox*>(w) || qobject_cast<QAbstractItemView*>(w) || qobject_cast<QAbstractSpinBox*>(w)
            || qobject_cast<QTabBar*>(w);
        if (!interativo || !w->isEnabled() || !w->isVisibleTo(raiz))
            continue;
        // The edit box of a spin box or combo is named through its owner.
        if (qobject_cast<QAbstractSpinBox*>(w->parentWidget()) || qobject_cast<QComboBox*>(w->parentWidget()))
            continue;
        QAccessibleInterface* i = QAccessible::queryAccessibleInterface(w);
        if (!i || i->text(QAccessible::Name).trimmed().isEmpty())
            sem << QStringLiteral("%1 \"%2\"").arg(w->metaObject()->className(), w->objectName());
    }
    return sem;
}
