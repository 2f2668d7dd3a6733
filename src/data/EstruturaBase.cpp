/*
 * Creates missing catalogue tables, brings older ones up to the current layout and installs the
 * PostgreSQL functions that guard the access tables. VerificarEstrutura drives an upgrade: missing
 * tables first, then the adjustments, the removal of orphan links and the access functions. The
 * adjustments report a changed structure through uGlobal.BaseReestruturada, which is cleared at
 * the start of the run and becomes its result. Layouts come from the catalogue and most statement
 * text from the dialect functions, so both stores share the same steps. TravaEstrutura is a lock
 * for callers to hold around such work.
 */
#include "EstruturaBase.h"

#include "Global.h"
#include "LogDados.h"
#include "ModuloDados.h"
#include "Utilitarios.h"

#include <QDir>

const QString AvisoReestruturacao = QStringLiteral(
    "ATENÇÃO!\r\n\r\nA base de dados do sistema foi reestruturada.\r\nExecute agora a rotina Ferramentas > Indexar "
    "Tabelas\r\npara que a aplicação possa funcionar sem problemas!");

namespace {

// The name must be one of the catalogue's, because the pointer found is dereferenced at once.
const Tabela& tabela(const char* nome) { return *TabelaCatalogo(QString::fromLatin1(nome)); }

// Creates one table of the catalogue when it is missing; the result text names its file.
QString criarSeAusente(TfdmApf& dm, const Tabela& layout, const QString& nomeFisico = QString())
{
    // An empty physical name means the layout's own name.
    const QString nome = nomeFisico.isEmpty() ? layout.nome : nomeFisico;
    // A physical name that the catalogue does not know is reported under the file of the layout it
    // copies.
    const QString arquivo = TabelaCatalogo(nome) ? TabelaCatalogo(nome)->arquivo : layout.arquivo;
    // Only existence is tested: a table with an older layout is kept as it is and left to the
    // adjustment functions.
    if (dm.TabelaExiste(nome))
        return QStringLiteral("Tabela %1 mantida!").arg(arquivo);
    QString resultado;
    // A failure ends here as a log entry and an empty result, not as an exception. Callers that
    // depend on the table must test the text for emptiness, as AjustarTabelaEquipe does;
    // VerificarEstrutura simply goes on to the next table.
    try {
        dm.CriarTabela(layout, nomeFisico);
        resultado = QStringLiteral("Tabela %1 criada!").arg(arquivo);
    } catch (const ErroBanco& e) {
        qCWarning(LogDados).noquote() << "table" << nome << "not created:" << e.mensagemComCausa();
        resultado.clear();
    }
    // The current directory belongs to the whole process, so it is set back to the application
    // folder after success and failure alike.
    if (!uGlobal.PastaAplicacao.isEmpty())
        QDir::setCurrent(uGlobal.PastaAplicacao);
    return resultado;
}

// The possible reports of an adjustment: done or not needed, table missing, and table present but
// not adjustable.
struct TextosAjuste {
    QString feito, ausente, entrada;
};

TextosAjuste textos(const QString& arquivo)
{
    return {QStringLiteral("Tabela %1 ajustada!").arg(arquivo),
            QStringLiteral("Erro: Tabela %1 não encontrada!").arg(arquivo),
            QStringLiteral("Erro: Tabela %1 não pôde ser ajustada!").arg(arquivo)};
}

// Appends the last catalogue column to a table that still has the older count.
QString acrescentarUltimaColuna(TfdmApf& dm, const Tabela& layout)
{
    const TextosAjuste t = textos(layout.arquivo);
    if (!dm.TabelaExiste(layout.nome))
        return t.ausente;
    // The number of columns stands for the age of the table; names are not compared. With a layout
    // of 8 columns, 8 means there is nothing to do and 7 means the last column is still to be
    // added. New columns must therefore go at the end of the catalogue layout.
    const qsizetype colunas = dm.ColunasTabela(layout.nome).size();
    if (colunas == layout.colunas.size())
        return t.feito;
    // If the statement throws, the flag below stays unset, so the base is not reported as
    // restructured.
    if (colunas == layout.colunas.size() - 1)
        AdicionarCampo(dm, layout.nome, layout.colunas.last()); // an error reaches the caller
    uGlobal.BaseReestruturada = true;
    return t.feito;
}

// Dropping a table drops its indexes too, so a rebuilt table needs all of them again. Call this
// only after the new table has taken the layout's name, because the statements are built for that
// name.
void recriarIndices(TfdmApf& dm, const Tabela& layout)
{
    dm.ExecutarComando(ComandoCriarIndiceChave(layout));
    for (const QString& c : ComandosCriarIndicesSecundarios(layout, dm.tipoBase()))
        dm.ExecutarComando(c);
}

} // namespace

// An error from CriarTabela is not caught here: it stops the installation and the list is lost.
// Running it again passes over the tables that already exist. The result holds file names, not
// table names.
QStringList CriarTabelasInstalacao(TfdmApf& dm)
{
    QStringList criadas;
    for (const Tabela& t : Catalogo())
        if (!dm.TabelaExiste(t.nome)) {
            dm.CriarTabela(t);
            criadas << t.arquivo;
        }
    return criadas;
}

