#pragma once
// The hidden-column list of a list window: one entry per hidden column,
// "title:index:width", kept in the profile file window + "ComboBox" + ".txt".

#include <QString>
#include <QStringList>

/// One entry of the list.
struct ColunaOculta {
    QString titulo;
    int indice = -1;
    int largura = 50; ///< 50 when the entry holds none

    /// "title:index:width".
    QString texto() const;
    /// Reads an entry; the title is everything before the last two ":" pieces.
    static ColunaOculta Ler(const QString& entrada);
};

class ColunasOcultas {
public:
    /// Name of the list control, part of the file name.
    static inline const QString NomeControle = QStringLiteral("ComboBox");

    /// Reads the window's list; a missing or unreadable file leaves it empty.
    void carregar(const QString& pastaPerfis, const QString& janela);
    /// Writes the window's list; false when the file cannot be written.
    bool gravar(const QString& pastaPerfis, const QString& janela) const;

    /// Adds an entry; an entry with the same title is replaced.
    void acrescentar(const ColunaOculta& c);
    /// Removes the entry of that title; false when there is none.
    bool remover(const QString& titulo);
    void limpar() { entradas_.clear(); }
    bool contem(const QString& titulo) const;
    /// The entry of that title (indice -1 when absent).
    ColunaOculta entrada(const QString& titulo) const;
    const QStringList& entradas() const { return entradas_; }

private:
    QStringList entradas_;
};
