#include "Acessibilidade.h"

#include <QAccessible>
#include <QAccessibleWidget>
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
} // namespace

void InstalarAcessibilidade()
{
    static const bool instalada = [] {
        QAccessible::installFactory(FabricaMedirix);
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
