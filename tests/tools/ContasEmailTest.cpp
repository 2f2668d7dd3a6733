// The sending accounts: the alternative accounts in the settings file, the mail client's accounts and the checks
// made before a sending.

#include "ContasEmail.h"
#include "Ini.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Tests the functions that store, read and check sending accounts, using literal values and a
// temporary settings file. The fixture gives a test its own directory, so the tests that write
// settings start with no file and share nothing. One group writes account rows and reads them back
// as rows and as origin entries; another checks which separators and ports are refused. The rest
// parse account text into sending data and check the order in which missing fields are reported.
// Loops over case tables stop at a failed ASSERT, because the lines after it dereference the
// optional result.
class ContasAlternativasTeste : public ::testing::Test {
protected:
    // Only builds the path. The file does not exist until a test first writes to it, which the
    // "missing" check relies on.
    QString ini() const { return QDir(dir_.path()).filePath(QStringLiteral("Medirix.ini")); }
    // GoogleTest builds a new fixture for each test, so the directory is new each time and is
    // deleted with its contents afterwards.
    QTemporaryDir dir_;
};

ContaAlternativa Conta(const QString& servidor, const QString& conta, const QString& porta, const QString& aut)
{
    ContaAlternativa c;
    c.servidor = servidor;
    c.conta = conta;
    c.porta = porta;
    c.autenticacao = aut;
    return c;
}

TEST_F(ContasAlternativasTeste, SoAsCompletasSaoGravadasEmChavesSeguidas)
{
    // A leftover row under a key that the new save will not reuse. If saving only overwrote keys 1
    // and 2, this one would survive and show up in the key list below.
    GravarIni(ini(), SecaoEmails, QStringLiteral("4"), QStringLiteral("velho;resto@x.br;25;0 - Não"));
    GravarIni(ini(), QStringLiteral("Preferences"), QStringLiteral("LeftTop"), QStringLiteral("S"));
    ContasAlternativas contas;
    contas[0] = Conta(QStringLiteral("smtp.um.br"), QStringLiteral("um@um.br"), QStringLiteral("587"), AutenticacaoSim);
    // Incomplete for lack of an account. Rows 0 and 2 are the only complete ones here, so row 2
    // must move up to key 2 with no gap.
    contas[1] = Conta(QStringLiteral("smtp.dois.br"), QString(), QStringLiteral("25"), AutenticacaoNao);
    contas[2] = Conta(QStringLiteral("smtp.tres.br"), QStringLiteral("tres@tres.br"), QStringLiteral("25"), AutenticacaoNao);
    contas[3] = Conta(QString(), QString(), QStringLiteral("25"), AutenticacaoNao);
    // A port holding just a space counts as missing, so this row is dropped although server and
    // account are filled in.
    contas[4] = Conta(QStringLiteral("smtp.cinco.br"), QStringLiteral("cinco@cinco.br"), QStringLiteral(" "), AutenticacaoNao);
    ASSERT_TRUE(GravarContasAlternativas(ini(), true, contas));

    DocumentoIni doc(ini());
    ASSERT_TRUE(doc.carregar());
    // Compares the whole list, so it proves the order, the absence of the old key 4 and that no
    // dropped row left an empty key.
    EXPECT_EQ(doc.chaves(SecaoEmails), (QStringList{QStringLiteral("Carregar"), QStringLiteral("1"), QStringLiteral("2")}));
    EXPECT_EQ(doc.ler(SecaoEmails, QStringLiteral("1")), QStringLiteral("smtp.um.br;um@um.br;587;1 - Sim"));
    EXPECT_EQ(doc.ler(SecaoEmails, QStringLiteral("2")), QStringLiteral("smtp.tres.br;tres@tres.br;25;0 - Não"));
    EXPECT_EQ(doc.ler(SecaoEmails, QStringLiteral("Carregar")), QStringLiteral("1"));
    EXPECT_EQ(doc.ler(QStringLiteral("Preferences"), QStringLiteral("LeftTop")), QStringLiteral("S")) << "other sections stay";
    // The true passed to the save above was stored as Carregar=1 along with the rows.
    EXPECT_TRUE(UsarContasAlternativas(ini()));

    // Read back: the two accounts in rows 1 and 2, the rest empty with the presets.
    const ContasAlternativas lidas = LerContasAlternativas(ini());
    EXPECT_EQ(lidas[0].servidor, QStringLiteral("smtp.um.br"));
    EXPECT_EQ(lidas[1].conta, QStringLiteral("tres@tres.br"));
    EXPECT_TRUE(lidas[2].servidor.isEmpty());
    EXPECT_EQ(lidas[2].porta, QStringLiteral("25"));
    EXPECT_EQ(lidas[2].autenticacao, AutenticacaoNao);
    // Origin entries put the account before the server, while the stored value has the server
    // first. Empty rows give no entry, so five rows yield two.
    EXPECT_EQ(EntradasOrigemAlternativas(lidas),
              (QStringList{QStringLiteral("um@um.br;smtp.um.br;587;1 - Sim"), QStringLiteral("tres@tres.br;smtp.tres.br;25;0 - Não")}));
}

