#include "Ini.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
// UTF-8 text in and out; section and key names compare without regard to ASCII case.
#define SI_NO_CONVERSION
#define SI_IMPLEMENTATION
#include <SimpleIni.h>

#include <string>

namespace {
QByteArray u8(const QString& s) { return s.toUtf8(); }

const QString ByteNulo = QStringLiteral("byte nulo");
const QString LinhaIncompleta = QStringLiteral("linha incompleta");

/// One piece of a line (a NUL byte splits a line in pieces) as the parser may take it; empty when it holds
/// neither a section, a key, a comment nor blanks.
QByteArray PedacoLegivel(const QByteArray& pedaco, bool& incompleto)
{
    const QByteArray t = pedaco.trimmed();
    incompleto = false;
    if (t.isEmpty() || t.startsWith(';') || t.startsWith('#'))
        return pedaco;
    if (t.startsWith('[')) {
        if (t.contains(']'))
            return pedaco;
        incompleto = true; // a section name cut short: its keys stay in a section of their own
        return t + ']';
    }
    incompleto = t.indexOf('=') <= 0;
    return incompleto ? QByteArray() : pedaco;
}

/// The text the parser reads: every line that holds a section or a key. A NUL byte would end the parser's
/// reading there; here it ends its line only. Lines that hold neither are left out and listed.
QByteArray TextoLegivel(QByteArray dados, QList<DefeitoIni>& defeitos)
{
    if (dados.startsWith("\xEF\xBB\xBF"))
        dados.remove(0, 3);
    QByteArray texto;
    texto.reserve(dados.size());
    const QList<QByteArray> linhas = dados.split('\n');
    for (int i = 0; i < linhas.size(); ++i) {
        const QList<QByteArray> pedacos = linhas.at(i).split('\0');
        bool danificada = false;
        if (pedacos.size() > 1) {
            defeitos.append({i + 1, ByteNulo});
            danificada = true;
        }
        for (const QByteArray& pedaco : pedacos) {
            bool incompleto = false;
            const QByteArray legivel = PedacoLegivel(pedaco, incompleto);
            if (incompleto && !danificada) {
                defeitos.append({i + 1, LinhaIncompleta});
                danificada = true;
            }
            texto += legivel;
            texto += '\n';
        }
    }
    return texto;
}
} // namespace

struct DocumentoIni::Dados {
    CSimpleIniA ini; // case-insensitive sections and keys
    bool ilegivel = false; ///< the last load failed on an existing file: saving would lose its keys
    QList<DefeitoIni> defeitos; ///< damaged lines of the last load: saving would lose what they held
};

DocumentoIni::DocumentoIni(QString arquivo)
    : arquivo_(std::move(arquivo)), d_(std::make_unique<Dados>())
{
    d_->ini.SetUnicode(true);
    d_->ini.SetMultiKey(false);
    d_->ini.SetSpaces(false); // "key=value", as Windows writes it
}

DocumentoIni::~DocumentoIni() = default;

bool DocumentoIni::carregar()
{
    d_->ini.Reset();
    d_->ilegivel = false;
    d_->defeitos.clear();
    QFile f(arquivo_);
    if (!f.exists())
        return true;
    if (!f.open(QIODevice::ReadOnly)) {
        d_->ilegivel = true;
        return false;
    }
    const QByteArray dados = TextoLegivel(f.readAll(), d_->defeitos);
    d_->ilegivel = d_->ini.LoadData(dados.constData(), size_t(dados.size())) < 0;
    return !d_->ilegivel;
}

bool DocumentoIni::salvar() const
{
    std::string texto;
    if (d_->ilegivel || !d_->defeitos.isEmpty() || d_->ini.Save(texto) < 0)
        return false;
    QSaveFile f(arquivo_);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    if (f.write(texto.data(), qint64(texto.size())) != qint64(texto.size()))
        return false;
    return f.commit();
}

const QList<DefeitoIni>& DocumentoIni::defeitos() const { return d_->defeitos; }

void DocumentoIni::aceitarDefeitos() { d_->defeitos.clear(); }

