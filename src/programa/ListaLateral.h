#pragma once
// The lists of the side bar: entries the rules grey out are announced as unavailable to assistive technology
// (the toolkit's list items report no disabled state).

#include <QListWidget>

class ListaLateral : public QListWidget {
    Q_OBJECT
public:
    explicit ListaLateral(QWidget* pai = nullptr);
    /// Enables or greys the entry, telling assistive technology when the state changes.
    void DefinirHabilitado(QListWidgetItem* item, bool habilitado);
};
