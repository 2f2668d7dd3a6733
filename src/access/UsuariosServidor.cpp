/*
 * Wraps the store's medirix_ functions, which check and change users, groups and the security
 * marker. Passwords are turned into digests on this side, so the typed text is not a parameter of
 * any query. A successful ConferirAcessoServidor keeps code and digest in one proof shared by the
 * whole process. The marker's removal and the user and group writes send that proof along, and it
 * goes as NULL once the signed-on user is another one.
 */
#include "UsuariosServidor.h"

#include "Global.h"
#include "ModuloDados.h"

namespace {
struct ProvaAcesso {
    QString codigo, digesto;
};
// The static inside is created on the first call; the returned reference lets DefinirProvaAcesso
// replace it in place.
ProvaAcesso& prova()
{
    static ProvaAcesso p;
    return p;
}

// The NULL still carries the string type, so the parameter is bound as a typed null instead of an
// untyped one.
QVariant textoOuNulo(const QString& s) { return s.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(s); }

// The proof counts for the user signed on now only (a sign-on checked and then cancelled leaves the previous user).
bool provaDoUsuarioAtual() { return !prova().digesto.isEmpty() && prova().codigo == uGlobal.UsuarioAtual; }

// With a proof for "7" and UsuarioAtual "7" this gives 7; if UsuarioAtual is "3", or the code is
// not a number, it gives an integer NULL.
QVariant codigoProva()
{
    bool numero = false;
    const int c = prova().codigo.toInt(&numero);
    return numero && provaDoUsuarioAtual() ? QVariant(c) : QVariant(QMetaType(QMetaType::Int));
}

QVariant digestoProva() { return provaDoUsuarioAtual() ? QVariant(prova().digesto) : QVariant(QMetaType(QMetaType::QString)); }

// The store's boolean arrives as text. A result left empty counts as false, so a check without an
// answer is a refusal.
bool verdadeiro(const QString& s) { return s.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 || s == QLatin1String("1"); }
} // namespace

void DefinirProvaAcesso(const QString& codigo, const QString& digesto)
{
    // Code and digest are replaced together, so an old code never stays beside an empty digest.
    // The code is trimmed because provaDoUsuarioAtual compares it as text with UsuarioAtual.
    prova() = digesto.isEmpty() ? ProvaAcesso{} : ProvaAcesso{codigo.trimmed(), digesto};
}

QString DigestoServidor(TfdmApf& dm, int codigo, const QString& senha)
{
    QString chave;
    dm.ConsultarValor(QStringLiteral("SELECT public.medirix_chave_usuario(?)"), chave, {codigo});
    // No salt means no digest, which callers take as a failed check. The salt is trimmed and
    // lowercased first because its exact text enters the calculation.
    return chave.trimmed().isEmpty() ? QString() : CalcularDigesto(senha, chave.trimmed().toLower());
}

bool SenhaConfereServidor(TfdmApf& dm, int codigo, const QString& senha)
{
    const QString digesto = DigestoServidor(dm, codigo, senha);
    if (digesto.isEmpty())
        return false;
    QString confere;
    dm.ConsultarValor(QStringLiteral("SELECT public.medirix_senha_confere(?, ?)"), confere, {codigo, digesto});
    return verdadeiro(confere);
}

bool ConferirAcessoServidor(TfdmApf& dm, int codigo, const QString& senha)
{
    const QString digesto = DigestoServidor(dm, codigo, senha);
    QString confere;
    if (!digesto.isEmpty())
        dm.ConsultarValor(QStringLiteral("SELECT public.medirix_senha_confere(?, ?)"), confere, {codigo, digesto});
    if (!verdadeiro(confere))
        return false;
    // Reached only after the store has confirmed the digest, so a failed attempt leaves the
    // earlier proof untouched.
    DefinirProvaAcesso(QString::number(codigo), digesto);
    return true;
}

void MarcarConexaoServidor(TfdmApf& dm, int codigo, const QString& conexao)
{
    dm.ExecutarComando(QStringLiteral("SELECT public.medirix_marcar_conexao(?, ?)"), {codigo, textoOuNulo(conexao)});
}

