/*
 * Holds one row of USUARIO in memory: DefinirCodigo names the row, Ler fills the fields, and
 * Atualizar writes them back. Where AcessoPorFuncoes holds for the base, Ler leaves digest and
 * salt out, SenhaConfere asks the store, and Atualizar writes the connection mark alone. Elsewhere
 * the password is compared here with the loaded digest, and a new one is turned into a digest
 * inside Atualizar.
 */
#include "Usuario.h"

#include "EstruturaBase.h"
#include "ModuloDados.h"
#include "Senha.h"
#include "UsuariosServidor.h"

#include <QDateTime>

// A default QString would differ from SemCodigo and make Carregado true, so construction goes
// through Limpar.
TUsuario::TUsuario() { Limpar(); }

TUsuario::TUsuario(TfdmApf& dm) : TUsuario() { DefinirBase(dm); }

void TUsuario::Limpar()
{
    codigo_ = SemCodigo;
    nome_.clear();
    acesso_.clear();
    senha_.clear();
    chave_.clear();
    status_.clear();
    conexao_.clear();
    novaSenha_.clear();
    temNovaSenha_ = false;
}

void TUsuario::DefinirCodigo(const QString& codigo) { codigo_ = codigo.trimmed(); }

bool TUsuario::Ler()
{
    bool numero = false;
    const int codigo = codigo_.toInt(&numero);
    // A role that reaches the user table only through the store's functions never reads the digest nor the salt.
    const QString colunasSenha = numero && AcessoPorFuncoes(base()) ? QStringLiteral("NULL, NULL") : QStringLiteral("SENHA, CHAVE");
    // The NULL, NULL variant keeps the column count, so positions 0 to 6 below hold in both cases.
    // A code that is not a number stops before any query runs.
    if (!numero || !abrir(QStringLiteral("SELECT CO_USUARIO, NO_USUARIO, ACESSO, %1, STATUS, CONEXAO FROM USUARIO "
                                         "WHERE CO_USUARIO = ?").arg(colunasSenha),
                          {codigo})) {
        Limpar();
        return false;
    }
    const QSqlQuery& q = consulta();
    const auto texto = [&q](int i) { return q.value(i).isNull() ? QString() : q.value(i).toString(); };
    // The code is rebuilt from the integer, so a typed "007" becomes "7" and later text
    // comparisons see one form.
    codigo_ = QString::number(q.value(0).toInt());
    nome_ = texto(1);
    acesso_ = texto(2);
    senha_ = texto(3);
    chave_ = texto(4);
    status_ = texto(5);
    conexao_ = texto(6);
    novaSenha_.clear();
    temNovaSenha_ = false;
    return true;
}

bool TUsuario::SenhaConfere(const QString& digitada) const
{
    // Both fields empty in this mode is what Ler leaves after selecting NULL, NULL, so the store
    // has to compare.
    if (Carregado() && senha_.isEmpty() && chave_.isEmpty() && AcessoPorFuncoes(base()))
        return SenhaConfereServidor(base(), codigo_.toInt(), digitada);
    // The :: is needed because this method's name hides the free function.
    return Carregado() && ::SenhaConfere(digitada, senha_, chave_);
}

void TUsuario::DefinirSenha(const QString& senha)
{
    novaSenha_ = senha;
    // The flag is separate from the text, so an empty password also counts as a pending change.
    temNovaSenha_ = true;
}

void TUsuario::DefinirConexao(const QString& conexao) { conexao_ = conexao; }

bool TUsuario::Atualizar()
{
    if (codigo_ == SemCodigo || codigo_ == QLatin1String("0"))
        return false;
    bool numero = false;
    const int codigo = codigo_.toInt(&numero);
    if (!numero)
        return false;
    if (AcessoPorFuncoes(base())) {
        // Through the store's functions only the connection mark is written here; a new password needs the
        // current one (TrocarSenhaServidor).
        if (temNovaSenha_)
            return false;
        MarcarConexaoServidor(base(), codigo, conexao_);
        return true;
    }
    if (temNovaSenha_) {
        // The new pair replaces the loaded one, so SenhaConfere on this object follows the new
        // password. Clearing the flag keeps a second Atualizar from drawing another salt.
        const DigestoSenha d = GerarDigesto(novaSenha_);
        senha_ = d.senha;
        chave_ = d.chave;
        novaSenha_.clear();
        temNovaSenha_ = false;
    }
    // Empty text is stored as NULL, matching how Ler reads it. Every listed column is rewritten,
    // so call Ler first: with the code alone set, the others would become NULL.
    const auto valor = [](const QString& s) { return s.isEmpty() ? QVariant() : QVariant(s); };
    base().ExecutarComando(QStringLiteral("UPDATE USUARIO SET NO_USUARIO = ?, ACESSO = ?, SENHA = ?, CHAVE = ?, STATUS = ?, "
                                          "CONEXAO = ? WHERE CO_USUARIO = ?"),
                           {valor(nome_), valor(acesso_), valor(senha_), valor(chave_), valor(status_), valor(conexao_),
                            codigo});
    return true;
}

QString MarcaConexaoAgora() { return QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss")); }

QString MarcaConexaoHoje() { return QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")); }
