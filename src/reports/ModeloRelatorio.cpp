#include "ModeloRelatorio.h"

#include "CatalogoRelatorios.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <kainjow/mustache.hpp>

namespace mu = kainjow::mustache;

namespace {

const QString CabecalhoPadrao = QStringLiteral(
    "<table width=\"100%\" cellspacing=\"0\"><tr><td><b style=\"font-size:14pt\">{{titulo}}</b><br/>{{subtitulo}}"
    "</td><td align=\"right\" valign=\"top\">Emissão: {{dtEmissao}}</td></tr></table><hr/>");
const QString RodapePadrao = QStringLiteral(
    "<hr/><table width=\"100%\"><tr><td>Medirix</td><td align=\"right\">Página {{pagina}} de {{paginas}}</td></tr></table>");
// A partial that includes itself would never end.
constexpr int LimiteInclusoes = 200;

bool lerArquivo(const QString& caminho, QString& texto)
{
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    texto = QString::fromUtf8(f.readAll());
    return true;
}

// A typed word longer than a narrow column (a description of 40 characters without a blank) gets a break
// opportunity every few characters, so that it wraps inside its column instead of pushing the table past the
// margin. The exports that copy the text drop the marks again.
QString comQuebras(const QString& valor)
{
    constexpr int Longa = 20, Trecho = 10;
    QString saida;
    int corrida = 0;
    for (QChar c : valor) {
        corrida = c.isSpace() ? 0 : corrida + 1;
        if (corrida > Longa && (corrida - 1) % Trecho == 0)
            saida += QChar(QuebraOpcional);
        saida += c;
    }
    return saida;
}

mu::data dadosLinha(const LinhaDados& l)
{
    mu::data linha;
    for (qsizetype i = 0; i < l.colunas().size(); ++i)
        linha.set(l.colunas().at(i).toStdString(), comQuebras(l.valores().value(i)).toStdString());
    return linha;
}

// `comConjunto`: with the rows of the data set (the body); the page header and footer have the variables only.
mu::data dadosMustache(const DadosRelatorio& d, const QString& pasta, std::shared_ptr<int> inclusoes, bool comConjunto)
{
    mu::data raiz;
    for (auto it = d.variaveis.cbegin(); it != d.variaveis.cend(); ++it)
        raiz.set(it.key().toStdString(), it.value().toStdString());
    if (comConjunto && !d.conjunto.isEmpty()) {
        mu::data lista{mu::data::type::list};
        for (const LinhaDados& l : d.linhas)
            lista.push_back(dadosLinha(l));
        raiz.set(d.conjunto.toStdString(), lista);
    }
    for (auto it = d.listas.cbegin(); it != d.listas.cend(); ++it) {
        mu::data lista{mu::data::type::list};
        for (const LinhaDados& l : it.value())
            lista.push_back(dadosLinha(l));
        raiz.set(it.key().toStdString(), lista);
    }
    const QFileInfoList parciais = QDir(pasta).entryInfoList({QStringLiteral("_*.html")}, QDir::Files);
    for (const QFileInfo& f : parciais) {
        const QString caminho = f.absoluteFilePath();
        raiz.set(f.completeBaseName().toStdString(), mu::data{mu::partial{[caminho, inclusoes]() {
                     QString texto;
                     if (++*inclusoes > LimiteInclusoes || !lerArquivo(caminho, texto))
                         return std::string();
                     return texto.toStdString();
                 }}});
    }
    return raiz;
}

QString renderizar(const QString& modelo, const mu::data& dados, const QString& nome)
{
    mu::mustache m{modelo.toStdString()};
    std::string saida;
    if (m.is_valid())
        saida = m.render(dados);
    if (!m.is_valid())
        throw ErroRelatorio(QStringLiteral("Modelo de relatório inválido: %1\n%2")
                                .arg(nome, QString::fromStdString(m.error_message())));
    return QString::fromStdString(saida);
}

// The body: each section of the data set ({{#conjunto}}...{{/conjunto}}) is rendered row by row and the rest of
// the template once, so that a long list never becomes one tree of template data. A template whose sections
// cannot be told apart this way is rendered whole.
QString renderizarCorpo(const QString& modelo, const DadosRelatorio& d, const QString& pasta,
                        const std::shared_ptr<int>& inclusoes, const QString& nome)
{
    if (!mu::mustache(modelo.toStdString()).is_valid() || d.conjunto.isEmpty())
        return renderizar(modelo, dadosMustache(d, pasta, inclusoes, true), nome);
    const QString abre = QStringLiteral("{{#%1}}").arg(d.conjunto), fecha = QStringLiteral("{{/%1}}").arg(d.conjunto);
    // Each section is left in the rest of the template as a mark that no template text holds.
    const QString marca = QStringLiteral("\x01%1\x02");
    QString resto;
    std::vector<std::unique_ptr<mu::mustache>> secoes;
    qsizetype pos = 0;
    for (qsizetype i = modelo.indexOf(abre); i >= 0; i = modelo.indexOf(abre, pos)) {
        const qsizetype f = modelo.indexOf(fecha, i + abre.size());
        const QString interno = modelo.mid(i + abre.size(), f - i - abre.size());
        if (f < 0 || interno.contains(abre) || modelo.contains(QLatin1Char('\x01')))
            return renderizar(modelo, dadosMustache(d, pasta, inclusoes, true), nome);
        resto += modelo.mid(pos, i - pos) + marca.arg(secoes.size());
        secoes.push_back(std::make_unique<mu::mustache>(interno.toStdString()));
        if (!secoes.back()->is_valid())
            return renderizar(modelo, dadosMustache(d, pasta, inclusoes, true), nome);
        pos = f + fecha.size();
    }
    resto += modelo.mid(pos);

    mu::data raiz = dadosMustache(d, pasta, inclusoes, false);
    // The inverted sections ({{^conjunto}}) see whether the set has rows.
    mu::data presenca{mu::data::type::list};
    if (!d.linhas.isEmpty())
        presenca.push_back(mu::data{});
    raiz.set(d.conjunto.toStdString(), presenca);
    *inclusoes = 0;
    const QString fora = renderizar(resto, raiz, nome);

    QString corpo;
    static const QRegularExpression marcas(QStringLiteral("\x01(\\d+)\x02"));
    qsizetype ultimo = 0;
    for (auto it = marcas.globalMatch(fora); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        corpo += QStringView(fora).mid(ultimo, m.capturedStart() - ultimo);
        mu::mustache& secao = *secoes.at(size_t(m.captured(1).toInt()));
        for (const LinhaDados& l : d.linhas) {
            const mu::data linha = dadosLinha(l);
            mu::context<std::string> contexto{&raiz};
            contexto.push(&linha);
            *inclusoes = 0;
            corpo += QString::fromStdString(secao.render(contexto));
        }
        ultimo = m.capturedEnd();
    }
    corpo += QStringView(fora).mid(ultimo);
    return corpo;
}

QString modeloOuPadrao(const QString& pasta, const QString& nome, const QString& padrao)
{
    QString texto;
    return lerArquivo(ArquivoModelo(pasta, nome), texto) ? texto : padrao;
}

} // namespace

