#pragma once
// A counting operation refused by a rule (project situation, category,
// required field). `what()` holds the message for the user, in Portuguese.

#include <QString>
#include <stdexcept>

class ErroContagem : public std::runtime_error {
public:
    explicit ErroContagem(const QString& mensagem) : std::runtime_error(mensagem.toStdString()) {}
    /// The message for the user.
    QString mensagem() const { return QString::fromUtf8(what()); }
};