TEST_F(ContasAlternativasTeste, CarregarSoValeComUm)
{
    EXPECT_FALSE(UsarContasAlternativas(ini())) << "missing";
    // The first element fixes the pair type for the whole list; the others convert to it.
    for (const auto& [valor, usar] : {std::pair{"1", true}, {"0", false}, {"S", false}, {"", false}}) {
        GravarIni(ini(), SecaoEmails, ChaveCarregar, QString::fromLatin1(valor));
        // "S" counts as off here, unlike a yes/no reading of the setting: only "1" turns the
        // accounts on.
        EXPECT_EQ(UsarContasAlternativas(ini()), usar) << valor;
    }
    ASSERT_TRUE(GravarUsarContasAlternativas(ini(), true));
    EXPECT_EQ(LerIni(ini(), SecaoEmails, ChaveCarregar), QStringLiteral("1"));
    // Turning the option off writes "0" and does not remove the key.
    ASSERT_TRUE(GravarUsarContasAlternativas(ini(), false));
    EXPECT_EQ(LerIni(ini(), SecaoEmails, ChaveCarregar), QStringLiteral("0"));
}

// The separator of the stored value in a field would split the account on the next reading ("b;c@x.br" came back
// as account "b", port "c@x.br"); a port outside 1-65535 never reaches a server.
TEST(ContasAlternativas, SeparadorEPortaRecusados)
{
    using Campo = FalhaContaAlternativa::Campo;
    struct Caso {
        ContaAlternativa conta;
        // Empty when the row must pass; otherwise the field the failure has to point to.
        std::optional<Campo> campo;
        const char* trecho;
    };
    const QString s = QStringLiteral("smtp.x.br"), c = QStringLiteral("eu@x.br");
    // The separator is refused even in an incomplete row ("a;b" with no account), but the port is
    // checked only in a complete one ("99999" with no account passes). Spaces around a port are
    // tolerated, while "0000025" is refused although its value is 25.
    const Caso casos[] = {
        {Conta(s, c, "25", AutenticacaoNao), std::nullopt, ""},
        {Conta(s, c, " 587 ", AutenticacaoSim), std::nullopt, ""},
        {Conta(s, c, "1", AutenticacaoNao), std::nullopt, ""},
        {Conta(s, c, "65535", AutenticacaoNao), std::nullopt, ""},
        {Conta(s, "b;c@x.br", "25", AutenticacaoNao), Campo::Conta, "\"Conta (E-mail)\" da conta 2"},
        {Conta("smtp;x", c, "25", AutenticacaoNao), Campo::Servidor, "\"Servidor (Host)\" da conta 2"},
        {Conta(s, c, "25;1", AutenticacaoNao), Campo::Porta, "\"Porta\" da conta 2"},
        {Conta("a;b", QString(), "25", AutenticacaoNao), Campo::Servidor, "não pode conter \";\""},
        {Conta(s, c, "0", AutenticacaoNao), Campo::Porta, "de 1 a 65535"},
        {Conta(s, c, "65536", AutenticacaoNao), Campo::Porta, "de 1 a 65535"},
        {Conta(s, c, "-25", AutenticacaoNao), Campo::Porta, "de 1 a 65535"},
        {Conta(s, c, "2,5", AutenticacaoNao), Campo::Porta, "de 1 a 65535"},
        {Conta(s, c, "vinte", AutenticacaoNao), Campo::Porta, "de 1 a 65535"},
        {Conta(s, c, "0000025", AutenticacaoNao), Campo::Porta, "de 1 a 65535"},
        {Conta(s, QString(), "99999", AutenticacaoNao), std::nullopt, ""}, // incomplete: not stored, not checked
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE((k.conta.servidor + " | " + k.conta.conta + " | " + k.conta.porta).toStdString());
        ContasAlternativas contas;
        // A valid first row, so the failure has to be located in the second and not just at the
        // start.
        contas[0] = Conta(s, c, "25", AutenticacaoNao);
        contas[1] = k.conta;
        const auto falha = VerificarContasAlternativas(contas);
        ASSERT_EQ(falha.has_value(), k.campo.has_value()) << (falha ? falha->mensagem.toStdString() : "");
        if (!falha)
            continue;
        // The index counts from 0 while the message counts from 1: linha 1 is "conta 2" in the
        // text.
        EXPECT_EQ(falha->linha, 1);
        EXPECT_EQ(falha->campo, *k.campo);
        EXPECT_TRUE(falha->mensagem.contains(QString::fromUtf8(k.trecho))) << falha->mensagem.toStdString();
    }
}

