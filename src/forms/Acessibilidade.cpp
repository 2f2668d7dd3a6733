#include "Acessibilidade.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QVariant>
#include <QWidget>

namespace {
const char* const PropriedadeDialogo = "medirixDialogo";

QAccessibleInterface* FabricaMedirix(const QString&, QObject* objeto)
{
    if (!objeto || !objeto->isWidgetType())
        return nullptr;
    auto* widget = static_cast<QWidget*>(objeto);
    if (objeto->property(PropriedadeDialogo).toBool())
        return new QAccessibleWidget(widget, QAccessible::Dialog);
    // The button a tool bar shows for the commands that do not fit has no text of its own; the toolkit's
    // interface made next reads the name given here.
    if (objeto->objectName() == QLatin1String("qt_toolbar_ext_button") && widget->accessibleName().isEmpty())
        widget->setAccessibleName(QStringLiteral("Mais comandos"));
    return nullptr;
}

/// Names the combos as they are first shown, when their window and its labels are complete (an interface made
/// while a window is built would cache a name not given yet; the names set here are read live).
class NomesDosCombos : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* objeto, QEvent* evento) override
    {
        if (evento->type() == QEvent::Show)
            if (auto* combo = qobject_cast<QComboBox*>(objeto))
                NomearCombo(combo);
        return false;
    }
};
} // namespace

void NomearCombo(QComboBox* combo)
{
    if (const QString nome = NomeDoRotulo(combo); combo->accessibleName().isEmpty() && !nome.isEmpty())
        combo->setAccessibleName(nome);
    if (QLineEdit* edicao = combo->lineEdit(); edicao && edicao->accessibleName().isEmpty())
        if (const QString nome = NomeDoCampo(combo); !nome.isEmpty())
            edicao->setAccessibleName(nome);
}

void MostrarSituacao(QLabel* rotulo, const QString& texto)
{
    rotulo->setText(texto);
    rotulo->setToolTip(texto);
    rotulo->setAccessibleDescription(texto);
}

QString NomeDoRotulo(const QWidget* controle)
{
    if (!controle || !controle->window())
        return QString();
    for (const QLabel* rotulo : controle->window()->findChildren<QLabel*>())
        if (rotulo->buddy() == controle) {
            QString texto = rotulo->text();
            texto.remove(QLatin1Char('&'));
            texto = texto.trimmed();
            if (texto.endsWith(QLatin1Char(':')))
                texto.chop(1);
            return texto.trimmed();
        }
    return QString();
}

QString NomeDoCampo(const QComboBox* combo)
{
    return combo->accessibleName().isEmpty() ? NomeDoRotulo(combo) : combo->accessibleName();
}

void NomearCamposDosCombos(QWidget* raiz)
{
    for (QComboBox* combo : raiz->findChildren<QComboBox*>())
        NomearCombo(combo);
}

void InstalarAcessibilidade()
{
    static const bool instalada = [] {
        QAccessible::installFactory(FabricaMedirix);
        if (QCoreApplication* app = QCoreApplication::instance())
            app->installEventFilter(new NomesDosCombos(app));
        return true;
    }();
    (void)instalada;
}

void ExporComoDialogo(QWidget* janela)
{
    InstalarAcessibilidade();
    janela->setProperty(PropriedadeDialogo, true);
    // An interface made before this call keeps its role; it is dropped so that the next query makes the dialog's.
    if (QAccessibleInterface* atual = QAccessible::queryAccessibleInterface(janela);
        atual && atual->role() != QAccessible::Dialog)
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(atual));
}
