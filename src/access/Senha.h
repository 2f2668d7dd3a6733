#pragma once
// Password digests: Argon2id over the typed text with a random 16-byte salt.
// Only the digest and the salt are stored, both as lower-case hex text.

#include <QString>

struct DigestoSenha {
    QString senha; ///< hex of the 32-byte digest (64 characters)
    QString chave; ///< hex of the 16-byte salt (32 characters)
};

/// Digest of a password with a new random salt.
DigestoSenha GerarDigesto(const QString& senha);
/// Digest of a password with a given hex salt; empty when the salt is not valid hex of 16 bytes.
QString CalcularDigesto(const QString& senha, const QString& chaveHex);
/// True when the typed password matches the stored digest and salt (constant-time compare).
bool SenhaConfere(const QString& digitada, const QString& senhaHex, const QString& chaveHex);
/// A random password of `tamanho` letters and digits.
QString SenhaAleatoria(int tamanho);
