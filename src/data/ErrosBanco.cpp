/*
 * Turns a QSqlError from either store into an ErroBanco that carries a program code, the native
 * code, a Portuguese message and the engine's own text. TraduzirErro runs the classifiers in a
 * fixed order: duplicate key, referential integrity, lock wait, width check, and last a general
 * message with advice. The native code decides where it can; the engine's text helps where the
 * code says too little, and a failed width check is traced back to its catalogue column through
 * the constraint name.
 */
#include "ErrosBanco.h"

#include "Catalogo.h"

#include <QRegularExpression>

namespace {

// SQLite extended result codes and PostgreSQL SQLSTATE classes.
bool duplicado(const QString& nativo, const QString& texto)
{
    // SQLite packs the extended code above the primary one: 2067 is 19 + 8 * 256 (unique) and 1555
    // is 19 + 6 * 256 (primary key). 23505 is PostgreSQL's unique violation. The text test still
    // recognises a SQLite duplicate when only the primary code 19 is reported.
    return nativo == QLatin1String("2067") || nativo == QLatin1String("1555") || nativo == QLatin1String("23505")
        || texto.contains(QLatin1String("UNIQUE constraint failed"), Qt::CaseInsensitive);
}

bool integridade(const QString& nativo)
{
    // Only foreign key failures count: 787 is 19 + 3 * 256. A failed check (23514 on PostgreSQL)
    // must not match here, or TraduzirErro would never reach the width lookup.
    return nativo == QLatin1String("787") || nativo == QLatin1String("23503");
}

// A wait on a lock another session holds that ran out: PostgreSQL's lock_timeout (55P03), SQLite's busy and
// locked codes after its busy timeout.
bool emUso(const QString& nativo)
{
    // The whole code is compared, not its low byte, so each extended form is listed: 261, 517 and
    // 773 are forms of busy (5), 262 is a form of locked (6).
    static const QStringList codigos = {QStringLiteral("55P03"), QStringLiteral("5"),   QStringLiteral("6"),
                                        QStringLiteral("261"),   QStringLiteral("517"), QStringLiteral("262"),
                                        QStringLiteral("773")};
    return codigos.contains(nativo);
}

// What the person can do about a failure the program has no message of its own for, by SQLSTATE class on the
// server store and by primary result code on the embedded one.
QString orientacao(const QString& nativo, const QString& texto)
{
    const QString classe = nativo.left(2);
    // A broken connection may leave no SQLSTATE at all, so with an empty code the engine's wording
    // decides.
    if (classe == QLatin1String("08") || nativo.startsWith(QLatin1String("57P"))
        || (nativo.isEmpty() && (texto.contains(QLatin1String("connection"), Qt::CaseInsensitive)
                                 || texto.contains(QLatin1String("server closed"), Qt::CaseInsensitive))))
        return QStringLiteral("A conexão com o servidor de banco de dados foi perdida. Verifique a rede e o servidor e "
                              "tente novamente.");
    // 42501 also belongs to class 42, so it has to be tested before the class test below, which
    // would blame the table structure.
    if (nativo == QLatin1String("42501"))
        return QStringLiteral("O usuário do banco de dados não tem permissão para esta operação. Peça ao administrador "
                              "do servidor as permissões nas tabelas (GRANT) e tente novamente.");
    // Serialization failure and deadlock: the server gave up this transaction in favour of
    // another, so repeating it can succeed.
    if (nativo == QLatin1String("40001") || nativo == QLatin1String("40P01"))
        return QStringLiteral("A operação conflitou com a de outra estação. Tente novamente.");
    if (classe == QLatin1String("53"))
        return QStringLiteral("O servidor de banco de dados está sem recursos (disco, memória ou conexões). Avise o "
                              "administrador do servidor e tente mais tarde.");
    if (classe == QLatin1String("42"))
        return QStringLiteral("A estrutura da base de dados não corresponde a esta versão do programa. Reinicie o "
                              "programa para ajustá-la ou avise o administrador.");
    if (classe == QLatin1String("22") || classe == QLatin1String("23"))
        return QStringLiteral("Um valor informado não é aceito pela base de dados. Corrija o campo e tente novamente.");
    bool numerico = false;
    // A code with letters, such as 42P01, makes toInt fail and numerico turn false, which skips
    // the SQLite branches. 1032 is 8 + 4 * 256, so its low byte is 8: it needs its own test before
    // the switch, which would otherwise give the read-only advice.
    const int primario = nativo.toInt(&numerico) & 0xff; // SQLite: extended codes keep the primary one in the low byte
    // SQLITE_READONLY_DBMOVED: the file this connection opened was replaced (a restore from another program).
    if (numerico && nativo.toInt() == 1032)
        return QStringLiteral("A base de dados foi substituída enquanto esta estação estava aberta (por exemplo, "
                              "restaurada de um backup em outra estação ou pelo medirix-cli). Esta alteração não foi "
                              "gravada: feche o Medirix e abra-o de novo para trabalhar na base atual.");
    if (numerico) {
        // Extended codes arrive here reduced to their family: 522 & 0xff is 10, an input/output
        // error. Families without a case fall through to the general advice.
        switch (primario) {
        case 8:
            return QStringLiteral("O arquivo da base de dados está somente para leitura. Verifique as permissões da "
                                  "pasta da base e tente novamente.");
        case 13:
            return QStringLiteral("O disco da base de dados está cheio. Libere espaço e tente novamente.");
        case 11:
        case 26:
            return QStringLiteral("O arquivo da base de dados está danificado. Use Ferramentas > Reparar Tabelas ou "
                                  "restaure um backup.");
        case 10:
        case 14:
            return QStringLiteral("O arquivo da base de dados não pôde ser lido ou gravado. Verifique a pasta da base "
                                  "e a rede e tente novamente.");
        default:
            break;
        }
    }
    return QStringLiteral("Tente novamente; se o erro persistir, avise o administrador com o texto abaixo.");
}

// Finds the width check named in the store's text: "CK_<TABLE>_<COLUMN>".
const Coluna* colunaDaRestricao(const QString& texto, int& largura)
{
    // Underscores are part of the match, so table and column come out as one piece, and the loop
    // below has to find where the table name ends. Only the first name in the text is used.
    static const QRegularExpression re(QStringLiteral("\\b(CK_[A-Z0-9_]+)"), QRegularExpression::CaseInsensitiveOption);
    const auto m = re.match(texto);
    if (!m.hasMatch())
        return nullptr;
    // PostgreSQL folds unquoted names to lower case, while the prefixes are built from the
    // catalogue's upper-case names.
    const QString nome = m.captured(1).toUpper();
    const Coluna* achada = nullptr;
    // One table name can begin another: CK_FASE_PRJ_X starts with both CK_FASE_ (8 characters) and
    // CK_FASE_PRJ_ (12). The longest prefix whose remainder is a real column of that table wins,
    // whatever the catalogue order.
    int maiorPrefixo = 0;
    QList<const Tabela*> tabelas;
    for (const Tabela& t : Catalogo())
        tabelas << &t;
    tabelas << &TabelaEquipe2();
    for (const Tabela* t : tabelas) {
        const QString prefixo = QStringLiteral("CK_") + t->nome + QLatin1Char('_');
        if (nome.startsWith(prefixo) && prefixo.size() > maiorPrefixo)
            if (const Coluna* c = t->coluna(nome.mid(prefixo.size()))) {
                achada = c;
                maiorPrefixo = int(prefixo.size());
            }
    }
    // Without a match largura keeps the caller's value, so it may be read only when the result is
    // not null.
    if (achada)
        largura = achada->largura;
    return achada;
}

} // namespace

