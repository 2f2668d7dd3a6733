/*
 * Checks and stores the rows that give a user a role in a project, through parameterised SQL run
 * by TfdmApf. User codes arrive as text, and codigoUsuario turns them into numbers before they
 * reach a statement. GravarGrupo writes the role as given, so testing it with PapelValido is up to
 * the caller.
 */
#include "Grupos.h"

#include "ModuloDados.h"

namespace {
// The text " 07 " gives 7, while "7a", an empty text or a number beyond int gives a null value. In
// SQL a comparison with NULL matches no row, so an UPDATE or DELETE with that null changes
// nothing.
QVariant codigoUsuario(const QString& codigo)
{
    bool numero = false;
    const int n = codigo.trimmed().toInt(&numero);
    return numero ? QVariant(n) : QVariant();
}
} // namespace

bool PapelValido(const QString& papel)
{
    return papel == QStringLiteral("Liderança") || papel == QStringLiteral("Análise");
}

bool ProjetoRegistrado(TfdmApf& dm, const QString& aplicacao, const QString& projeto)
{
    QString n = QStringLiteral("0");
    dm.ConsultarValor(QStringLiteral("SELECT COUNT(*) FROM PROJETO WHERE CO_APLICATIVO = ? AND CO_PROJETO = ?"), n,
                      {aplicacao, projeto});
    return n.toInt() > 0;
}

bool LocalizarUsuario(TfdmApf& dm, const QString& codigo, QString& nome)
{
    const QVariant c = codigoUsuario(codigo);
    if (c.isNull())
        return false;
    auto q = dm.AbrirConsulta(QStringLiteral("SELECT NO_USUARIO FROM USUARIO WHERE CO_USUARIO = ?"), {c});
    if (!q->next())
        return false;
    // Written only when a row was found; on false the caller's nome stays untouched.
    nome = q->value(0).toString();
    return true;
}

void GravarGrupo(TfdmApf& dm, const QString& aplicacao, const QString& projeto, const QString& usuario,
                 const QString& papel, bool inclusao)
{
    const QVariant c = codigoUsuario(usuario);
    if (inclusao)
        dm.ExecutarComando(QStringLiteral("INSERT INTO GRUPO (CO_APLICATIVO, CO_PROJETO, CO_USUARIO, PAPEL) VALUES (?, ?, ?, ?)"),
                           {aplicacao, projeto, c, papel});
    else
        dm.ExecutarComando(QStringLiteral("UPDATE GRUPO SET PAPEL = ? WHERE CO_APLICATIVO = ? AND CO_PROJETO = ? AND CO_USUARIO = ?"),
                           {papel, aplicacao, projeto, c});
}

void ExcluirGrupo(TfdmApf& dm, const QString& aplicacao, const QString& projeto, const QString& usuario)
{
    dm.ExecutarComando(QStringLiteral("DELETE FROM GRUPO WHERE CO_APLICATIVO = ? AND CO_PROJETO = ? AND CO_USUARIO = ?"),
                       {aplicacao, projeto, codigoUsuario(usuario)});
}