void ExigirModelo(const QString& pastaRelatorios, const QString& modelo)
{
    const QString arquivo = ArquivoModelo(pastaRelatorios, modelo);
    if (!QFileInfo::exists(arquivo))
        throw ErroRelatorio(QStringLiteral("Modelo de relatório não encontrado: %1").arg(QDir::toNativeSeparators(arquivo)));
}

RelatorioRenderizado RenderizarRelatorio(const QString& pastaRelatorios, const QString& modelo,
                                         const DadosRelatorio& dados)
{
    ExigirModelo(pastaRelatorios, modelo);
    const QString arquivo = ArquivoModelo(pastaRelatorios, modelo);
    QString texto;
    if (!lerArquivo(arquivo, texto))
        throw ErroRelatorio(QStringLiteral("Não foi possível ler o modelo de relatório %1").arg(QDir::toNativeSeparators(arquivo)));
    auto inclusoes = std::make_shared<int>(0);
    RelatorioRenderizado r;
    {
        r.corpo = renderizarCorpo(texto, dados, pastaRelatorios, inclusoes, QFileInfo(arquivo).fileName());
        const QString cabecalho = modeloOuPadrao(pastaRelatorios, QStringLiteral("_Cabecalho"), CabecalhoPadrao);
        // The rows only for a header that names the data set.
        const bool comConjunto = !dados.conjunto.isEmpty() && cabecalho.contains(dados.conjunto);
        r.cabecalho = renderizar(cabecalho, dadosMustache(dados, pastaRelatorios, inclusoes, comConjunto),
                                 QStringLiteral("_Cabecalho.html"));
    }
    // The footer is rendered for every page: without the rows, so that a page of a long report costs what a page
    // of a short one does.
    const mu::data d = dadosMustache(dados, pastaRelatorios, inclusoes, false);
    const QString rodape = modeloOuPadrao(pastaRelatorios, QStringLiteral("_Rodape"), RodapePadrao);
    renderizar(rodape, d, QStringLiteral("_Rodape.html")); // a broken footer is reported now, not while printing
    r.rodape = [rodape, d, inclusoes](int pagina, int paginas) {
        *inclusoes = 0;
        mu::data pagData = d;
        pagData.set("pagina", std::to_string(pagina));
        pagData.set("paginas", std::to_string(paginas));
        mu::mustache m{rodape.toStdString()};
        return QString::fromStdString(m.render(pagData));
    };
    return r;
}
