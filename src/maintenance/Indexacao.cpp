/*
 * Rebuilds or recreates indexes table by table and turns the outcomes into log lines, so a
 * database error in one table does not stop the run. Tables arrive under their file names and are
 * mapped through the catalogue to their database names. IndexarTabela reindexes inside a
 * transaction, while RestaurarTabela issues the catalogue's creation commands one at a time. The
 * two plural functions call these in the order given and frame the lines with a start and an end
 * line.
 */
#include "Indexacao.h"

#include "Catalogo.h"
#include "ModuloDados.h"
#include "Reparo.h"

#include <algorithm>

namespace {

// The catalogue table of a file name, only when its name is the file's (not the transient team copy).
const Tabela* tabelaDoArquivo(const QString& arquivo)
{
    const Tabela* t = TabelaCatalogo(arquivo);
    return t && t->arquivo.compare(arquivo.trimmed(), Qt::CaseInsensitive) == 0 ? t : nullptr;
}

// A name the catalogue does not match passes through unchanged, so tables outside it can be
// indexed too.
QString nomeDaTabela(const QString& arquivo)
{
    const Tabela* t = tabelaDoArquivo(arquivo);
    return t ? t->nome : arquivo;
}

} // namespace

QStringList TabelasIndexaveis(TfdmApf& dm)
{
    QStringList arquivos;
    for (const QString& nome : TabelasDaBase(dm)) {
        if (nome.startsWith(QLatin1String("sqlite_"), Qt::CaseInsensitive))
            continue;
        // The entry's file name is used only when its own table name matches; another table that
        // leads to the same entry keeps its own name.
        const Tabela* t = TabelaCatalogo(nome);
        arquivos << (t && t->nome.compare(nome, Qt::CaseInsensitive) == 0 ? t->arquivo : nome);
    }
    std::sort(arquivos.begin(), arquivos.end(),
              [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    return arquivos;
}

QString IndexarTabela(TfdmApf& dm, const QString& arquivo)
{
    // IdentificadorTabela throws for a table the database lacks; inside the try, that too becomes
    // a failure line.
    try {
        const QString id = IdentificadorTabela(dm, nomeDaTabela(arquivo));
        // Declared before the transaction, so the transaction ends first and the old waiting time
        // comes back afterwards.
        EsperaCurta espera(dm);
        Transacao tr(dm);
        if (dm.tipoBase() == TipoBase::PostgreSQL) {
            // Held elsewhere = cannot be opened exclusively.
            dm.ExecutarComando(QStringLiteral("LOCK TABLE %1 IN ACCESS EXCLUSIVE MODE NOWAIT").arg(id));
            dm.ExecutarComando(QStringLiteral("REINDEX TABLE %1").arg(id));
        } else {
            dm.ExecutarComando(QStringLiteral("REINDEX %1").arg(id));
        }
        tr.confirmar();
    } catch (const ErroBanco&) {
        return QStringLiteral("Não foi possível indexar a tabela %1...").arg(arquivo);
    }
    return QStringLiteral("Tabela %1 indexada com sucesso...").arg(arquivo);
}

QString RestaurarTabela(TfdmApf& dm, const QString& arquivo)
{
    const Tabela* t = tabelaDoArquivo(arquivo);
    if (!t)
        return QString();
    // Each index on its own: an existing key does not keep a missing named index from being created. The table is
    // restored when something was missing and every index is there afterwards.
    bool falhou = false, criou = false;
    for (const QString& comando : QStringList{ComandoCriarIndiceChave(*t)} + ComandosCriarIndicesSecundarios(*t, dm.tipoBase())) {
        try {
            dm.ExecutarComando(comando);
            criou = true;
        } catch (const ErroBanco& e) {
            // An index already there is no failure, but does not count as created either: with the
            // key present and one named index missing, falhou stays false, criou becomes true and
            // the table is reported as restored.
            if (!JaExisteNaBase(e))
                falhou = true;
        }
    }
    return falhou || !criou ? QStringLiteral("Não foi possível restaurar a tabela %1...").arg(arquivo)
                  : QStringLiteral("Tabela %1 restaurada com sucesso...").arg(arquivo);
}

QStringList IndexarTabelas(TfdmApf& dm, const QStringList& arquivos)
{
    QStringList log{QStringLiteral("Indexação iniciada..."), QString()};
    for (const QString& a : arquivos)
        log << IndexarTabela(dm, a);
    log << QString() << QStringLiteral("Indexação concluída...");
    return log;
}

QStringList RestaurarTabelas(TfdmApf& dm, const QStringList& arquivos)
{
    QStringList log{QStringLiteral("Restauração iniciada..."), QString()};
    for (const QString& a : arquivos) {
        const QString linha = RestaurarTabela(dm, a);
        if (!linha.isEmpty())
            log << linha;
    }
    log << QString() << QStringLiteral("Restauração concluída...");
    return log;
}
