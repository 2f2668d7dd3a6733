#pragma once
// Database errors as the program reports them: duplicate key 9729,
// referential integrity 9734, text too wide, anything else by native code.

#include <QSqlError>
#include <QString>
#include <stdexcept>

enum : int {
    ErroChaveDuplicada = 9729,
    ErroIntegridadeReferencial = 9734,
    ErroLarguraCampo = -2, ///< a text longer than its column allows
    ErroOutro = -1,
    ErroRegistroAlterado = -3, ///< the row changed or vanished since it was read
    ErroRegistroEmUso = -4,    ///< another session holds the row (or the file) longer than the wait allows
    ErroConexaoPerdida = -5,   ///< the server ended the session; the statement did not run
};

/// A failed statement, already classified. `what()` holds the message for the user.
class ErroBanco : public std::runtime_error {
public:
    ErroBanco(int codigo, QString codigoNativo, QString mensagem, QString detalhe);
    int codigo() const { return codigo_; }
    const QString& codigoNativo() const { return nativo_; }
    /// Message for the user, in Portuguese.
    QString mensagem() const { return QString::fromUtf8(what()); }
    /// The store's own text, for diagnostics.
    const QString& detalhe() const { return detalhe_; }
    /// The message followed by the store's own text when it adds anything (e.g. "Ocorreu o erro 42501" and the
    /// server's "permission denied for schema public").
    QString mensagemComCausa() const;

private:
    int codigo_;
    QString nativo_;
    QString detalhe_;
};

/// The refusal of a write whose row another user changed or deleted since it was read.
extern const QString MensagemRegistroAlterado;
/// The error of such a refusal (`ErroRegistroAlterado`).
ErroBanco ErroRegistroAlteradoPorOutro();

/// Classifies a store error and builds the user's message.
ErroBanco TraduzirErro(const QSqlError& erro);
/// "Registro duplicado!", "Integridade referencial violada!", the row-in-use message or "Ocorreu o erro " + code.
QString MensagemErroBanco(int codigo, const QString& codigoNativo);