TEST(ContaEnvio, EntradaAlternativaDaOsQuatroCampos)
{
    // Field order is account, server, port, authentication, as in the origin entries.
    const ContaEnvio c = ContaDeEntradaAlternativa(QStringLiteral("eu@medirix.br;smtp.medirix.br;587;1 - Sim"));
    EXPECT_EQ(c.usuario, QStringLiteral("eu@medirix.br"));
    EXPECT_EQ(c.servidor, QStringLiteral("smtp.medirix.br"));
    EXPECT_EQ(c.porta, QStringLiteral("587"));
    // The entry has no separate sender name, so the account serves as login, name and address.
    EXPECT_EQ(c.nomeRemetente, c.usuario);
    EXPECT_EQ(c.enderecoRemetente, c.usuario);
    EXPECT_TRUE(c.requerAutenticacao());
    EXPECT_FALSE(ContaDeEntradaAlternativa(QStringLiteral("eu@medirix.br;smtp;25;0 - Não")).requerAutenticacao());

    // With only two fields, port and authentication are left for CompletarConta, which fills in 25
    // and a bare "0" without the " - Não" text.
    ContaEnvio semPorta = ContaDeEntradaAlternativa(QStringLiteral("eu@medirix.br;smtp.medirix.br"));
    CompletarConta(semPorta);
    EXPECT_EQ(semPorta.porta, QStringLiteral("25"));
    EXPECT_EQ(semPorta.autenticacao, QStringLiteral("0"));
}

TEST(ContaEnvio, ContasDoClienteDeEmail)
{
    // The shape of the mail client's store, read where one exists.
    const QList<ContaCliente> contas
        = AnalisarContasCliente(QStringLiteral("N;um@a.br;00000002#S;dois@b.br;00000001#N;;00000003#"));
    // Records end in "#" and hold default flag, address and key. The third has no address and is
    // skipped, so three records give two accounts in their original order.
    ASSERT_EQ(contas.size(), 2);
    EXPECT_FALSE(contas[0].padrao);
    EXPECT_TRUE(contas[1].padrao);
    EXPECT_EQ(contas[1].endereco, QStringLiteral("dois@b.br"));
    EXPECT_EQ(contas[1].chave, QStringLiteral("00000001"));

    const auto dados = AnalisarDadosContaCliente(QStringLiteral("smtp.b.br;dois@b.br;dois;Dois Silva;465;1"),
                                                 QStringLiteral("dois@b.br"));
    ASSERT_TRUE(dados);
    EXPECT_EQ(dados->servidor, QStringLiteral("smtp.b.br"));
    EXPECT_EQ(dados->usuario, QStringLiteral("dois"));
    EXPECT_EQ(dados->nomeRemetente, QStringLiteral("Dois Silva"));
    EXPECT_EQ(dados->porta, QStringLiteral("465"));
    // A bare "1" requires authentication just as "1 - Sim" does.
    EXPECT_TRUE(dados->requerAutenticacao());
    EXPECT_FALSE(AnalisarDadosContaCliente(QString(), QStringLiteral("x@y.br")));
}

TEST(VerificacoesEnvio, MensagensNaOrdem)
{
    const struct {
        const char *origem, *senha, *destinatario;
        const char* mensagem; // nullptr: passes
        // Not compared in the passing row, where the value is only a filler.
        CampoEnvio campo;
    } casos[] = {
        {"", "", "", "E-mail de origem não indicado!", CampoEnvio::Origem},
        {"  ", "x", "d@x.br", "E-mail de origem não indicado!", CampoEnvio::Origem},
        {"eu@x.br", "", "", "Digite a senha!", CampoEnvio::Senha},
        {"eu@x.br", "x", " ", "E-mail do destinatário não indicado!", CampoEnvio::Destinatario},
        {"eu@x.br", " ", "d@x.br", nullptr, CampoEnvio::Origem},
    };
    // Origin is checked first, then password, then recipient. A blank origin or recipient counts
    // as missing, but a password of one space is accepted.
    for (const auto& c : casos) {
        const auto f = VerificarCampos(QString::fromUtf8(c.origem), QString::fromUtf8(c.senha),
                                       QString::fromUtf8(c.destinatario));
        if (!c.mensagem) {
            EXPECT_FALSE(f) << c.origem;
            continue;
        }
        ASSERT_TRUE(f) << c.mensagem;
        EXPECT_EQ(f->mensagem, QString::fromUtf8(c.mensagem));
        EXPECT_EQ(f->campo, c.campo);
    }

    // Filled one field at a time: with both missing the user is reported before the server.
    ContaEnvio conta;
    EXPECT_EQ(VerificarConta(conta)->mensagem, QStringLiteral("User Name não identificado!"));
    conta.usuario = QStringLiteral("eu@x.br");
    EXPECT_EQ(VerificarConta(conta)->mensagem, QStringLiteral("Server não identificado!"));
    // A missing server also points to the origin field.
    EXPECT_EQ(VerificarConta(conta)->campo, CampoEnvio::Origem);
    conta.servidor = QStringLiteral("smtp.x.br");
    // User and server are enough to pass; the test sets no port.
    EXPECT_FALSE(VerificarConta(conta));
}

} // namespace
