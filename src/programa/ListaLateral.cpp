#include "ListaLateral.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPointer>
#include <QWindow>

namespace {
class ItemLateralAcessivel : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    ItemLateralAcessivel(ListaLateral* lista, int linha) : lista_(lista), linha_(linha) {}

    bool isValid() const override { return lista_ && item(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return lista_ ? lista_->window()->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(lista_.data()); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* focusChild() const override { return nullptr; }
    QAccessible::Role role() const override { return QAccessible::ListItem; }
    void setText(QAccessible::Text, const QString&) override {}

    QString text(QAccessible::Text t) const override
    {
        const QListWidgetItem* i = item();
        if (!i)
            return QString();
        if (t == QAccessible::Name)
            return i->text();
        if (t == QAccessible::Description)
            return i->toolTip();
        return QString();
    }

    QRect rect() const override
    {
        const QListWidgetItem* i = item();
        if (!i)
            return QRect();
        QRect r = lista_->visualItemRect(i);
        r.moveTopLeft(lista_->viewport()->mapToGlobal(r.topLeft()));
        return r;
    }

    QAccessible::State state() const override
    {
        QAccessible::State s;
        const QListWidgetItem* i = item();
        if (!i)
            return s;
        const Qt::ItemFlags f = i->flags();
        s.disabled = !(f & Qt::ItemIsEnabled);
        if (!s.disabled && (f & Qt::ItemIsSelectable)) {
            s.selectable = true;
            s.focusable = true;
        }
        s.selected = i->isSelected();
        s.focused = lista_->hasFocus() && lista_->currentItem() == i;
        s.invisible = i->isHidden() || !lista_->isVisible()
            || !lista_->viewport()->rect().intersects(lista_->visualItemRect(i));
        return s;
    }

    void* interface_cast(QAccessible::InterfaceType t) override
    {
        return t == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
    }

    QStringList actionNames() const override
    {
        const QListWidgetItem* i = item();
        return i && (i->flags() & Qt::ItemIsEnabled) ? QStringList{pressAction()} : QStringList();
    }
    void doAction(const QString& nome) override
    {
        if (nome == pressAction() && actionNames().contains(nome))
            emit lista_->itemClicked(lista_->item(linha_));
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    QListWidgetItem* item() const { return lista_ ? lista_->item(linha_) : nullptr; }
    QPointer<ListaLateral> lista_;
    int linha_;
};

class ListaLateralAcessivel : public QAccessibleWidget {
public:
    explicit ListaLateralAcessivel(ListaLateral* lista) : QAccessibleWidget(lista, QAccessible::List) {}
    ~ListaLateralAcessivel() override
    {
        for (QAccessible::Id id : std::as_const(itens_))
            QAccessible::deleteAccessibleInterface(id);
    }

    int childCount() const override { return lista()->count(); }
    QAccessibleInterface* child(int indice) const override
    {
        if (indice < 0 || indice >= lista()->count())
            return nullptr;
        if (const QAccessible::Id id = itens_.value(indice))
            return QAccessible::accessibleInterface(id);
        auto* item = new ItemLateralAcessivel(lista(), indice);
        itens_.insert(indice, QAccessible::registerAccessibleInterface(item));
        return item;
    }
    int indexOfChild(const QAccessibleInterface* filho) const override
    {
        for (auto it = itens_.cbegin(); it != itens_.cend(); ++it)
            if (QAccessible::accessibleInterface(it.value()) == filho)
                return it.key();
        return -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override
    {
        const QPoint p = lista()->viewport()->mapFromGlobal(QPoint(x, y));
        QListWidgetItem* item = lista()->itemAt(p);
        return item ? child(lista()->row(item)) : nullptr;
    }
    QAccessibleInterface* focusChild() const override
    {
        return lista()->currentItem() ? child(lista()->currentRow()) : nullptr;
    }

private:
    ListaLateral* lista() const { return static_cast<ListaLateral*>(widget()); }
    mutable QHash<int, QAccessible::Id> itens_;
};

QAccessibleInterface* FabricaListaLateral(const QString&, QObject* objeto)
{
    if (auto* lista = qobject_cast<ListaLateral*>(objeto))
        return new ListaLateralAcessivel(lista);
    return nullptr;
}
} // namespace

ListaLateral::ListaLateral(QWidget* pai) : QListWidget(pai)
{
    static const bool instalada = [] {
        QAccessible::installFactory(FabricaListaLateral);
        return true;
    }();
    (void)instalada;
}

void ListaLateral::DefinirHabilitado(QListWidgetItem* item, bool habilitado)
{
    if (bool(item->flags() & Qt::ItemIsEnabled) == habilitado)
        return;
    item->setFlags(habilitado ? item->flags() | Qt::ItemIsEnabled : item->flags() & ~Qt::ItemIsEnabled);
    if (QAccessible::isActive())
        if (QAccessibleInterface* ai = QAccessible::queryAccessibleInterface(this))
            if (QAccessibleInterface* filho = ai->child(row(item))) {
                QAccessible::State mudou;
                mudou.disabled = true;
                QAccessibleStateChangeEvent evento(filho, mudou);
                QAccessible::updateAccessibility(&evento);
            }
}
