#pragma once
// The settings file as the "Arquivo de Configuração" editor sees it: its sections, each section's "key=value"
// lines, and the change of the value of a key that exists. The installation secret ("CurrentVersion"/
// "SupervisorPassword") is listed with a mask and is never changed here.

#include "Ini.h"

#include <QString>
#include <QStringList>
#include <utility>

/// What a protected key shows instead of its value.
inline constexpr const char* ValorMascarado = "********";

/// Outcome of a change of a value.
enum class GravacaoConfiguracao {
    Gravada,     ///< written and saved
    Ignorada,    ///< blank section or key: nothing to do
    Inexistente, ///< the section or key is not in the file (new ones are not made here)
    Protegida,   ///< the key holds a secret of the installation
    Falha,       ///< the file could not be read or written
};

class ArquivoConfiguracao {
public:
    explicit ArquivoConfiguracao(QString arquivo);

    const QString& arquivo() const { return arquivo_; }
    /// Reads the file; false when it is missing or cannot be read.
    bool carregar();
    QStringList secoes() const;
    /// The section's lines "key=value" in file order; a protected key shows ValorMascarado.
    QStringList linhas(const QString& secao) const;
    /// Writes the value of an existing key and reads the file again.
    GravacaoConfiguracao gravar(const QString& secao, const QString& chave, const QString& valor);

    /// Key and value of a line, split at its first "=" and each trimmed (a line without "=" is all key).
    static std::pair<QString, QString> DividirLinha(const QString& linha);
    /// True for the keys whose value the editor never shows nor changes.
    static bool ChaveProtegida(const QString& secao, const QString& chave);

private:
    QString arquivo_;
    DocumentoIni ini_;
};
