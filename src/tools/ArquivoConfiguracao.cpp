/*
 * Lists and edits the settings through a DocumentoIni kept in memory. Listing reads that copy,
 * while a change goes to a fresh copy of the file, which is checked, altered and saved before the
 * listing copy is reloaded. The file must be loaded with carregar before the lists have content.
 * The same key test guards both the listing and the change.
 */
#include "ArquivoConfiguracao.h"

#include <QFileInfo>

ArquivoConfiguracao::ArquivoConfiguracao(QString arquivo) : arquivo_(std::move(arquivo)), ini_(arquivo_) {}

bool ArquivoConfiguracao::carregar()
{
    // A missing file has nothing to edit; DocumentoIni would read it as empty.
    const QFileInfo f(arquivo_);
    if (!f.exists() || !f.isFile()) {
        // Loaded even so, so that sections from an earlier load do not stay listed; the result is
        // still false.
        ini_.carregar();
        return false;
    }
    return ini_.carregar();
}

QStringList ArquivoConfiguracao::secoes() const
{
    QStringList r = ini_.secoes();
    r.removeAll(QString()); // lines before the first section belong to none
    return r;
}

QStringList ArquivoConfiguracao::linhas(const QString& secao) const
{
    QStringList r;
    for (const QString& chave : ini_.chaves(secao)) {
        const QString valor = ChaveProtegida(secao, chave) ? QString::fromLatin1(ValorMascarado) : ini_.ler(secao, chave);
        r << chave + QLatin1Char('=') + valor;
    }
    return r;
}

GravacaoConfiguracao ArquivoConfiguracao::gravar(const QString& secao, const QString& chave, const QString& valor)
{
    if (secao.trimmed().isEmpty() || chave.trimmed().isEmpty())
        return GravacaoConfiguracao::Ignorada;
    // Tested before the file is opened, so a protected key gives Protegida even when the file is
    // missing.
    if (ChaveProtegida(secao, chave))
        return GravacaoConfiguracao::Protegida;
    // The file as it is now: another program may have changed it since it was listed.
    DocumentoIni atual(arquivo_);
    if (!QFileInfo(arquivo_).isFile() || !atual.carregar())
        return GravacaoConfiguracao::Falha;
    // Names match without regard to case. Without this test the write below would add a new key.
    if (!atual.secoes().contains(secao, Qt::CaseInsensitive) || !atual.chaves(secao).contains(chave, Qt::CaseInsensitive))
        return GravacaoConfiguracao::Inexistente;
    // A failed save leaves ini_ untouched, since only the separate copy was changed.
    if (!atual.gravar(secao, chave, valor) || !atual.salvar())
        return GravacaoConfiguracao::Falha;
    ini_.carregar();
    return GravacaoConfiguracao::Gravada;
}

std::pair<QString, QString> ArquivoConfiguracao::DividirLinha(const QString& linha)
{
    const qsizetype igual = linha.indexOf(QLatin1Char('='));
    if (igual < 0)
        return {linha.trimmed(), QString()};
    // Only the first "=" splits: "a = b=c" gives "a" and "b=c".
    return {linha.left(igual).trimmed(), linha.mid(igual + 1).trimmed()};
}

bool ArquivoConfiguracao::ChaveProtegida(const QString& secao, const QString& chave)
{
    return secao.trimmed().compare(QLatin1String("CurrentVersion"), Qt::CaseInsensitive) == 0
        && chave.trimmed().compare(QLatin1String("SupervisorPassword"), Qt::CaseInsensitive) == 0;
}