// Returns the files of the missing tables; an empty list means that every catalogue table exists.
// Columns are not examined.
QStringList TabelasAusentes(TfdmApf& dm)
{
    QStringList ausentes;
    for (const Tabela& t : Catalogo())
        if (!dm.TabelaExiste(t.nome))
            ausentes << t.arquivo;
    return ausentes;
}

namespace {
// The advisory lock key every workstation of the program uses for structure work ("MDRX" plus one).
constexpr qint64 ChaveTravaEstrutura = 0x4D4452580001LL;
} // namespace

TravaEstrutura::TravaEstrutura(TfdmApf& dm) : dm_(dm)
{
    // Only the server store takes this lock; on SQLite the constructor does nothing and the
    // destructor has nothing to release.
    if (dm_.tipoBase() != TipoBase::PostgreSQL)
        return;
    // The connection's short wait for rows does not fit here: another workstation may be creating every table.
    EsperaLonga espera(dm_, 65);
    // Limits the wait for the advisory lock as well: if another workstation holds the key for more
    // than 60 seconds, the next statement fails instead of waiting without end.
    dm_.ExecutarComando(QStringLiteral("SET lock_timeout = '60s'"));
    try {
        // A session-level lock: it outlives commits and rollbacks, so the structure work may use
        // several transactions under it, and it has to be released explicitly or by the end of the
        // connection.
        dm_.ExecutarComando(QStringLiteral("SELECT pg_advisory_lock(?)"), {ChaveTravaEstrutura});
    } catch (...) {
        // A plain QSqlQuery reports failure by its return value. ExecutarComando could throw here
        // and replace the error that the caller needs to see.
        QSqlQuery(dm_.dbApf()).exec(QStringLiteral("RESET lock_timeout"));
        throw;
    }
    presa_ = true;
    dm_.ExecutarComando(QStringLiteral("RESET lock_timeout"));
}

TravaEstrutura::~TravaEstrutura()
{
    // Without the lock there is nothing to give back; unlocking a key the session does not hold
    // makes PostgreSQL raise a warning.
    if (!presa_)
        return;
    // The unlock must run on the connection that took the lock, since the lock belongs to that
    // session. The query is a plain one so that no ErroBanco can leave the destructor, which would
    // end the program.
    QSqlQuery q(dm_.dbApf());
    q.prepare(QStringLiteral("SELECT pg_advisory_unlock(?)"));
    q.addBindValue(ChaveTravaEstrutura);
    q.exec();
}

// Lists the rights the connected role lacks, one entry per table, in the form "CUSTO (INSERT,
// DELETE)". An empty list means that nothing is lacking, or that the store is SQLite, which has no
// roles.
QStringList PermissoesAusentes(TfdmApf& dm)
{
    QStringList ausentes;
    if (dm.tipoBase() != TipoBase::PostgreSQL)
        return ausentes;
    // Every table is read, added to, changed and emptied by some window or cascade.
    static const QStringList direitos = {QStringLiteral("SELECT"), QStringLiteral("INSERT"), QStringLiteral("UPDATE"),
                                         QStringLiteral("DELETE")};
    // The mode decides what is expected on USUARIO and GRUPO: direct rights on the tables, or
    // EXECUTE on the access functions.
    const bool porFuncoes = AcessoPorFuncoes(dm);
    for (const Tabela& t : Catalogo()) {
        // The privilege functions raise an error for a table that does not exist; missing tables
        // are the business of TabelasAusentes.
        if (!dm.TabelaExiste(t.nome))
            continue;
        QStringList faltam;
        if (porFuncoes && t.nome == QLatin1String("USUARIO")) {
            // Written only through the access functions; read without the digest and the salt.
            for (const Coluna& c : t.colunas) {
                if (c.nome == QLatin1String("SENHA") || c.nome == QLatin1String("CHAVE"))
                    continue;
                // Asked column by column, because a role may hold SELECT on some columns without
                // holding it on the table. Each entry names the column, as in "SELECT (STATUS)".
                QString tem;
                dm.ConsultarValor(QStringLiteral("SELECT has_column_privilege('public.usuario', ?, 'SELECT')"), tem,
                                  {c.nome.toLower()});
                // The boolean arrives as text. Anything but "true", an empty answer included,
                // counts as a missing right.
                if (tem.compare(QLatin1String("true"), Qt::CaseInsensitive) != 0)
                    faltam << QStringLiteral("SELECT (%1)").arg(c.nome);
            }
            for (const QString& f : FuncoesAcesso()) {
                QString tem;
                // Looks the function up by name, so no argument list is needed; bool_and demands
                // the right on every overload. If there is no such function the aggregate is null,
                // and it is listed as missing too.
                dm.ConsultarValor(QStringLiteral("SELECT bool_and(has_function_privilege(p.oid, 'EXECUTE')) FROM pg_proc p "
                                                 "JOIN pg_namespace n ON n.oid = p.pronamespace "
                                                 "WHERE n.nspname = 'public' AND p.proname = ?"),
                                  tem, {f});
                if (tem.compare(QLatin1String("true"), Qt::CaseInsensitive) != 0)
                    faltam << QStringLiteral("EXECUTE %1").arg(f);
            }
            if (!faltam.isEmpty())
                ausentes << QStringLiteral("%1 (%2)").arg(t.nome, faltam.join(QStringLiteral(", ")));
            // The table-wide test below must not run for USUARIO in this mode: it would demand the
            // very rights this role is meant to do without.
            continue;
        }
        // Group rows are added and changed only through the access functions; deleting them takes rights away.
        const bool grupoPorFuncoes = porFuncoes && t.nome == QLatin1String("GRUPO");
        for (const QString& direito : direitos) {
            if (grupoPorFuncoes && (direito == QLatin1String("INSERT") || direito == QLatin1String("UPDATE")))
                continue;
            QString tem;
            // Rights that the role inherits from other roles count as well. The table name is
            // resolved through the connection's search path, unlike the checks on public.usuario
            // above.
            dm.ConsultarValor(QStringLiteral("SELECT has_table_privilege(?, ?)"), tem, {t.nome.toLower(), direito});
            if (tem.compare(QLatin1String("true"), Qt::CaseInsensitive) != 0)
                faltam << direito;
        }
        // Tables with every right in place add no entry, so the caller can test the list for
        // emptiness.
        if (!faltam.isEmpty())
            ausentes << QStringLiteral("%1 (%2)").arg(t.nome, faltam.join(QStringLiteral(", ")));
    }
    return ausentes;
}