bool TrocarSenhaServidor(TfdmApf& dm, int codigo, const QString& atual, const QString& nova, const QString& conexao)
{
    // The current password's digest uses the old salt, so it must be computed before the store
    // replaces that salt.
    const QString digestoAtual = DigestoServidor(dm, codigo, atual);
    if (digestoAtual.isEmpty())
        return false;
    const DigestoSenha d = GerarDigesto(nova);
    QString trocada;
    dm.ConsultarValor(QStringLiteral("SELECT public.medirix_trocar_senha(?, ?, ?, ?, ?)"), trocada,
                      {codigo, digestoAtual, d.senha, d.chave, textoOuNulo(conexao)});
    if (!verdadeiro(trocada))
        return false;
    // Without this, later calls would send the digest of the old password. The argument refers to
    // the proof being replaced, which works because DefinirProvaAcesso builds the new value before
    // assigning it.
    if (prova().codigo == QString::number(codigo))
        DefinirProvaAcesso(prova().codigo, CalcularDigesto(nova, d.chave));
    return true;
}

void PrepararSupervisorServidor(TfdmApf& dm, const DigestoSenha& digesto, const QString& conexao)
{
    dm.ExecutarComando(QStringLiteral("SELECT public.medirix_preparar_supervisor(?, ?, ?)"),
                       {digesto.senha, digesto.chave, textoOuNulo(conexao)});
}

void InserirMarcadorServidor(TfdmApf& dm) { dm.ExecutarComando(QStringLiteral("SELECT public.medirix_inserir_marcador()")); }

bool RemoverMarcadorServidor(TfdmApf& dm)
{
    QString removido;
    dm.ConsultarValor(QStringLiteral("SELECT public.medirix_remover_marcador(?, ?)"), removido,
                      {codigoProva(), digestoProva()});
    return verdadeiro(removido);
}

void GravarUsuarioServidor(TfdmApf& dm, const DadosUsuario& usuario, const QString& novaSenha, const DadosUsuario* lido)
{
    // Left empty when there is no new password, so digest and salt both go as NULL.
    DigestoSenha d;
    if (!novaSenha.isEmpty())
        d = GerarDigesto(novaSenha);
    // These are the values the caller last read, sent so the store can tell whether the row
    // changed meanwhile. On an inclusion they are all NULL, and the third parameter, true, marks
    // the case.
    const DadosUsuario antes = lido ? *lido : DadosUsuario{};
    QString alteradas;
    dm.ConsultarValor(QStringLiteral("SELECT public.medirix_gravar_usuario(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                      alteradas,
                      {codigoProva(), digestoProva(), lido == nullptr, usuario.codigo,
                       textoOuNulo(usuario.nome), textoOuNulo(usuario.acesso), textoOuNulo(usuario.status),
                       textoOuNulo(d.senha), textoOuNulo(d.chave), textoOuNulo(antes.nome), textoOuNulo(antes.acesso),
                       textoOuNulo(antes.status), textoOuNulo(antes.conexao)});
    // toInt gives 0 for an empty result too, so a missing count is also treated as nothing
    // written.
    if (alteradas.toInt() == 0)
        throw ErroRegistroAlteradoPorOutro();
}

void ExcluirUsuarioServidor(TfdmApf& dm, const DadosUsuario& lido)
{
    QString excluidas;
    dm.ConsultarValor(QStringLiteral("SELECT public.medirix_excluir_usuario(?, ?, ?, ?, ?, ?, ?)"), excluidas,
                      {codigoProva(), digestoProva(), lido.codigo, textoOuNulo(lido.nome),
                       textoOuNulo(lido.acesso), textoOuNulo(lido.status), textoOuNulo(lido.conexao)});
    if (excluidas.toInt() == 0)
        throw ErroRegistroAlteradoPorOutro();
}

void GravarGrupoServidor(TfdmApf& dm, const QString& aplicacao, const QString& projeto, int usuario,
                         const QString& papel, const QString* papelLido)
{
    QString alteradas;
    // A null papelLido and an empty role read earlier both send NULL as the last value; the
    // boolean in third place tells inclusion from change.
    dm.ConsultarValor(QStringLiteral("SELECT public.medirix_gravar_grupo(?, ?, ?, ?, ?, ?, ?, ?)"), alteradas,
                      {codigoProva(), digestoProva(), papelLido == nullptr, aplicacao, projeto, usuario, papel,
                       papelLido ? textoOuNulo(*papelLido) : QVariant(QMetaType(QMetaType::QString))});
    if (alteradas.toInt() == 0)
        throw ErroRegistroAlteradoPorOutro();
}
