/*
 * Builds one window for two uses, with the same labels and colours and sobre_ choosing the
 * behaviour. As the about window it is an application-modal dialog that closes itself; as the
 * splash it ignores clicks and Esc and waits for its owner to hide or close it.
 */
#include "JanelaAbertura.h"

#include "Acessibilidade.h"
#include "Global.h"
#include "Inicio.h"

#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>

JanelaAbertura::JanelaAbertura(bool sobre, QWidget* pai)
    : QWidget(pai, sobre ? Qt::Dialog : Qt::SplashScreen | Qt::FramelessWindowHint), sobre_(sobre)
{
    setObjectName(QStringLiteral("fAbertura"));
    setWindowTitle(sobre ? QStringLiteral("Sobre o Medirix") : QStringLiteral("Medirix"));
    if (sobre)
        ExporComoDialogo(this);
    setAutoFillBackground(true);
    QPalette p = palette();
    // The splash is built before the settings are loaded, so the colour may still be invalid and
    // the fixed blue stands in.
    p.setColor(QPalette::Window, uGlobal.CorFundoPrincipal.isValid() ? uGlobal.CorFundoPrincipal : QColor(46, 89, 122));
    p.setColor(QPalette::WindowText, Qt::white);
    setPalette(p);

    auto* titulo = new QLabel(uGlobal.NomeProduto.isEmpty() ? QStringLiteral("Medirix") : uGlobal.NomeProduto);
    QFont f = titulo->font();
    f.setPointSize(28);
    f.setBold(true);
    titulo->setFont(f);
    auto* versao = new QLabel(TextoVersao());
    versao->setObjectName(QStringLiteral("lblVersao"));
    auto* direitos = new QLabel(uGlobal.TextoDireitos);
    auto* comentarios = new QLabel(uGlobal.Comentarios);
    comentarios->setWordWrap(true);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(32, 28, 32, 28);
    layout->addWidget(titulo);
    layout->addSpacing(12);
    layout->addWidget(versao);
    layout->addWidget(direitos);
    layout->addWidget(comentarios);
    setFixedSize(520, 240);
    if (sobre)
        setWindowModality(Qt::ApplicationModal);
}

void JanelaAbertura::mousePressEvent(QMouseEvent* e)
{
    // close() does not destroy the object on the spot, so calling the base handler afterwards is
    // still valid.
    if (sobre_)
        close();
    QWidget::mousePressEvent(e);
}

void JanelaAbertura::keyPressEvent(QKeyEvent* e)
{
    if (sobre_ && e->key() == Qt::Key_Escape)
        close();
    QWidget::keyPressEvent(e);
}