namespace {
// The functions through which a role without rights of its own on USUARIO signs on, changes its password and, as
// a supervisor, registers users; each runs as the tables' owner and checks what the action needs. A password
// travels as its digest, computed by the workstation with the salt the first function gives; digests are compared
// through a hash of each, so that the time of a comparison tells nothing of the stored one.
const char* const ComandosProtecaoAcesso[] = {
    R"(CREATE OR REPLACE FUNCTION public.medirix_chave_usuario(p_codigo integer) RETURNS text
LANGUAGE sql STABLE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $f$
SELECT chave FROM public.usuario WHERE co_usuario = p_codigo $f$)",
    R"(CREATE OR REPLACE FUNCTION public.medirix_senha_confere(p_codigo integer, p_senha text) RETURNS boolean
LANGUAGE sql STABLE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $f$
SELECT coalesce((SELECT length(trim(senha)) = 64
    AND sha256(convert_to(lower(trim(senha)), 'UTF8')) = sha256(convert_to(lower(trim(p_senha)), 'UTF8'))
  FROM public.usuario WHERE co_usuario = p_codigo), false) $f$)",
    R"(CREATE OR REPLACE FUNCTION public.medirix_supervisao(p_ator integer, p_prova text) RETURNS boolean
LANGUAGE sql STABLE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $f$
SELECT public.medirix_senha_confere(p_ator, p_prova) AND EXISTS (SELECT 1 FROM public.usuario
  WHERE co_usuario = p_ator AND (co_usuario = 0 OR (upper(left(acesso, 1)) = 'S' AND upper(status) = 'A'))) $f$)",
    R"(CREATE OR REPLACE FUNCTION public.medirix_marcar_conexao(p_codigo integer, p_conexao text) RETURNS void
LANGUAGE sql VOLATILE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $f$
UPDATE public.usuario SET conexao = p_conexao WHERE co_usuario = p_codigo AND co_usuario <> 0 $f$)",
    R"(CREATE OR REPLACE FUNCTION public.medirix_trocar_senha(p_codigo integer, p_atual text, p_senha text,
  p_chave text, p_conexao text) RETURNS boolean
LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $f$
BEGIN
  IF NOT public.medirix_senha_confere(p_codigo, p_atual) OR coalesce(p_senha, '') !~ '^[0-9a-f]{64}$'
     OR coalesce(p_chave, '') !~ '^[0-9a-f]{32}$' THEN
    RETURN false;
  END IF;
  UPDATE public.usuario SET senha = p_senha, chave = p_chave, conexao = p_conexao WHERE co_usuario = p_codigo;
  RETURN true;
END $f$)",
    R"(CREATE OR REPLACE FUNCTION public.medirix_preparar_supervisor(p_senha text, p_chave text, p_conexao text)
  RETURNS void
LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $f$
BEGIN
  IF coalesce(p_senha, '') !~ '^[0-9a-f]{64}$' OR coalesce(p_chave, '') !~ '^[0-9a-f]{32}$' THEN
    RAISE EXCEPTION 'digesto inválido' USING ERRCODE = '22023';
  END IF;
  UPDATE public.usuario SET no_usuario = 'Supervisor', acesso = 'Supervisão', status = 'A', conexao = p_conexao
    WHERE co_usuario = 0 AND trim(senha) ~* '^[0-9a-f]{64}$' AND trim(chave) ~* '^[0-9a-f]{32}$';
  IF NOT FOUND THEN
    DELETE FROM public.usuario WHERE co_usuario = 0;
    INSERT INTO public.usuario (co_usuario, no_usuario, senha, chave, acesso, status, conexao)
      VALUES (0, 'Supervisor', p_senha, p_chave, 'Supervisão', 'A', p_conexao);
  END IF;
