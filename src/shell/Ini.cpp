#include "Ini.h"

#include <QFile>
#include <QSaveFile>
// UTF-8 text in and out; section and key names compare without regard to ASCII case.
#define SI_NO_CONVERSION
#define SI_IMPLEMENTATION
#include <SimpleIni.h>

#include <string>

namespace {
QByteArray u8(const QString& s) { return s.toUtf8(); }
}

struct DocumentoIni::Dados {
    CSimpleIniA ini; // case-insensitive sections and keys
    bool ilegivel = false; ///< the last load failed on an existing file: saving would lose its keys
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
    QFile f(arquivo_);
    if (!f.exists())
        return true;
    if (!f.open(QIODevice::ReadOnly)) {
        d_->ilegivel = true;
        return false;
    }
    const QByteArray dados = f.readAll();
    d_->ilegivel = d_->ini.LoadData(dados.constData(), size_t(dados.size())) < 0;
    return !d_->ilegivel;
}

bool DocumentoIni::salvar() const
{
    std::string texto;
    if (d_->ilegivel || d_->ini.Save(texto) < 0)
        return false;
    QSaveFile f(arquivo_);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    if (f.write(texto.data(), qint64(texto.size())) != qint64(texto.size()))
        return false;
    return f.commit();
}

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
