#include "Ini.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QStringDecoder>
#include <QStringEncoder>
// UTF-8 text in and out; section and key names compare without regard to ASCII case.
#define SI_NO_CONVERSION
#define SI_IMPLEMENTATION
#include <SimpleIni.h>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {
QByteArray u8(const QString& s) { return s.toUtf8(); }

const QString ByteNulo = QStringLiteral("byte nulo");
const QString LinhaIncompleta = QStringLiteral("linha incompleta");
const QString ChaveRepetida = QStringLiteral("chave repetida");
const QString SecaoRepetida = QStringLiteral("seção repetida");
const QString ForaDaLeitura = QStringLiteral("chaves fora da leitura");

const QString Utf8 = QStringLiteral("UTF-8");
const QString Utf8Bom = QStringLiteral("UTF-8 com marca de ordem de bytes");
const QString Utf16Le = QStringLiteral("UTF-16LE");
const QString Utf16Be = QStringLiteral("UTF-16BE");

// Windows-1252 differs from Latin-1 only in 0x80..0x9F; the five bytes it leaves undefined read as the control
// characters of the same number, as Windows reads them, so that they are written back unchanged in meaning.
const char16_t Cp1252[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                             0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                             0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                             0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

QString TextoWindows1252(const QByteArray& bytes)
{
    QString s;
    s.reserve(bytes.size());
    for (char c : bytes) {
        const uchar b = uchar(c);
        s += (b >= 0x80 && b < 0xA0) ? QChar(Cp1252[b - 0x80]) : QChar(b);
    }
    return s;
}

/// One line of bytes as text: UTF-8 when it is valid UTF-8, Windows-1252 otherwise.
QString TextoLinha(const QByteArray& bytes, bool& windows1252)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString s = utf8.decode(bytes);
    if (!utf8.hasError())
        return s;
    windows1252 = true;
    return TextoWindows1252(bytes);
}

/// Section and key names compare as the INI parser compares them: ASCII letters without regard to case.
QString Dobrado(QString s)
{
    for (QChar& c : s)
        if (c.unicode() < 128)
            c = c.toLower();
    return s;
}

/// UTF-16 written without its byte-order mark: the first characters alternate with NUL bytes.
bool PareceUtf16SemMarca(const QByteArray& dados)
{
    if (dados.size() < 8)
        return false;
    for (int paridade : {0, 1}) {
        bool alterna = true;
        for (int i = 0; i < 8 && alterna; ++i)
            alterna = (dados.at(i) == '\0') == ((i % 2) != paridade);
        if (alterna)
            return true;
    }
    return false;
}

/// The file's text, split in lines without their line ends. False (with the encoding named) when the file is in
/// an encoding this reader does not take.
bool DecodificarLinhas(QByteArray dados, QStringList& linhas, QString& codificacao, bool& crlf, bool& windows1252)
{
    const auto utf16 = [&](QStringDecoder::Encoding e, const QString& nome) {
        codificacao = nome;
        QStringDecoder d(e, QStringDecoder::Flag::Stateless);
        const QString texto = d.decode(QByteArrayView(dados).sliced(2));
        if (d.hasError() || dados.size() % 2 != 0)
            return false;
        crlf = texto.contains(QLatin1String("\r\n"));
        linhas = texto.split(QLatin1Char('\n'));
        return true;
    };
    if (dados.startsWith(QByteArray("\xFF\xFE\x00\x00", 4)) || dados.startsWith(QByteArray("\x00\x00\xFE\xFF", 4))) {
        codificacao = QStringLiteral("UTF-32");
        return false;
    }
    if (dados.startsWith("\xFF\xFE"))
        return utf16(QStringDecoder::Utf16LE, Utf16Le);
    if (dados.startsWith("\xFE\xFF"))
        return utf16(QStringDecoder::Utf16BE, Utf16Be);
    codificacao = Utf8;
    if (dados.startsWith("\xEF\xBB\xBF")) {
        dados.remove(0, 3);
        codificacao = Utf8Bom;
    } else if (PareceUtf16SemMarca(dados)) {
        codificacao = QStringLiteral("UTF-16 sem marca de ordem de bytes");
        return false;
    }
    crlf = dados.contains("\r\n");
    const QList<QByteArray> brutas = dados.split('\n');
    linhas.reserve(brutas.size());
    for (const QByteArray& b : brutas) {
        // A NUL byte ends the line's text: what follows it is not decoded.
        const qsizetype nulo = b.indexOf('\0');
        QString s = TextoLinha(nulo < 0 ? b : b.left(nulo), windows1252);
        if (nulo >= 0)
            s += QChar(0);
        linhas << s;
    }
    return true;
}

