/*
 * Builds a table of a project's functions and writes such a table as CSV. `MontarArquivoFuncoes`
 * fixes the columns by project category and adds one row per function, and `GravarCsvFuncoes`
 * formats whatever columns and rows it is given. The cells keep their variant type until then,
 * because the type decides how a cell is written.
 */
#include "ExportacaoFuncoes.h"

#include "ErroContagem.h"
#include "Projetos.h"
#include "ServicoFuncoes.h"
#include "Utilitarios.h"

#include <QSaveFile>

namespace {

// An empty text becomes a null cell, the form in which the rows mark a cell without content.
QVariant nuloSeVazio(const QString& texto) { return texto.isEmpty() ? QVariant() : QVariant(texto); }

QString campoCsv(const QVariant& valor)
{
    if (valor.isNull())
        return QString();
    // Doubles return here, before the quoting test, so their decimal comma does not bring quotes.
    if (valor.typeId() == QMetaType::Double)
        return FormatarNumero(valor.toDouble(), 2);
    QString texto = valor.toString();
    // Quotes inside the field are doubled: a"b;c is written as "a""b;c".
    if (texto.contains(QLatin1Char(';')) || texto.contains(QLatin1Char('"')) || texto.contains(QLatin1Char('\n'))
        || texto.contains(QLatin1Char('\r')) || texto.contains(QLatin1Char(',')))
        texto = QLatin1Char('"') + texto.replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
    return texto;
}

} // namespace

ArquivoFuncoes MontarArquivoFuncoes(TfdmApf& dm, const QString& aplicativo, const QString& projeto)
{
    const Projeto p = ProjetoGravado(dm, aplicativo, projeto);
    const bool melhoria = p.categoria == Codigos::Melhoria;
    ArquivoFuncoes a{p.aplicativo, p.projeto, p.categoria, {}, {}};
    a.colunas = {{QStringLiteral("Função")},           {QStringLiteral("Descrição")},
                 {QStringLiteral("Tipos de Registro")}, {QStringLiteral("Arquivos Referenciados")},
                 {QStringLiteral("Tipos de Dados")},    {QStringLiteral("Complexidade")},
                 {QStringLiteral("Pontos de Função"), true}};
    // These two headings go with the two cells added to each row below: seven columns for
    // development, nine for an enhancement.
    if (melhoria)
        a.colunas << ColunaArquivoFuncoes{QStringLiteral("Melhoria")} << ColunaArquivoFuncoes{QStringLiteral("Identificador")};
    for (NaturezaFuncao n : {NaturezaFuncao::Dados, NaturezaFuncao::Transacao}) {
        for (const Funcao& f : LerFuncoesProjeto(dm, n, p.categoria, p.aplicativo, p.projeto)) {
            const bool dados = n == NaturezaFuncao::Dados;
            // The one count goes under the heading of the function's nature, and the other
            // heading's cell stays null.
            QVariantList linha{f.tipo,
                               f.descricao,
                               dados ? QVariant(f.contagem) : QVariant(),
                               dados ? QVariant() : QVariant(f.contagem),
                               f.itensDados,
                               f.complexidade,
                               f.pontos};
            // Only a function with `projetoD`, a copy from the baseline, shows its identifier; the
            // import refuses one on an included function.
            if (melhoria)
                linha << nuloSeVazio(f.melhoria) << (f.projetoD.isEmpty() ? QVariant() : QVariant(f.id));
            a.linhas << linha;
        }
    }
    return a;
}

void GravarCsvFuncoes(const ArquivoFuncoes& a, const QString& nome)
{
    QStringList texto;
    QStringList titulos;
    for (const ColunaArquivoFuncoes& c : a.colunas)
        titulos << campoCsv(c.titulo);
    texto << titulos.join(QLatin1Char(';'));
    for (const QVariantList& linha : a.linhas) {
        QStringList campos;
        for (const QVariant& v : linha)
            campos << campoCsv(v);
        texto << campos.join(QLatin1Char(';'));
    }
    // QSaveFile writes to a temporary file and replaces the target at `commit`, so a failure
    // leaves an existing file as it was.
    QSaveFile f(nome);
    const QByteArray bytes = "\xEF\xBB\xBF" + (texto.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8();
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit())
        throw ErroContagem(QStringLiteral("Não foi possível gravar o arquivo %1: %2").arg(nome, f.errorString()));
}
