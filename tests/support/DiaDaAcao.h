#pragma once
// "Today" as a test compares it: captured before the action, so that a test that runs across midnight does
// not fail on a date the product read a moment earlier.

#include <QDate>
#include <QString>

class DiaDaAcao {
public:
    /// Captures the date before the action.
    DiaDaAcao() : antes_(QDate::currentDate()) {}
    /// Whether `data` is today as read before the action or now.
    bool contem(const QDate& data) const { return data == antes_ || data == QDate::currentDate(); }
    /// The same for a date shown as text in `formato`.
    bool contemTexto(const QString& texto, const QString& formato = QStringLiteral("dd/MM/yyyy")) const
    {
        return contem(QDate::fromString(texto, formato));
    }
    /// Whether `texto` is today, as read before the action or now, written by `escrever` (a QDate to a QString).
    template <typename Escrever>
    bool escrito(const QString& texto, Escrever escrever) const
    {
        return texto == escrever(antes_) || texto == escrever(QDate::currentDate());
    }
    /// The date captured before the action.
    const QDate& antes() const { return antes_; }

private:
    QDate antes_;
};
