/*
 * Turns passwords into Argon2id digests, checks typed text against stored ones and draws random
 * passwords. GerarDigesto and CalcularDigesto both go through digesto, so equal text and salt give
 * equal hex. A failure travels up as an empty value, which SenhaConfere counts as no match.
 */
#include "Senha.h"

#include <QByteArray>
#include <sodium.h>

namespace {

// Cost of one digest: fixed here so every stored digest can be checked again.
constexpr unsigned long long Operacoes = crypto_pwhash_OPSLIMIT_INTERACTIVE;
constexpr size_t Memoria = crypto_pwhash_MEMLIMIT_INTERACTIVE;
constexpr size_t TamanhoDigesto = 32;

bool iniciar()
{
    // The static runs sodium_init on the first call only; it returns 1 when already initialised,
    // so just a negative result is a failure.
    static const bool ok = sodium_init() >= 0;
    return ok;
}

QByteArray digesto(const QString& senha, const QByteArray& sal)
{
    // QByteArray::fromHex skips invalid characters, so a malformed salt tends to arrive here with
    // the wrong length.
    if (!iniciar() || sal.size() != crypto_pwhash_SALTBYTES)
        return {};
    const QByteArray texto = senha.toUtf8();
    QByteArray saida(TamanhoDigesto, '\0');
    if (crypto_pwhash(reinterpret_cast<unsigned char*>(saida.data()), TamanhoDigesto, texto.constData(),
                      size_t(texto.size()), reinterpret_cast<const unsigned char*>(sal.constData()), Operacoes, Memoria,
                      crypto_pwhash_ALG_ARGON2ID13)
        != 0)
        return {};
    return saida;
}

} // namespace

DigestoSenha GerarDigesto(const QString& senha)
{
    iniciar();
    QByteArray sal(crypto_pwhash_SALTBYTES, '\0');
    randombytes_buf(sal.data(), size_t(sal.size()));
    return {QString::fromLatin1(digesto(senha, sal).toHex()), QString::fromLatin1(sal.toHex())};
}

QString CalcularDigesto(const QString& senha, const QString& chaveHex)
{
    const QByteArray sal = QByteArray::fromHex(chaveHex.toLatin1());
    const QByteArray d = digesto(senha, sal);
    return d.isEmpty() ? QString() : QString::fromLatin1(d.toHex());
}

bool SenhaConfere(const QString& digitada, const QString& senhaHex, const QString& chaveHex)
{
    const QByteArray calculado = QByteArray::fromHex(CalcularDigesto(digitada, chaveHex).toLatin1());
    const QByteArray guardado = QByteArray::fromHex(senhaHex.toLatin1());
    // Two empty arrays would compare equal, hence the first test; sodium_memcmp reads the same
    // count from both sides, hence the second.
    return !calculado.isEmpty() && calculado.size() == guardado.size()
        && sodium_memcmp(calculado.constData(), guardado.constData(), size_t(calculado.size())) == 0;
}

QString SenhaAleatoria(int tamanho)
{
    iniciar();
    static const char simbolos[] = "ABCDEFGHJKLMNPQRSTUVWXYZabcdefghijkmnopqrstuvwxyz23456789";
    QString r;
    // sizeof counts the closing NUL, so 1 is taken off to keep it from being drawn.
    for (int i = 0; i < tamanho; ++i)
        r += QLatin1Char(simbolos[randombytes_uniform(sizeof simbolos - 1)]);
    return r;
}
