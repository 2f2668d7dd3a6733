// check: connects with the configured store and tells whether the workstation would start on it.

#include "ComandosCli.h"
#include "LogCli.h"
#include "ComandosContagem.h"

#include "EstruturaBase.h"
#include "Global.h"
#include "ModuloDados.h"
#include "Utilitarios.h"

#include <QDir>
#include <QSqlQuery>
#include <QTextStream>

namespace {

// First column of the first row of a statement without values; empty when it fails.
QString valor(TfdmApf& dm, const QString& sql)
{
    // A failed statement yields an empty text instead of ending the check, so one unreadable
    // detail does not hide the others. The reason is logged as information, below the warning
    // level that LogCli shows by default.
    try {
        QString v;
        dm.ConsultarValor(sql, v);
        return v;
    } catch (const ErroBanco& e) {
        qCInfo(LogCli).noquote() << "optional value not read:" << e.mensagemComCausa();
        return QString();
    }
}

} // namespace

// Goes from the connection to the tables and then to the rights, stopping at the first thing that
// would keep the workstation from starting. Returns 0 when it could start, 1 when it could not and
// 2 for wrong usage.
int ComandoCheck(const QStringList& argumentos, ContextoComando& contexto)
{
    QTextStream& saida = contexto.saida;
    QTextStream& erros = contexto.erros;
    if (!argumentos.isEmpty()) {
        erros << "Uso: medirix-cli [--home PASTA] check\n";
        return 2;
    }
    std::unique_ptr<TfdmApf> dm;
    try {
        dm = AbrirBaseLinhaComando(contexto.pastaInicial);
    } catch (const ErroConexao& e) {
        const EstadoGlobal& g = uGlobal;
        // Without a connection `dm` is null, so the kind of base is taken from the settings
        // instead of from tipoBase().
        const bool servidor = g.TipoAlias.trimmed().toUpper() == QLatin1String("INTRBASE");
        saida << "Base: " << (servidor ? "cliente-servidor (PostgreSQL)" : "embutida (SQLite)") << Qt::endl;
        erros << "Falha: " << QString::fromUtf8(e.what()) << Qt::endl;
        return 1;
    }

    const EstadoGlobal& g = uGlobal;
    // Stays true for SQLite, where no schema privilege is asked for.
    bool podeCriar = true;
    if (dm->tipoBase() == TipoBase::PostgreSQL) {
        // The base name comes from the open connection and the server from the settings, while the
        // user is asked of the server itself.
        const QSqlDatabase db = dm->dbApf();
        saida << "Base: cliente-servidor (PostgreSQL), servidor " << g.ServidorIP.trimmed() << ", base "
              << db.databaseName() << ", usuário " << valor(*dm, QStringLiteral("SELECT current_user")) << '\n';
        saida << "Versão do servidor: " << valor(*dm, QStringLiteral("SHOW server_version")) << '\n';
        saida << "Codificação: "
              << valor(*dm, QStringLiteral("SELECT pg_encoding_to_char(encoding) FROM pg_database "
                                           "WHERE datname = current_database()"))
              << '\n';
        saida << "Localidade: LC_COLLATE="
              << valor(*dm, QStringLiteral("SELECT datcollate FROM pg_database WHERE datname = current_database()"))
              << ", LC_CTYPE="
              << valor(*dm, QStringLiteral("SELECT datctype FROM pg_database WHERE datname = current_database()"))
              << '\n';
        // The privilege arrives as text. If the statement fails, valor() gives an empty text,
        // which differs from "true", so an unknown privilege counts as no permission.
        podeCriar = valor(*dm, QStringLiteral("SELECT has_schema_privilege(current_schema(), 'CREATE')"))
                        .compare(QLatin1String("true"), Qt::CaseInsensitive)
            == 0;
        saida << "Esquema: " << valor(*dm, QStringLiteral("SELECT current_schema()"))
              << (podeCriar ? " (pode criar tabelas)" : " (sem permissão para criar tabelas)") << '\n';
    } else {
        saida << "Base: embutida (SQLite), arquivo "
              << QDir::toNativeSeparators(QDir(SemBarra(g.PastaBaseDados)).filePath(TfdmApf::ArquivoBase)) << '\n';
        saida << "Versão do servidor: SQLite " << valor(*dm, QStringLiteral("SELECT sqlite_version()")) << '\n';
        saida << "Codificação: " << valor(*dm, QStringLiteral("PRAGMA encoding")) << '\n';
        saida << "Localidade: não se aplica (maiúsculas e minúsculas pelo próprio programa)\n";
    }
    if (!dm->avisoConexao().isEmpty())
        saida << "Aviso: " << dm->avisoConexao() << '\n';

    // The tables present are worked out as the catalogue minus the absent ones, so both lists
    // speak only of tables the program knows; others in the base are not mentioned.
    const QStringList ausentes = TabelasAusentes(*dm);
    QStringList presentes;
    for (const Tabela& t : Catalogo())
        if (!ausentes.contains(t.arquivo))
            presentes << t.arquivo;
    saida << "Tabelas presentes (" << presentes.size() << "): " << presentes.join(QStringLiteral(", ")) << '\n';
    saida << "Tabelas ausentes (" << ausentes.size() << "): " << ausentes.join(QStringLiteral(", ")) << '\n';
    // Absent tables alone are no failure, since the workstation creates them. With two absent and
    // the right to create, the check goes on; without that right it ends here.
    if (!ausentes.isEmpty() && !podeCriar) {
        erros << "Falha: faltam tabelas e o usuário não pode criá-las no esquema; a estação não iniciaria." << Qt::endl;
        return 1;
    }
    QStringList semDireito;
    // Not read through valor()'s tolerant path: a failure taken for an empty list would look like
    // a user who lacks nothing.
    try {
        semDireito = PermissoesAusentes(*dm);
    } catch (const ErroBanco& e) {
        erros << "Falha: as permissões do usuário nas tabelas não puderam ser lidas. Verifique a conexão e tente "
                 "novamente.\n"
              << e.mensagemComCausa() << Qt::endl;
        return 1;
    }
    // The list goes to both streams, so whoever reads only the errors still sees what is missing,
    // next to a GRANT statement filled in with the schema and user.
    if (!semDireito.isEmpty()) {
        const QString usuario = valor(*dm, QStringLiteral("SELECT current_user"));
        saida << "Permissões ausentes (" << semDireito.size() << "): " << semDireito.join(QStringLiteral("; ")) << '\n';
        erros << "Falha: o usuário " << usuario
              << " não tem as permissões que a estação usa nas tabelas; a estação não iniciaria. Peça ao "
                 "administrador do servidor: GRANT SELECT, INSERT, UPDATE, DELETE ON ALL TABLES IN SCHEMA "
              << valor(*dm, QStringLiteral("SELECT current_schema()")) << " TO " << usuario << ";\n"
              << "Faltam: " << semDireito.join(QStringLiteral("; ")) << Qt::endl;
        return 1;
    }
    // Reached only when nothing blocks the start; absent tables change the sentence but not the
    // exit code.
    saida << (ausentes.isEmpty() ? "Situação: a estação pode iniciar." : "Situação: a estação pode iniciar e criará as tabelas ausentes.")
          << Qt::endl;
    return 0;
}