END $f$)",
    R"(CREATE OR REPLACE FUNCTION public.medirix_gravar_usuario(p_ator integer, p_prova text, p_inclusao boolean,
  p_codigo integer, p_nome text, p_acesso text, p_status text, p_senha text, p_chave text,
  p_nome_lido text, p_acesso_lido text, p_status_lido text, p_conexao_lida text) RETURNS integer
LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $f$
DECLARE n integer;
BEGIN
  IF NOT public.medirix_supervisao(p_ator, p_prova) OR p_codigo IS NULL OR p_codigo = 0 THEN
    RAISE EXCEPTION 'permission denied for table usuario' USING ERRCODE = '42501';
  END IF;
  IF (p_senha IS NULL) <> (p_chave IS NULL) OR (coalesce(p_inclusao, true) AND p_senha IS NULL)
     OR coalesce(p_senha !~ '^[0-9a-f]{64}$', false) OR coalesce(p_chave !~ '^[0-9a-f]{32}$', false) THEN
    RAISE EXCEPTION 'digesto inválido' USING ERRCODE = '22023';
  END IF;
  IF p_inclusao THEN
    INSERT INTO public.usuario (co_usuario, no_usuario, senha, chave, acesso, status, conexao)
      VALUES (p_codigo, p_nome, p_senha, p_chave, p_acesso, p_status, NULL);
    RETURN 1;
  END IF;
  UPDATE public.usuario SET no_usuario = p_nome, acesso = p_acesso, status = p_status,
      senha = coalesce(p_senha, senha), chave = coalesce(p_chave, chave)
    WHERE co_usuario = p_codigo AND coalesce(no_usuario, '') = coalesce(p_nome_lido, '')
      AND coalesce(acesso, '') = coalesce(p_acesso_lido, '') AND coalesce(status, '') = coalesce(p_status_lido, '')
      AND coalesce(conexao, '') = coalesce(p_conexao_lida, '');
  GET DIAGNOSTICS n = ROW_COUNT;
  RETURN n;
END $f$)",
    R"(CREATE OR REPLACE FUNCTION public.medirix_excluir_usuario(p_ator integer, p_prova text, p_codigo integer,
  p_nome_lido text, p_acesso_lido text, p_status_lido text, p_conexao_lida text) RETURNS integer
LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $f$
DECLARE n integer;
BEGIN
  IF NOT public.medirix_supervisao(p_ator, p_prova) OR p_codigo IS NULL OR p_codigo = 0 THEN
    RAISE EXCEPTION 'permission denied for table usuario' USING ERRCODE = '42501';
  END IF;
  DELETE FROM public.usuario
    WHERE co_usuario = p_codigo AND coalesce(no_usuario, '') = coalesce(p_nome_lido, '')
      AND coalesce(acesso, '') = coalesce(p_acesso_lido, '') AND coalesce(status, '') = coalesce(p_status_lido, '')
      AND coalesce(conexao, '') = coalesce(p_conexao_lida, '');
  GET DIAGNOSTICS n = ROW_COUNT;
  IF n > 0 THEN
    DELETE FROM public.grupo WHERE co_usuario = p_codigo;
  END IF;
  RETURN n;
END $f$)",
    R"(CREATE OR REPLACE FUNCTION public.medirix_gravar_grupo(p_ator integer, p_prova text, p_inclusao boolean,
  p_aplicativo text, p_projeto text, p_usuario integer, p_papel text, p_papel_lido text) RETURNS integer
LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $f$
DECLARE n integer;
BEGIN
  IF NOT public.medirix_supervisao(p_ator, p_prova) THEN
    RAISE EXCEPTION 'permission denied for table grupo' USING ERRCODE = '42501';
  END IF;
  IF p_inclusao THEN
    INSERT INTO public.grupo (co_aplicativo, co_projeto, co_usuario, papel)
      VALUES (p_aplicativo, p_projeto, p_usuario, p_papel);
    RETURN 1;
  END IF;
  UPDATE public.grupo SET papel = p_papel
    WHERE co_aplicativo = p_aplicativo AND co_projeto = p_projeto AND co_usuario = p_usuario
      AND coalesce(papel, '') = coalesce(p_papel_lido, '');
  GET DIAGNOSTICS n = ROW_COUNT;
  RETURN n;
END $f$)",
    R"(CREATE OR REPLACE FUNCTION public.medirix_inserir_marcador() RETURNS void
LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $f$
BEGIN
  IF NOT EXISTS (SELECT 1 FROM public.logon WHERE computer_name = 'logon_name' AND user_name = '-'
                 AND connection = '-' AND no_usuario = '-') THEN
    DELETE FROM public.logon WHERE computer_name = 'logon_name';
    INSERT INTO public.logon (computer_name, user_name, connection, no_usuario) VALUES ('logon_name', '-', '-', '-');
  END IF;
END $f$)",
    R"(CREATE OR REPLACE FUNCTION public.medirix_remover_marcador(p_ator integer, p_prova text) RETURNS boolean
LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $f$
BEGIN
  IF p_ator IS DISTINCT FROM 0 OR NOT public.medirix_senha_confere(0, p_prova) THEN
    RETURN false;
  END IF;
  DELETE FROM public.logon WHERE computer_name = 'logon_name' AND user_name = '-' AND connection = '-'
    AND no_usuario = '-';
  RETURN true;
END $f$)",
    // Other roles see every logon row but write only the sessions' rows, never the marker.
    "ALTER TABLE public.logon ENABLE ROW LEVEL SECURITY",
    "DROP POLICY IF EXISTS medirix_ler_logon ON public.logon",
    "CREATE POLICY medirix_ler_logon ON public.logon FOR SELECT USING (true)",
    "DROP POLICY IF EXISTS medirix_sessoes_logon ON public.logon",
    "CREATE POLICY medirix_sessoes_logon ON public.logon FOR ALL USING (computer_name <> 'logon_name') "
    "WITH CHECK (computer_name <> 'logon_name')",
};
} // namespace

// These names must match the functions created by ComandosProtecaoAcesso. ProtegerTabelasAcesso
// takes EXECUTE from PUBLIC by this list and PermissoesAusentes checks it, so a function added to
// the commands alone would stay open to every role. Each name must stay unique in the schema,
// because the REVOKE gives no argument list.
const QStringList& FuncoesAcesso()
{
    static const QStringList nomes = {
        QStringLiteral("medirix_chave_usuario"),   QStringLiteral("medirix_senha_confere"),
        QStringLiteral("medirix_supervisao"),      QStringLiteral("medirix_marcar_conexao"),
        QStringLiteral("medirix_trocar_senha"),    QStringLiteral("medirix_preparar_supervisor"),
        QStringLiteral("medirix_gravar_usuario"),  QStringLiteral("medirix_excluir_usuario"),
        QStringLiteral("medirix_gravar_grupo"),    QStringLiteral("medirix_inserir_marcador"),
        QStringLiteral("medirix_remover_marcador")};
    return nomes;
}

