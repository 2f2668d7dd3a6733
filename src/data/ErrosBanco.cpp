#include "ErrosBanco.h"

#include "Catalogo.h"

#include <QRegularExpression>

namespace {

// SQLite extended result codes and PostgreSQL SQLSTATE classes.
bool duplicado(const QString& nativo, const QString& texto)
{
    return nativo == QLatin1String("2067") || nativo == QLatin1String("1555") || nativo == QLatin1String("23505")
        || texto.contains(QLatin1String("UNIQUE constraint failed"), Qt::CaseInsensitive);
}

bool integridade(const QString& nativo)
{
    return nativo == QLatin1String("787") || nativo == QLatin1String("23503");
}

// A wait on a lock another session holds that ran out: PostgreSQL's lock_timeout (55P03), SQLite's busy and
// locked codes after its busy timeout.
bool emUso(const QString& nativo)
{
    static const QStringList codigos = {QStringLiteral("55P03"), QStringLiteral("5"),   QStringLiteral("6"),
                                        QStringLiteral("261"),   QStringLiteral("517"), QStringLiteral("262"),
                                        QStringLiteral("773")};
    return codigos.contains(nativo);
}

// Finds the width check named in the store's text: "CK_<TABLE>_<COLUMN>".
const Coluna* colunaDaRestricao(const QString& texto, int& largura)
{
    static const QRegularExpression re(QStringLiteral("\\b(CK_[A-Z0-9_]+)"), QRegularExpression::CaseInsensitiveOption);
    const auto m = re.match(texto);
    if (!m.hasMatch())
        return nullptr;
    const QString nome = m.captured(1).toUpper();
    const Coluna* achada = nullptr;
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
    if (achada)
        largura = achada->largura;
    return achada;
}

} // namespace

ErroBanco::ErroBanco(int codigo, QString codigoNativo, QString mensagem, QString detalhe)
    : std::runtime_error(mensagem.toStdString()), codigo_(codigo), nativo_(std::move(codigoNativo)),
      detalhe_(std::move(detalhe))
{
}

QString ErroBanco::mensagemComCausa() const
{
    const QString m = mensagem();
    const QString d = detalhe_.trimmed();
    if (d.isEmpty() || m.contains(d))
        return m;
    return m + QStringLiteral("\r\n") + d;
}

QString MensagemErroBanco(int codigo, const QString& codigoNativo)
{
    switch (codigo) {
    case ErroChaveDuplicada:
        return QStringLiteral("Registro duplicado!");
    case ErroIntegridadeReferencial:
        return QStringLiteral("Integridade referencial violada!");
    case ErroRegistroEmUso:
        return QStringLiteral("O registro está em uso por outra estação. Tente novamente.");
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
    if (const Coluna* c = colunaDaRestricao(texto, largura))
        return ErroBanco(ErroLarguraCampo, nativo,
                         QStringLiteral("O campo \"%1\" aceita no máximo %2 caracteres.").arg(c->rotulo.isEmpty() ? c->nome : c->rotulo).arg(largura),
                         texto);
    // An error the engine gave no code for is told in its own words.
    if (nativo.isEmpty())
        return ErroBanco(ErroOutro, nativo, texto.trimmed().isEmpty() ? QStringLiteral("Erro de banco de dados.") : texto.trimmed(),
                         texto);
    return ErroBanco(ErroOutro, nativo, MensagemErroBanco(ErroOutro, nativo), texto);
}
