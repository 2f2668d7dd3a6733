#include "ModeloRelatorio.h"

#include "CatalogoRelatorios.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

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

mu::data dadosMustache(const DadosRelatorio& d, const QString& pasta, std::shared_ptr<int> inclusoes)
{
    mu::data raiz;
    for (auto it = d.variaveis.cbegin(); it != d.variaveis.cend(); ++it)
        raiz.set(it.key().toStdString(), it.value().toStdString());
    if (!d.conjunto.isEmpty()) {
        mu::data lista{mu::data::type::list};
        for (const LinhaDados& l : d.linhas) {
            mu::data linha;
            for (auto it = l.cbegin(); it != l.cend(); ++it)
                linha.set(it.key().toStdString(), it.value().toStdString());
            lista.push_back(linha);
        }
        raiz.set(d.conjunto.toStdString(), lista);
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
    const mu::data d = dadosMustache(dados, pastaRelatorios, inclusoes);
    RelatorioRenderizado r;
    r.corpo = renderizar(texto, d, QFileInfo(arquivo).fileName());
    const QString cabecalho = modeloOuPadrao(pastaRelatorios, QStringLiteral("_Cabecalho"), CabecalhoPadrao);
    r.cabecalho = renderizar(cabecalho, d, QStringLiteral("_Cabecalho.html"));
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
