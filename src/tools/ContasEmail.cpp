/*
 * Converts sending accounts between the settings file, the text entries shown to the user and the
 * ContaEnvio used to send, and checks them on the way. Alternative accounts are read into fixed
 * rows, verified, and written back as one section. A complete row also becomes an origin entry,
 * which ContaDeEntradaAlternativa later splits into a ContaEnvio. The mail client's texts have
 * their own parsers and end in the same type. The formats separate fields by ";" but order them
 * differently, so each writer must stay in step with its reader.
 */
#include "ContasEmail.h"

#include "Ini.h"
#include "Utilitarios.h"

// A row left at its presets has a port and an authentication text but no server or account, so it
// is incomplete and is neither stored nor offered.
bool ContaAlternativa::completa() const
{
    return !servidor.trimmed().isEmpty() && !conta.trimmed().isEmpty() && !porta.trimmed().isEmpty()
        && !autenticacao.trimmed().isEmpty();
}

// The account comes first here, unlike in valorIni. ContaDeEntradaAlternativa reads the fields
// back in this order: "ana;smtp;25;0 - Não" has user "ana" and server "smtp".
QString ContaAlternativa::entradaOrigem() const
{
    return QStringList{conta.trimmed(), servidor.trimmed(), porta.trimmed(), autenticacao.trimmed()}.join(QLatin1Char(';'));
}

// LerContasAlternativas depends on this order, and so do the values already stored in settings
// files.
QString ContaAlternativa::valorIni() const
{
    return QStringList{servidor.trimmed(), conta.trimmed(), porta.trimmed(), autenticacao.trimmed()}.join(QLatin1Char(';'));
}

bool UsarContasAlternativas(const QString& arquivoIni)
{
    // Only the text "1" turns the accounts on; a value such as "true" leaves them off.
    return LerIni(arquivoIni, SecaoEmails, ChaveCarregar) == QLatin1String("1");
}

bool GravarUsarContasAlternativas(const QString& arquivoIni, bool usar)
{
    return GravarIni(arquivoIni, SecaoEmails, ChaveCarregar, usar ? QStringLiteral("1") : QStringLiteral("0"));
}

ContasAlternativas LerContasAlternativas(const QString& arquivoIni)
{
    DocumentoIni ini(arquivoIni);
    ini.carregar();
    ContasAlternativas contas;
    for (int i = 0; i < NumeroContasAlternativas; ++i) {
        const QString valor = ini.ler(SecaoEmails, QString::number(i + 1));
        // Skipping keeps the row's presets. A value that is present replaces all four fields.
        if (valor.isEmpty())
            continue;
        ContaAlternativa& c = contas[size_t(i)];
        c.servidor = CampoDelimitado(valor, 1, QLatin1Char(';')).trimmed();
        c.conta = CampoDelimitado(valor, 2, QLatin1Char(';')).trimmed();
        c.porta = CampoDelimitado(valor, 3, QLatin1Char(';')).trimmed();
        c.autenticacao = CampoDelimitado(valor, 4, QLatin1Char(';')).trimmed();
    }
    return contas;
}

bool GravarContasAlternativas(const QString& arquivoIni, bool usar, const ContasAlternativas& contas)
{
    DocumentoIni ini(arquivoIni);
    // Stopping here matters: saving a document that was not read would put this section in place
    // of the file's other contents.
    if (!ini.carregar())
        return false;
    // Removes keys left from a longer list. Going from three accounts to two would otherwise keep
    // the old key "3".
    ini.apagarSecao(SecaoEmails);
    ini.gravar(SecaoEmails, ChaveCarregar, usar ? QStringLiteral("1") : QStringLiteral("0"));
    int chave = 0;
    // The number advances only for complete rows, so keys have no gaps. With rows 1 and 3
    // complete, row 3 is stored under "2" and comes back as the second row.
    for (const ContaAlternativa& c : contas)
        if (c.completa())
            ini.gravar(SecaoEmails, QString::number(++chave), c.valorIni());
    return ini.salvar();
}

// Meant to run before GravarContasAlternativas, which stores what it gets without these checks.
// The separator is looked for in incomplete rows too, whereas the port is checked only in complete
// ones, the ones that are stored.
std::optional<FalhaContaAlternativa> VerificarContasAlternativas(const ContasAlternativas& contas)
{
    using Campo = FalhaContaAlternativa::Campo;
    for (int i = 0; i < int(contas.size()); ++i) {
        const ContaAlternativa& c = contas[size_t(i)];
        // Pairs each field with its screen label in the order in which failures are reported. The
        // pointers refer to the current row and last for this pass of the loop.
        const std::pair<Campo, std::pair<const QString*, const char*>> campos[] = {
            {Campo::Servidor, {&c.servidor, "Servidor (Host)"}},
            {Campo::Conta, {&c.conta, "Conta (E-mail)"}},
            {Campo::Porta, {&c.porta, "Porta"}},
        };
        for (const auto& [campo, par] : campos)
            if (par.first->contains(QLatin1Char(';')))
                return FalhaContaAlternativa{i, campo,
                                             QStringLiteral("O campo \"%1\" da conta %2 não pode conter \";\": o "
                                                            "caractere separa os dados da conta no arquivo de "
                                                            "configuração.")
                                                 .arg(QString::fromUtf8(par.second))
                                                 .arg(i + 1)};
        if (!c.completa())
            continue;
        const QString porta = c.porta.trimmed();
        // Five characters at most keep toInt from overflowing, and only the digits 0 to 9 are
        // accepted, so "+25" and "587a" become 0 and fail below. "65536" passes as a number but
        // fails the range.
        bool numero = !porta.isEmpty() && porta.size() <= 5;
        for (QChar ch : porta)
            numero = numero && ch >= QLatin1Char('0') && ch <= QLatin1Char('9');
        const int valor = numero ? porta.toInt() : 0;
        if (valor < 1 || valor > 65535)
            return FalhaContaAlternativa{i, Campo::Porta,
                                         QStringLiteral("A porta da conta %1 deve ser um número inteiro de 1 a 65535.")
                                             .arg(i + 1)};
    }
    return std::nullopt;
}