struct ResultadoLeitura {
    QByteArray texto;        ///< what the parser reads: UTF-8, only the lines it may take
    QList<DefeitoIni> defeitos;
    int linhasIni = 0;       ///< sections and keys met, taken or not
    int linhasOutras = 0;    ///< lines that are neither blank, a comment, a section nor a key
};

/// Sorts the lines: blanks, comments, the first of every section and the first of every key in it go to the
/// parser; a NUL byte ends its line's text; the rest is left out and listed.
ResultadoLeitura LerLinhas(const QStringList& linhas)
{
    ResultadoLeitura r;
    QSet<QString> secoes{QString()};
    QSet<QString> chaves; // of the section being read
    bool pulando = false; // the keys under a damaged or repeated section name are left out
    int primeiraPulada = 0, ultimaPulada = 0;
    const auto fecharPulo = [&] {
        if (primeiraPulada > 0)
            r.defeitos.append({primeiraPulada, ForaDaLeitura, ultimaPulada > primeiraPulada ? ultimaPulada : 0});
        primeiraPulada = ultimaPulada = 0;
    };
    for (int i = 0; i < linhas.size(); ++i) {
        const int numero = i + 1;
        QString linha = linhas.at(i);
        if (linha.endsWith(QLatin1Char('\r')))
            linha.chop(1);
        const qsizetype nulo = linha.indexOf(QChar(0));
        bool danificada = false;
        if (nulo >= 0) {
            linha.truncate(nulo);
            r.defeitos.append({numero, ByteNulo});
            danificada = true;
        }
        const QString t = linha.trimmed();
        const auto incompleta = [&] {
            if (!danificada)
                r.defeitos.append({numero, LinhaIncompleta});
        };
        if (t.isEmpty() || t.startsWith(QLatin1Char(';')) || t.startsWith(QLatin1Char('#'))) {
            r.texto += linha.toUtf8() + '\n';
            continue;
        }
        if (t.startsWith(QLatin1Char('['))) {
            fecharPulo();
            const qsizetype fim = t.indexOf(QLatin1Char(']'));
            if (fim < 0) {
                // A section name cut short: its keys would go into a section of another name.
                ++r.linhasOutras;
                incompleta();
                pulando = true;
                continue;
            }
            ++r.linhasIni;
            const QString nome = Dobrado(t.mid(1, fim - 1).trimmed());
            if (secoes.contains(nome)) {
                r.defeitos.append({numero, SecaoRepetida});
                pulando = true;
                continue;
            }
            secoes.insert(nome);
            chaves.clear();
            pulando = false;
            r.texto += linha.toUtf8() + '\n';
            continue;
        }
        const qsizetype igual = t.indexOf(QLatin1Char('='));
        const QString chave = igual > 0 ? Dobrado(t.left(igual).trimmed()) : QString();
        if (chave.isEmpty()) {
            ++r.linhasOutras;
            incompleta();
            continue;
        }
        ++r.linhasIni;
        if (pulando) {
            if (primeiraPulada == 0)
                primeiraPulada = numero;
            ultimaPulada = numero;
            continue;
        }
        if (chaves.contains(chave)) {
            r.defeitos.append({numero, ChaveRepetida});
            continue;
        }
        chaves.insert(chave);
        r.texto += linha.toUtf8() + '\n';
    }
    fecharPulo();
    std::stable_sort(r.defeitos.begin(), r.defeitos.end(),
                     [](const DefeitoIni& a, const DefeitoIni& b) { return a.linha < b.linha; });
    return r;
}

/// The bytes of the file in the encoding it was read in.
QByteArray Codificar(const std::string& texto, const QString& codificacao, bool crlf)
{
    QString s = QString::fromStdString(texto);
    if (crlf)
        s.replace(QLatin1String("\n"), QLatin1String("\r\n"));
    if (codificacao == Utf16Le || codificacao == Utf16Be) {
        QStringEncoder e(codificacao == Utf16Le ? QStringEncoder::Utf16LE : QStringEncoder::Utf16BE,
                         QStringEncoder::Flag::WriteBom);
        return e.encode(s);
    }
    const QByteArray bytes = s.toUtf8();
    return codificacao == Utf8Bom ? QByteArray("\xEF\xBB\xBF") + bytes : bytes;
}