// The message is kept once, as UTF-8 in the base class, and mensagem() converts it back.
ErroBanco::ErroBanco(int codigo, QString codigoNativo, QString mensagem, QString detalhe)
    : std::runtime_error(mensagem.toStdString()), codigo_(codigo), nativo_(std::move(codigoNativo)),
      detalhe_(std::move(detalhe))
{
}

QString ErroBanco::mensagemComCausa() const
{
    // The general message from TraduzirErro already ends with the trimmed engine text, so the
    // contains test keeps that text from appearing twice.
    const QString m = mensagem();
    const QString d = detalhe_.trimmed();
    if (d.isEmpty() || m.contains(d))
        return m;
    return m + QStringLiteral("\r\n") + d;
}

const QString MensagemRegistroAlterado =
    QStringLiteral("O registro foi alterado ou excluído por outro usuário. Atualize os dados e tente novamente.");

ErroBanco ErroRegistroAlteradoPorOutro()
{
    // The refusal is the program's own, so there is no native code or engine text to pass on.
    return ErroBanco(ErroRegistroAlterado, QString(), MensagemRegistroAlterado, QString());
}

QString MensagemErroBanco(int codigo, const QString& codigoNativo)
{
    // ErroLarguraCampo has no case because its message needs the column's label and width, which
    // only TraduzirErro knows.
    switch (codigo) {
    case ErroChaveDuplicada:
        return QStringLiteral("Registro duplicado!");
    case ErroIntegridadeReferencial:
        return QStringLiteral("Integridade referencial violada!");
    case ErroRegistroEmUso:
        return QStringLiteral("O registro está em uso por outra estação. Tente novamente.");
    case ErroRegistroAlterado:
        return MensagemRegistroAlterado;
    default:
        return QStringLiteral("Ocorreu o erro ") + codigoNativo;
    }
}

ErroBanco TraduzirErro(const QSqlError& erro)
{
    const QString nativo = erro.nativeErrorCode();
    const QString texto = erro.text();
    if (duplicado(nativo, texto))
        return ErroBanco(ErroChaveDuplicada, nativo, MensagemErroBanco(ErroChaveDuplicada, nativo), texto);
    if (integridade(nativo))
        return ErroBanco(ErroIntegridadeReferencial, nativo, MensagemErroBanco(ErroIntegridadeReferencial, nativo),
                         texto);
    if (emUso(nativo))
        return ErroBanco(ErroRegistroEmUso, nativo, MensagemErroBanco(ErroRegistroEmUso, nativo), texto);
    int largura = 0;
    // Reached for a check failure, since the tests above let it pass. A column without a label is
    // shown by its name.
    if (const Coluna* c = colunaDaRestricao(texto, largura))
        return ErroBanco(ErroLarguraCampo, nativo,
                         QStringLiteral("O campo \"%1\" aceita no máximo %2 caracteres.").arg(c->rotulo.isEmpty() ? c->nome : c->rotulo).arg(largura),
                         texto);
    // Any other failure: what happened and what to do in Portuguese first, the engine's own words after.
    const QString causa = texto.trimmed();
    // MensagemErroBanco ends without a full stop, hence the one added here. With code 42P01 the
    // result is "Ocorreu o erro 42P01.", the structure advice, a line break and the engine's text.
    QString mensagem = nativo.isEmpty() ? QStringLiteral("Erro de banco de dados.")
                                        : MensagemErroBanco(ErroOutro, nativo) + QLatin1Char('.');
    mensagem += QLatin1Char(' ') + orientacao(nativo, causa);
    if (!causa.isEmpty())
        mensagem += QStringLiteral("\r\n") + causa;
    return ErroBanco(ErroOutro, nativo, mensagem, texto);
}