QStringList EntradasOrigemAlternativas(const ContasAlternativas& contas)
{
    QStringList entradas;
    for (const ContaAlternativa& c : contas)
        if (c.completa())
            entradas << c.entradaOrigem();
    return entradas;
}

// Reverses entradaOrigem. The entry has no display name, so the user name fills both sender
// fields.
ContaEnvio ContaDeEntradaAlternativa(const QString& entrada)
{
    ContaEnvio c;
    c.usuario = CampoDelimitado(entrada, 1, QLatin1Char(';')).trimmed();
    c.servidor = CampoDelimitado(entrada, 2, QLatin1Char(';')).trimmed();
    c.porta = CampoDelimitado(entrada, 3, QLatin1Char(';')).trimmed();
    c.autenticacao = CampoDelimitado(entrada, 4, QLatin1Char(';')).trimmed();
    c.nomeRemetente = c.usuario;
    c.enderecoRemetente = c.usuario;
    return c;
}

QList<ContaCliente> AnalisarContasCliente(const QString& texto)
{
    QList<ContaCliente> contas;
    // Records end in "#", and skipping empty parts ignores the piece after the last one. In
    // "S;ana;k1#N;rui;k2#" the first account is the default; a record without an address is
    // dropped.
    for (const QString& registro : texto.split(QLatin1Char('#'), Qt::SkipEmptyParts)) {
        ContaCliente c;
        // Compared without trimming or changing case, so "s" or " S" does not mark the default
        // account.
        c.padrao = CampoDelimitado(registro, 1, QLatin1Char(';')) == QLatin1String("S");
        c.endereco = CampoDelimitado(registro, 2, QLatin1Char(';')).trimmed();
        c.chave = CampoDelimitado(registro, 3, QLatin1Char(';')).trimmed();
        if (!c.endereco.isEmpty())
            contas << c;
    }
    return contas;
}

std::optional<ContaEnvio> AnalisarDadosContaCliente(const QString& texto, const QString& endereco)
{
    if (texto.trimmed().isEmpty())
        return std::nullopt;
    ContaEnvio c;
    // Field 2, the address, is passed over because the caller supplies it in `endereco`. The user
    // comes from field 3, so the positions differ from those of an alternative entry.
    c.servidor = CampoDelimitado(texto, 1, QLatin1Char(';')).trimmed();
    c.usuario = CampoDelimitado(texto, 3, QLatin1Char(';')).trimmed();
    c.nomeRemetente = CampoDelimitado(texto, 4, QLatin1Char(';')).trimmed();
    c.porta = CampoDelimitado(texto, 5, QLatin1Char(';')).trimmed();
    c.autenticacao = CampoDelimitado(texto, 6, QLatin1Char(';')).trimmed();
    c.enderecoRemetente = endereco;
    return c;
}

std::optional<FalhaEnvio> VerificarCampos(const QString& origem, const QString& senha, const QString& destinatario)
{
    if (origem.trimmed().isEmpty())
        return FalhaEnvio{QStringLiteral("E-mail de origem não indicado!"), CampoEnvio::Origem};
    // The password is not trimmed, unlike the other two fields: one made of spaces counts as
    // given.
    if (senha.isEmpty())
        return FalhaEnvio{QStringLiteral("Digite a senha!"), CampoEnvio::Senha};
    if (destinatario.trimmed().isEmpty())
        return FalhaEnvio{QStringLiteral("E-mail do destinatário não indicado!"), CampoEnvio::Destinatario};
    return std::nullopt;
}

// A missing port or authentication is not a failure here, as CompletarConta has a default for
// both. Both failures point to the origin field, where the account is chosen.
std::optional<FalhaEnvio> VerificarConta(const ContaEnvio& conta)
{
    if (conta.usuario.trimmed().isEmpty())
        return FalhaEnvio{QStringLiteral("User Name não identificado!"), CampoEnvio::Origem};
    if (conta.servidor.trimmed().isEmpty())
        return FalhaEnvio{QStringLiteral("Server não identificado!"), CampoEnvio::Origem};
    return std::nullopt;
}

// Changes the account in place and touches only blank values. The "0" does not begin with "1", so
// requerAutenticacao answers false for it.
void CompletarConta(ContaEnvio& conta)
{
    if (conta.porta.trimmed().isEmpty())
        conta.porta = QStringLiteral("25");
    if (conta.autenticacao.trimmed().isEmpty())
        conta.autenticacao = QStringLiteral("0");
}