void ProtegerTabelasAcesso(TfdmApf& dm)
{
    // The functions and policies refer to all three tables, so nothing is installed until they
    // exist.
    if (dm.tipoBase() != TipoBase::PostgreSQL || !dm.TabelaExiste(QStringLiteral("USUARIO"))
        || !dm.TabelaExiste(QStringLiteral("LOGON")) || !dm.TabelaExiste(QStringLiteral("GRUPO")))
        return;
    QString dono;
    // Asks whether the current role has the rights of the table's owner. Altering the table and
    // creating its policies need them, and a function with SECURITY DEFINER runs with the rights
    // of the role that creates it. An ordinary workstation role stops here without an error.
    dm.ConsultarValor(QStringLiteral("SELECT pg_has_role(c.relowner, 'USAGE') FROM pg_class c "
                                     "WHERE c.oid = 'public.usuario'::regclass"),
                      dono);
    if (dono.compare(QLatin1String("true"), Qt::CaseInsensitive) != 0)
        return;
    // Installed once per version of the functions: the policies' statements lock the logon table, which every
    // workstation writes, so a start that finds them in place changes nothing.
    static const QString Versao = QStringLiteral("Medirix: funções de acesso 2");
    // The last function of the list carries the version mark. The signature must match its
    // definition, since to_regprocedure yields null for an unknown one; the query then returns no
    // row, versao stays empty and everything is installed. Change the text of Versao whenever the
    // commands change, or databases that already carry the mark keep the old functions.
    const QString marcada = QStringLiteral("public.medirix_remover_marcador(integer, text)");
    QString versao, protegida;
    // A restored database has the functions with their comment but open to everyone again.
    dm.ConsultarValor(QStringLiteral("SELECT obj_description(p, 'pg_proc') FROM to_regprocedure(?) p "
                                     "WHERE NOT has_function_privilege('public', p, 'EXECUTE')"),
                      versao, {marcada});
    // The mark sits on a function and says nothing about the table: a logon table that was dropped
    // and created again has lost its row security while the functions remain.
    dm.ConsultarValor(QStringLiteral("SELECT relrowsecurity FROM pg_class WHERE oid = 'public.logon'::regclass"), protegida);
    if (versao == Versao && protegida.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        return;
    // PostgreSQL runs these statements inside a transaction. A new function is executable by
    // everyone by default, so the creation and the REVOKE must become visible together, at
    // confirmar.
    Transacao t(dm);
    for (const char* comando : ComandosProtecaoAcesso)
        dm.ExecutarComando(QString::fromUtf8(comando));
    // Only the roles the administrator names may call them (see the README's rights).
    for (const QString& f : FuncoesAcesso())
        dm.ExecutarComando(QStringLiteral("REVOKE ALL ON FUNCTION public.%1 FROM PUBLIC").arg(f));
    // COMMENT takes no bound parameters, so the text is placed in the statement itself and Versao
    // must not contain a single quote. Both arguments go in one arg call, which does not search
    // the inserted text for further markers.
    dm.ExecutarComando(QStringLiteral("COMMENT ON FUNCTION %1 IS '%2'").arg(marcada, Versao));
    t.confirmar();
}

// True when the role cannot update USUARIO directly and therefore has to go through the access
// functions. SQLite, or a base that does not have the table yet, gives false.
bool AcessoPorFuncoes(TfdmApf& dm)
{
    if (dm.tipoBase() != TipoBase::PostgreSQL || !dm.TabelaExiste(QStringLiteral("USUARIO")))
        return false;
    QString pode;
    dm.ConsultarValor(QStringLiteral("SELECT has_table_privilege('public.usuario', 'UPDATE')"), pode);
    // Any answer other than "true" selects the functions, so an unclear reply leads to the
    // narrower access.
    return pode.compare(QLatin1String("true"), Qt::CaseInsensitive) != 0;
}

// These wrappers hand on the text of criarSeAusente: kept, created, or empty after a failure
// already logged.
QString CriarTabelaFase(TfdmApf& dm) { return criarSeAusente(dm, tabela("FASE")); }
QString CriarTabelaFasePrj(TfdmApf& dm) { return criarSeAusente(dm, tabela("FASE_PRJ")); }
QString CriarTabelaCusto(TfdmApf& dm) { return criarSeAusente(dm, tabela("CUSTO")); }
QString CriarTabelaParmsN(TfdmApf& dm) { return criarSeAusente(dm, tabela("PARMS_N")); }
QString CriarTabelaItensN(TfdmApf& dm) { return criarSeAusente(dm, tabela("ITENS_N")); }
QString CriarTabelaEstimativa(TfdmApf& dm) { return criarSeAusente(dm, tabela("ESTIMATIVA")); }
QString CriarTabelaHistorico(TfdmApf& dm) { return criarSeAusente(dm, tabela("HISTORICO")); }
QString CriarTabelaRealizado(TfdmApf& dm) { return criarSeAusente(dm, tabela("REALIZADO")); }
QString CriarTabelaCalibracao(TfdmApf& dm) { return criarSeAusente(dm, tabela("CALIBRACAO")); }
QString CriarTabelaEquipe2(TfdmApf& dm)
{
    // The copy carries the team layout, so its checks keep their names after the swap.
    return criarSeAusente(dm, tabela("EQUIPE"), TabelaEquipe2().nome);
}

// Unlike the wrappers above, these three neither test for the table nor catch errors, so a failure
// of CriarTabela reaches the caller.
void CreateDbUsuario(TfdmApf& dm) { dm.CriarTabela(tabela("USUARIO")); }
void CreateDbGrupo(TfdmApf& dm) { dm.CriarTabela(tabela("GRUPO")); }
void CreateDbLogon(TfdmApf& dm) { dm.CriarTabela(tabela("LOGON")); }

QString AjustarTabelaEquipe(TfdmApf& dm)
{
    const Tabela& equipe = tabela("EQUIPE");
    const TextosAjuste t = textos(equipe.arquivo);
    if (!dm.TabelaExiste(equipe.nome))
        return t.ausente;
    const QStringList colunas = dm.ColunasTabela(equipe.nome);
    // The old layout is recognised by its CO_AMBIENTE column. Four columns, or no such column,
    // mean that the table has already been converted, so repeated runs stop here.
    if (colunas.size() == 4 || !colunas.contains(QStringLiteral("CO_AMBIENTE")))
        return t.feito;

    try {
        // Copy, drop, rename and indexes form one unit: until confirmar the old EQUIPE is not
        // given up, and the early returns and errors below leave before it.
        Transacao tr(dm);
        if (CriarTabelaEquipe2(dm).isEmpty())
            return t.entrada;
        // Row by row, each under its own savepoint: a row the new table refuses (the same resource under two
        // environments, a code too wide for its column) is skipped and the copy goes on, on both stores.
        auto linhas = dm.AbrirConsulta(QStringLiteral("SELECT CO_APLICATIVO, CO_PROJETO, CO_RECURSO, QT_RECURSO FROM EQUIPE"));
        while (linhas->next()) {
            // The values are read by position and inserted without a column list, so the order of
            // the SELECT must equal the column order of the EQUIPE layout.
            const QVariantList valores{linhas->value(0), linhas->value(1), linhas->value(2), linhas->value(3)};
            try {
                // After a failed statement PostgreSQL refuses everything else in the transaction
                // until a rollback to a savepoint; the inner transaction supplies one for each
                // row. If resource 7 is listed under environments 1 and 2, the row read first is
                // kept and the second is refused; their quantities are not added up.
                Transacao linha(dm);
                dm.ExecutarComando(QStringLiteral("INSERT INTO EQUIPE2 VALUES (?, ?, ?, ?)"), valores);
                linha.confirmar();
            } catch (const ErroBanco& e) {
                // a row the new layout refuses is left behind, as the upgrade always did
                qCWarning(LogDados).noquote() << "EQUIPE row not copied:" << e.mensagemComCausa();
            }
        }
        // The query still reads from EQUIPE, and SQLite refuses to drop a table while a statement
        // on it is open.
        linhas.reset();
        dm.ExecutarComando(QStringLiteral("DROP TABLE EQUIPE"));
        // Possible only after the drop, which frees the name.
        dm.ExecutarComando(QStringLiteral("ALTER TABLE EQUIPE2 RENAME TO EQUIPE"));
        // Renaming a table leaves its index names alone. The key index is dropped here so that
        // recriarIndices can create it under the name that belongs to EQUIPE.
        dm.ExecutarComando(QStringLiteral("DROP INDEX PK_EQUIPE2"));
        recriarIndices(dm, equipe);
        tr.confirmar();
    } catch (const ErroBanco&) {
        return t.entrada;
    }
    // Set only after confirmar, so a conversion that failed does not announce a restructured base.
    uGlobal.BaseReestruturada = true;
    return t.feito;
}

// Neither wrapper catches errors: a failed ADD COLUMN passes through VerificarEstrutura to its
// caller, and the steps after it do not run.
QString AjustarTabelaAmbiente(TfdmApf& dm) { return acrescentarUltimaColuna(dm, tabela("AMBIENTE")); }
QString AjustarTabelaPontosD(TfdmApf& dm) { return acrescentarUltimaColuna(dm, tabela("PONTOS_D")); }

QString AjustarTabelaRecurso(TfdmApf& dm)
{
    const Tabela& recurso = tabela("RECURSO");
    const TextosAjuste t = textos(recurso.arquivo);
    if (!dm.TabelaExiste(recurso.nome))
        return t.ausente;
    // The type is changed only in a table that has its four columns and whose declared type is not
    // a floating-point one yet, so a converted table is not rebuilt at each start.
    if (dm.ColunasTabela(recurso.nome).size() == 4
        && !TipoNumericoDecimal(dm.TipoColunaDeclarado(recurso.nome, QStringLiteral("CARGA_HORARIA")))) {
        try {
            AlterarCampo(dm, recurso.nome, *recurso.coluna(QStringLiteral("CARGA_HORARIA")));
        } catch (const ErroBanco& e) {
            // a failed type change leaves the table as it was
            qCWarning(LogDados).noquote() << "CARGA_HORARIA not changed:" << e.mensagemComCausa();
        }
    }
    // This adjustment does not set BaseReestruturada, so a change of type alone does not make
    // VerificarEstrutura return true.
    return t.feito;
}

// Returns false only for a table outside the catalogue; a failing statement throws instead.
// Whether the column already exists is not tested, so the caller has to know that it is missing,
// as acrescentarUltimaColuna does by counting.
bool AdicionarCampo(TfdmApf& dm, const QString& nomeTabela, const Coluna& coluna)
{
    const Tabela* layout = TabelaCatalogo(nomeTabela);
    if (!layout)
        return false;
    dm.ExecutarComando(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2")
                           .arg(layout->nome, DefinicaoColuna(*layout, coluna, dm.tipoBase())));
    return true;
}

// Returns false when the catalogue lacks the table or the column, and throws when a statement
// fails. Pass the catalogue's own column: PostgreSQL takes the type from the argument, while the
// SQLite rebuild uses the whole layout and only the argument's name is looked up.
bool AlterarCampo(TfdmApf& dm, const QString& nomeTabela, const Coluna& coluna)
{
    const Tabela* layout = TabelaCatalogo(nomeTabela);
    if (!layout || !layout->coluna(coluna.nome))
        return false;
    if (dm.tipoBase() == TipoBase::PostgreSQL) {
        // Cuts the type out of the definition by taking its second and third words: "CARGA_HORARIA
        // DOUBLE PRECISION" gives "DOUBLE PRECISION". A one-word type must be the end of the
        // definition, since any word after it would be taken along.
        const QString tipo = DefinicaoColuna(*layout, coluna, dm.tipoBase()).section(QLatin1Char(' '), 1, 2);
        // USING converts the stored values by an explicit cast; a value that cannot be cast makes
        // the whole statement fail.
        dm.ExecutarComando(QStringLiteral("ALTER TABLE %1 ALTER COLUMN %2 TYPE %3 USING %2::%3")
                               .arg(layout->nome, coluna.nome, tipo));
        return true;
    }
    // SQLite cannot change a column type: rebuild the table from its layout and copy the rows.
    const QString novo = layout->nome + QStringLiteral("_NOVO");
    // The old table is dropped along the way, so the rebuild has to take effect as a whole or not
    // at all.
    Transacao tr(dm);
    dm.ExecutarComando(ComandoCriarTabela(*layout, dm.tipoBase(), novo));
    // The new table gets its rows by position, so nomesColunas must follow the order in which
    // ComandoCriarTabela lays out the columns. Columns of the old table that the layout does not
    // name are not carried over, and one that the old table lacks makes the copy fail.
    dm.ExecutarComando(QStringLiteral("INSERT INTO %1 SELECT %2 FROM %3")
                           .arg(novo, layout->nomesColunas().join(QStringLiteral(", ")), layout->nome));
    // Dropping the old table frees both its name and its index names, which the rename and
    // recriarIndices then use again. The indexes come last because their statements name the final
    // table.
    dm.ExecutarComando(QStringLiteral("DROP TABLE %1").arg(layout->nome));
    dm.ExecutarComando(QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(novo, layout->nome));
    recriarIndices(dm, *layout);
    tr.confirmar();
    return true;
}

// Runs the whole upgrade and tells whether an adjustment changed the structure. It can be
// repeated: tables already in the current form are left alone. It does not take TravaEstrutura
// itself; holding it is up to the caller.
bool VerificarEstrutura(TfdmApf& dm)
{
    // Cleared first, so that the result speaks of this run and not of an earlier one.
    uGlobal.BaseReestruturada = false;
    // The texts returned by these steps are dropped. A table that cannot be created is only
    // logged, and the run goes on with the next one.
    CriarTabelaFase(dm);
    CriarTabelaFasePrj(dm);
    CriarTabelaCusto(dm);
    CriarTabelaParmsN(dm);
    CriarTabelaItensN(dm);
    CriarTabelaEstimativa(dm);
    CriarTabelaHistorico(dm);
    CriarTabelaRealizado(dm);
    CriarTabelaCalibracao(dm);
    AjustarTabelaEquipe(dm);
    AjustarTabelaAmbiente(dm);
    AjustarTabelaRecurso(dm);
    AjustarTabelaPontosD(dm);
    // Deletes rows from the link tables, not structure, and leaves the flag as it is.
    EliminarLigacoesOrfas(dm);
    // Comes after the creations and adjustments, and does nothing for a role without the owner's
    // rights.
    ProtegerTabelasAcesso(dm);
    // The files are removed only when the structure has changed and the folder is known; an empty
    // path must not reach ApagarArquivos.
    if (uGlobal.BaseReestruturada && !uGlobal.PastaPerfis.isEmpty())
        ApagarArquivos(uGlobal.PastaPerfis, QStringLiteral("f*.txt"));
    return uGlobal.BaseReestruturada;
}

void EliminarLigacoesOrfas(TfdmApf& dm)
{
    // Each link names its transactional and its data function; a link is an orphan when either is gone.
    struct Estrutura {
        // porProjeto tells whether the tables carry CO_PROJETO. Where they do, a function with the
        // same number in another project must not keep a link alive.
        const char *ligacoes, *transacoes, *dados;
        bool porProjeto;
    };
    const Estrutura estruturas[] = {{"ESTR_TT_D", "FUN_TT_D", "FUN_TD_D", false},
                                    {"ESTR_TT_M", "FUN_TT_M", "FUN_TD_M", true}};
    for (const Estrutura& e : estruturas) {
        const QString ligacoes = QLatin1String(e.ligacoes);
        // The DELETE mentions all three tables, so one missing table would make it fail; that
        // group is skipped and the other still runs.
        if (!dm.TabelaExiste(ligacoes) || !dm.TabelaExiste(QLatin1String(e.transacoes))
            || !dm.TabelaExiste(QLatin1String(e.dados)))
            continue;
        // One template serves both sides of a link. For the transactional side of ESTR_TT_D it
        // becomes NOT EXISTS (SELECT 1 FROM FUN_TT_D f WHERE f.ID_FTT = ESTR_TT_D.ID_FTT AND
        // f.CO_APLICATIVO = ESTR_TT_D.CO_APLICATIVO). A link with a null identifier equals no
        // function, so it counts as an orphan too.
        const QString mesmaFuncao =
            QStringLiteral("NOT EXISTS (SELECT 1 FROM %1 f WHERE f.%2 = %3.%2 AND f.CO_APLICATIVO = %3.CO_APLICATIVO%4)");
        // Filled in completely before it enters the template as %4; for the tables without a
        // project it is empty and adds no condition.
        const QString projeto = e.porProjeto ? QStringLiteral(" AND f.CO_PROJETO = %1.CO_PROJETO").arg(ligacoes) : QString();
        // OR, because one missing end is enough to make the link useless. A second run finds
        // nothing more to delete.
        dm.ExecutarComando(QStringLiteral("DELETE FROM %1 WHERE %2 OR %3")
                               .arg(ligacoes,
                                    mesmaFuncao.arg(QLatin1String(e.transacoes), QStringLiteral("ID_FTT"), ligacoes, projeto),
                                    mesmaFuncao.arg(QLatin1String(e.dados), QStringLiteral("ID_FTD"), ligacoes, projeto)));
    }
}

// Replaces the older names of two complexity levels in the four function tables. Other values stay
// as they are, and a second run changes nothing. The tables are not tested for existence, so all
// four must be there.
void MigrarComplexidades(TfdmApf& dm)
{
    for (const char* t : {"FUN_TD_D", "FUN_TD_M", "FUN_TT_D", "FUN_TT_M"}) {
        const QString sql = QStringLiteral("UPDATE %1 SET COMPLEXIDADE = ? WHERE COMPLEXIDADE = ?").arg(QLatin1String(t));
        // The new name is bound first, for SET, and the old one second, for WHERE; swapped, the
        // call would undo the conversion.
        dm.ExecutarComando(sql, {QStringLiteral("Baixa"), QStringLiteral("Simples")});
        dm.ExecutarComando(sql, {QStringLiteral("Alta"), QStringLiteral("Complexa")});
    }
}