QString DocumentoIni::ler(const QString& secao, const QString& chave, const QString& padrao) const
{
    const char* v = d_->ini.GetValue(u8(secao).constData(), u8(chave).constData(), nullptr);
    return v ? QString::fromUtf8(v) : padrao;
}

bool DocumentoIni::gravar(const QString& secao, const QString& chave, const QString& valor)
{
    return d_->ini.SetValue(u8(secao).constData(), u8(chave).constData(), u8(valor).constData()) >= 0;
}

bool DocumentoIni::apagarChave(const QString& secao, const QString& chave)
{
    return d_->ini.Delete(u8(secao).constData(), u8(chave).constData());
}

bool DocumentoIni::apagarSecao(const QString& secao)
{
    return d_->ini.Delete(u8(secao).constData(), nullptr);
}

QStringList DocumentoIni::chaves(const QString& secao) const
{
    CSimpleIniA::TNamesDepend nomes;
    d_->ini.GetAllKeys(u8(secao).constData(), nomes);
    nomes.sort(CSimpleIniA::Entry::LoadOrder());
    QStringList r;
    for (const auto& n : nomes)
        r << QString::fromUtf8(n.pItem);
    return r;
}

QStringList DocumentoIni::secoes() const
{
    CSimpleIniA::TNamesDepend nomes;
    d_->ini.GetAllSections(nomes);
    nomes.sort(CSimpleIniA::Entry::LoadOrder());
    QStringList r;
    for (const auto& n : nomes)
        r << QString::fromUtf8(n.pItem);
    return r;
}

bool GravarIni(const QString& arquivo, const QString& secao, const QString& chave, const QString& valor)
{
    if (secao.trimmed().isEmpty() || chave.trimmed().isEmpty())
        return true;
    DocumentoIni ini(arquivo);
    return ini.carregar() && ini.gravar(secao, chave, valor) && ini.salvar();
}

QString LerIni(const QString& arquivo, const QString& secao, const QString& chave, const QString& padrao)
{
    if (secao.trimmed().isEmpty() || chave.trimmed().isEmpty())
        return QString();
    DocumentoIni ini(arquivo);
    if (!ini.carregar())
        return padrao;
    return ini.ler(secao, chave, padrao);
}

bool ApagarChaveIni(const QString& arquivo, const QString& secao, const QString& chave)
{
    DocumentoIni ini(arquivo);
    if (!ini.carregar())
        return false;
    return !ini.apagarChave(secao, chave) || ini.salvar();
}

bool ApagarSecaoIni(const QString& arquivo, const QString& secao)
{
    DocumentoIni ini(arquivo);
    if (!ini.carregar())
        return false;
    return !ini.apagarSecao(secao) || ini.salvar();
}

LaudoIni RepararIni(const QString& arquivo, const QDateTime& agora)
{
    LaudoIni laudo;
    DocumentoIni ini(arquivo);
    ini.carregar();
    laudo.defeitos = ini.defeitos();
    if (laudo.defeitos.isEmpty())
        return laudo;
    const QFileInfo info(arquivo);
    const QString base = info.absolutePath() + QLatin1Char('/') + info.completeBaseName()
        + QStringLiteral("-danificado-") + agora.toString(QStringLiteral("yyyyMMdd-HHmmss"));
    const QString extensao = info.suffix().isEmpty() ? QString() : QLatin1Char('.') + info.suffix();
    QString copia = base + extensao;
    for (int n = 2; QFileInfo::exists(copia); ++n)
        copia = base + QLatin1Char('-') + QString::number(n) + extensao;
    // The copy keeps the file's permissions: it may hold what only its owner may read.
    if (!QFile::copy(arquivo, copia))
        return laudo;
    laudo.copia = copia;
    ini.aceitarDefeitos();
    laudo.regravado = ini.salvar();
    return laudo;
}

QString DescreverDefeitos(const QList<DefeitoIni>& defeitos)
{
    QStringList partes;
    for (const DefeitoIni& d : defeitos)
        partes << QStringLiteral("linha %1 (%2)").arg(d.linha).arg(d.motivo);
    return partes.join(QStringLiteral(", "));
}
