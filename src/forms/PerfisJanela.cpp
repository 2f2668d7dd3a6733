/*
 * Stores window layout in two forms: a one-line text file per grid for column widths, and a
 * settings section per window for its rectangle and maximised flag. LinhaLarguras and
 * GravarPerfilGrade write what LerPerfilGrade and LerLarguras read back. Missing or unreadable
 * data turns into default widths or into a position marked as not saved.
 */
#include "PerfisJanela.h"

#include "Global.h"
#include "Ini.h"

#include <QFile>
#include <QSaveFile>
#include <QTextStream>

namespace {
QString secao(const QString& janela) { return janela + QStringLiteral("FormState"); }

// Accepts "1", which GravarPosicaoJanela writes, and "true" in any letter case.
bool verdadeiro(const QString& v)
{
    return v == QLatin1String("1") || v.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
}
} // namespace

QList<int> LerLarguras(const QString& linha, int colunas)
{
    const QStringList pedacos = linha.split(QLatin1Char(';'));
    QList<int> larguras;
    // The result has exactly `colunas` entries whatever the line holds: "10;x;20;" for four
    // columns gives 10, 50, 20, 50. Zero is kept, negative widths become 50.
    for (int i = 0; i < colunas; ++i) {
        bool ok = false;
        const int w = i < pedacos.size() ? pedacos.at(i).trimmed().toInt(&ok) : 0;
        larguras << (ok && w >= 0 ? w : LarguraPadraoColuna);
    }
    return larguras;
}

QString LinhaLarguras(const QList<int>& larguras)
{
    QString linha;
    for (int w : larguras)
        linha += QString::number(w) + QLatin1Char(';');
    return linha;
}

QString ArquivoPerfilGrade(const QString& pastaPerfis, const QString& janela, const QString& grade)
{
    // Nothing is put between the parts, so the folder must already end in a separator.
    return pastaPerfis + janela + grade + QStringLiteral(".txt");
}

bool LerPerfilGrade(const QString& arquivo, QString& linha)
{
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    QTextStream in(&f);
    // An empty file still returns true with an empty line, from which LerLarguras makes default
    // widths. If the open fails, `linha` keeps its old content.
    linha = in.readLine();
    return true;
}

bool GravarPerfilGrade(const QString& arquivo, const QString& linha)
{
    // QSaveFile writes to a temporary file and replaces the profile on commit, so a failed write
    // keeps the old one.
    QSaveFile f(arquivo);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Text))
        return false;
    QTextStream out(&f);
    out << linha << '\n';
    // The stream buffers its text, which must reach the file before commit.
    out.flush();
    return f.commit();
}

QString ArquivoPosicoes() { return uGlobal.PastaAplicacao + QStringLiteral("MedirixCfg.ini"); }

PosicaoJanela LerPosicaoJanela(const QString& arquivo, const QString& janela)
{
    DocumentoIni ini(arquivo);
    ini.carregar();
    const QString s = secao(janela);
    PosicaoJanela p;
    p.salva = verdadeiro(ini.ler(s, QStringLiteral("Saved")));
    if (!p.salva)
        return p;
    const int esquerda = ini.ler(s, QStringLiteral("Left")).toInt();
    const int topo = ini.ler(s, QStringLiteral("Top")).toInt();
    const int direita = ini.ler(s, QStringLiteral("Right")).toInt();
    const int base = ini.ler(s, QStringLiteral("Bottom")).toInt();
    // QRect takes inclusive corners while the file holds exclusive edges: Left 100 and Right 900
    // give a right corner of 899 and a width of 800.
    p.retangulo = QRect(QPoint(esquerda, topo), QPoint(direita - 1, base - 1));
    p.maximizada = verdadeiro(ini.ler(s, QStringLiteral("Maximized")));
    // Missing edges read as 0 and give an empty rectangle, which is reported as not saved.
    if (!p.retangulo.isValid())
        p.salva = false;
    return p;
}

bool GravarPosicaoJanela(const QString& arquivo, const QString& janela, const PosicaoJanela& p)
{
    DocumentoIni ini(arquivo);
    ini.carregar();
    const QString s = secao(janela);
    // Right and bottom are exclusive edges, as the desktop's rectangles store them.
    ini.gravar(s, QStringLiteral("Saved"), QStringLiteral("1"));
    ini.gravar(s, QStringLiteral("Left"), QString::number(p.retangulo.left()));
    ini.gravar(s, QStringLiteral("Top"), QString::number(p.retangulo.top()));
    // Built from the width because QRect::right() is one less than the exclusive edge.
    ini.gravar(s, QStringLiteral("Right"), QString::number(p.retangulo.left() + p.retangulo.width()));
    ini.gravar(s, QStringLiteral("Bottom"), QString::number(p.retangulo.top() + p.retangulo.height()));
    ini.gravar(s, QStringLiteral("Maximized"), p.maximizada ? QStringLiteral("1") : QStringLiteral("0"));
    return ini.salvar();
}

bool PosicaoFixaAtiva()
{
    // Reads the file on each call and leaves the value in the shared global state. The test below
    // is exact, so "s" does not count.
    uGlobal.PosicaoFixa = LerIni(uGlobal.ArquivoIni, QStringLiteral("Preferences"), QStringLiteral("LeftTop"));
    return uGlobal.PosicaoFixa == QLatin1String("S");
}