bool EscreverTudo(int fd, const QByteArray& bytes)
{
    qsizetype feito = 0;
    while (feito < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + feito, size_t(bytes.size() - feito));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        feito += n;
    }
    return true;
}

/// Writes the bytes into a new file beside the name and renames it over the name: a symbolic link there is
/// replaced, never written through, and the old contents stay whole until the new ones are on disk. The new file
/// keeps the permissions (and, for root, the owner) of the file it replaces; `somenteDono` drops the others'.
bool GravarSubstituindo(const QString& arquivo, const QByteArray& bytes, bool somenteDono)
{
    const QByteArray nome = QFile::encodeName(arquivo);
    struct stat atual {};
    const bool existe = ::lstat(nome.constData(), &atual) == 0;
    if (existe && S_ISDIR(atual.st_mode))
        return false;
    struct stat alvo = atual;
    bool temAlvo = existe && S_ISREG(atual.st_mode);
    if (existe && S_ISLNK(atual.st_mode))
        temAlvo = ::stat(nome.constData(), &alvo) == 0 && S_ISREG(alvo.st_mode);
    mode_t modo;
    if (temAlvo) {
        modo = alvo.st_mode & 0777;
    } else {
        const mode_t mascara = ::umask(0);
        ::umask(mascara);
        modo = 0666 & ~mascara;
    }
    if (somenteDono)
        modo = (temAlvo ? modo : 0600) & 0700;

    const QFileInfo info(arquivo);
    QByteArray temporario = QFile::encodeName(info.absolutePath() + QStringLiteral("/.") + info.fileName())
        + ".XXXXXX";
    const int fd = ::mkostemp(temporario.data(), O_CLOEXEC);
    if (fd < 0)
        return false;
    bool ok = EscreverTudo(fd, bytes) && ::fchmod(fd, modo) == 0;
    if (ok && temAlvo && ::geteuid() == 0 && (alvo.st_uid != 0 || alvo.st_gid != 0))
        ok = ::fchown(fd, alvo.st_uid, alvo.st_gid) == 0;
    ok = ::fsync(fd) == 0 && ok;
    ok = ::close(fd) == 0 && ok;
    if (ok)
        ok = ::rename(temporario.constData(), nome.constData()) == 0;
    if (!ok) {
        ::unlink(temporario.constData());
        return false;
    }
    const int pasta = ::open(QFile::encodeName(info.absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (pasta >= 0) {
        ::fsync(pasta);
        ::close(pasta);
    }
    return true;
}

/// A new file with these bytes, readable by its owner only; false when the name exists or the write fails.
bool CriarCopiaRestrita(const QString& arquivo, const QByteArray& bytes)
{
    const int fd = ::open(QFile::encodeName(arquivo).constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                          0600);
    if (fd < 0)
        return false;
    bool ok = EscreverTudo(fd, bytes) && ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    if (!ok)
        ::unlink(QFile::encodeName(arquivo).constData());
    return ok;
}
} // namespace

struct DocumentoIni::Dados {
    CSimpleIniA ini; // case-insensitive sections and keys
    LeituraIni leitura = LeituraIni::Ausente;
    QString codificacao = Utf8;
    bool crlf = false;
    bool windows1252 = false;
    bool somenteDono = false;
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
    d_->leitura = LeituraIni::Ausente;
    d_->codificacao = Utf8;
    d_->crlf = false;
    d_->windows1252 = false;
    d_->defeitos.clear();
    const QFileInfo info(arquivo_);
    if (info.isDir()) {
        d_->leitura = LeituraIni::Pasta;
        return false;
    }
    QFile f(arquivo_);
    if (!f.exists())
        return true;
    if (!f.open(QIODevice::ReadOnly)) {
        d_->leitura = LeituraIni::Ilegivel;
        return false;
    }
    QStringList linhas;
    if (!DecodificarLinhas(f.readAll(), linhas, d_->codificacao, d_->crlf, d_->windows1252)) {
        d_->leitura = LeituraIni::CodificacaoIlegivel;
        return false;
    }
    ResultadoLeitura r = LerLinhas(linhas);
    if (r.linhasIni == 0 && (r.linhasOutras > 0 || !r.defeitos.isEmpty())) {
        // Not a settings file at all: nothing of it is taken, and nothing will be written over it.
        d_->leitura = LeituraIni::NaoConfiguracao;
        return false;
    }
    d_->defeitos = std::move(r.defeitos);
    if (d_->ini.LoadData(r.texto.constData(), size_t(r.texto.size())) < 0) {
        d_->ini.Reset();
        d_->leitura = LeituraIni::Ilegivel;
        return false;
    }
    d_->leitura = LeituraIni::Lida;
    return true;
}

bool DocumentoIni::salvar() const
{
    if ((d_->leitura != LeituraIni::Lida && d_->leitura != LeituraIni::Ausente) || !d_->defeitos.isEmpty()
        || IniSomenteLeitura(arquivo_))
        return false;
    std::string texto;
    if (d_->ini.Save(texto) < 0)
        return false;
    return GravarSubstituindo(arquivo_, Codificar(texto, d_->codificacao, d_->crlf), d_->somenteDono);
}

LeituraIni DocumentoIni::leitura() const { return d_->leitura; }

QString DocumentoIni::codificacao() const { return d_->codificacao; }

bool DocumentoIni::leuWindows1252() const { return d_->windows1252; }

void DocumentoIni::restringirAoDono() { d_->somenteDono = true; }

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

bool IniSomenteLeitura(const QString& arquivo)
{
    const QByteArray nome = QFile::encodeName(arquivo);
    struct stat st {};
    if (::stat(nome.constData(), &st) != 0)
        return false;
    // Root may write anything: the permissions say what the administrator wants.
    return (st.st_mode & 0222) == 0 || ::access(nome.constData(), W_OK) != 0;
}

bool RestringirArquivoIni(const QString& arquivo)
{
    const QByteArray nome = QFile::encodeName(arquivo);
    struct stat st {};
    if (::lstat(nome.constData(), &st) != 0)
        return true;
    if (S_ISLNK(st.st_mode)) {
        // A link's target is never changed: say only whether it is closed already.
        struct stat alvo {};
        return ::stat(nome.constData(), &alvo) == 0 && (alvo.st_mode & 077) == 0;
    }
    if ((st.st_mode & 077) != 0 && S_ISREG(st.st_mode))
        ::chmod(nome.constData(), st.st_mode & 0700);
    return ::lstat(nome.constData(), &st) == 0 && (st.st_mode & 077) == 0;
}

bool GravarIni(const QString& arquivo, const QString& secao, const QString& chave, const QString& valor)
{
    if (secao.trimmed().isEmpty() || chave.trimmed().isEmpty())
        return true;
    DocumentoIni ini(arquivo);
    return ini.carregar() && ini.gravar(secao, chave, valor) && ini.salvar();
}

bool GravarIniRestrito(const QString& arquivo, const QString& secao, const QString& chave, const QString& valor)
{
    if (secao.trimmed().isEmpty() || chave.trimmed().isEmpty())
        return true;
    DocumentoIni ini(arquivo);
    ini.restringirAoDono();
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
    laudo.leitura = ini.leitura();
    laudo.codificacao = ini.codificacao();
    laudo.somenteLeitura = IniSomenteLeitura(arquivo);
    laudo.defeitos = ini.defeitos();
    if (laudo.defeitos.isEmpty() || laudo.somenteLeitura)
        return laudo;
    QFile original(arquivo);
    if (!original.open(QIODevice::ReadOnly))
        return laudo;
    const QByteArray bytes = original.readAll();
    original.close();
    const QFileInfo info(arquivo);
    const QString base = info.absolutePath() + QLatin1Char('/') + info.completeBaseName()
        + QStringLiteral("-danificado-") + agora.toString(QStringLiteral("yyyyMMdd-HHmmss"));
    const QString extensao = info.suffix().isEmpty() ? QString() : QLatin1Char('.') + info.suffix();
    QString copia = base + extensao;
    for (int n = 2; QFileInfo::exists(copia) || QFileInfo(copia).isSymLink(); ++n)
        copia = base + QLatin1Char('-') + QString::number(n) + extensao;
    // The copy is the owner's alone whatever the file's permissions: it may hold the supervisor's password.
    if (!CriarCopiaRestrita(copia, bytes))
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
        partes << (d.ate > d.linha ? QStringLiteral("linhas %1 a %2 (%3)").arg(d.linha).arg(d.ate).arg(d.motivo)
                                   : QStringLiteral("linha %1 (%2)").arg(d.linha).arg(d.motivo));
    return partes.join(QStringLiteral(", "));
}
