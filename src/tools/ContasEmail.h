#pragma once
// The sending accounts of the document centre: the mail client's accounts
// (none on this platform) and up to five alternative accounts in the
// section "Emails" of the settings file; the checks made before a sending.

#include <QList>
#include <QString>
#include <array>
#include <optional>

inline const QString SecaoEmails = QStringLiteral("Emails");
inline const QString ChaveCarregar = QStringLiteral("Carregar");
inline const QString AssuntoPadrao = QStringLiteral("Medirix - Remessa de documentos");
inline const QString AutenticacaoNao = QStringLiteral("0 - Não");
inline const QString AutenticacaoSim = QStringLiteral("1 - Sim");
inline constexpr int NumeroContasAlternativas = 5;

/// One row of the page "E-mails alternativos".
struct ContaAlternativa {
    QString servidor;
    QString conta; ///< user name, also the sender address
    QString porta = QStringLiteral("25");
    QString autenticacao = AutenticacaoNao;

    /// All four values are non-blank.
    bool completa() const;
    /// The entry of "E-mail de origem": account;server;port;authentication text.
    QString entradaOrigem() const;
    /// The stored value: server;account;port;authentication text.
    QString valorIni() const;
};
using ContasAlternativas = std::array<ContaAlternativa, NumeroContasAlternativas>;

/// True when "Carregar" is "1": the alternative accounts are in use.
bool UsarContasAlternativas(const QString& arquivoIni);
/// Writes "Carregar" as "1" or "0"; false when the file cannot be written.
bool GravarUsarContasAlternativas(const QString& arquivoIni, bool usar);
/// Reads the rows from keys "1" to "5" (a missing key gives an empty row with the presets).
ContasAlternativas LerContasAlternativas(const QString& arquivoIni);
/// Erases the section, writes "Carregar" and the complete rows under consecutive keys from "1", in one write.
bool GravarContasAlternativas(const QString& arquivoIni, bool usar, const ContasAlternativas& contas);
/// A row of page "E-mails alternativos" that cannot be stored: the field to put the focus on and the message.
struct FalhaContaAlternativa {
    enum class Campo { Servidor, Conta, Porta };
    int linha = 0; ///< from 0
    Campo campo = Campo::Servidor;
    QString mensagem;
};
/// The checks before "Aplicar": no field holds the separator ";" of the stored value, and the port of a complete
/// row is a whole number from 1 to 65535. The first failure, in screen order.
std::optional<FalhaContaAlternativa> VerificarContasAlternativas(const ContasAlternativas& contas);
/// The entries of "E-mail de origem" for the alternative accounts (the complete ones, in key order).
QStringList EntradasOrigemAlternativas(const ContasAlternativas& contas);

/// The account a message is sent from.
struct ContaEnvio {
    QString servidor;
    QString porta;
    QString usuario;
    QString nomeRemetente;
    QString enderecoRemetente;
    QString autenticacao; ///< first character "1" = authentication required

    bool requerAutenticacao() const { return autenticacao.startsWith(QLatin1Char('1')); }
};

/// The account of an entry of "E-mail de origem" in alternative mode: its four fields; sender name and address
/// equal to the user name.
ContaEnvio ContaDeEntradaAlternativa(const QString& entrada);

/// One account of the mail client.
struct ContaCliente {
    bool padrao = false;
    QString endereco;
    QString chave;
};
/// Reads the text of `ContasEmail` ("S;address;key#N;address;key#...").
QList<ContaCliente> AnalisarContasCliente(const QString& texto);
/// Reads the text of `DadosContaEmail` (server;address;user;display name;port;secure flag) into an account sent
/// from `endereco`; nothing when the text is empty.
std::optional<ContaEnvio> AnalisarDadosContaCliente(const QString& texto, const QString& endereco);

/// A field the window puts the focus on after a failed check.
enum class CampoEnvio { Origem, Senha, Destinatario };
struct FalhaEnvio {
    QString mensagem;
    CampoEnvio campo;
};
/// The checks of the screen fields, in order: sender, password, recipient.
std::optional<FalhaEnvio> VerificarCampos(const QString& origem, const QString& senha, const QString& destinatario);
/// The checks of the account taken for the sending: user name, then server.
std::optional<FalhaEnvio> VerificarConta(const ContaEnvio& conta);
/// Fills the defaults of a sending: port "25", authentication "0".
void CompletarConta(ContaEnvio& conta);
