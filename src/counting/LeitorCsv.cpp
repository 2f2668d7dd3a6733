#include "LeitorCsv.h"

#include "ErroContagem.h"
#include "ExportacaoProjeto.h"

#include <QFile>
#include <QStringDecoder>

QString TextoCsv(const QByteArray& bytes)
{
    QByteArray corpo = bytes;
    if (corpo.startsWith("\xEF\xBB\xBF"))
        corpo.remove(0, 3);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString texto = utf8.decode(corpo);
    if (!utf8.hasError())
        return texto;
    return DecodificarWindows1252(corpo);
}

QChar SeparadorCsv(const QString& texto)
{
    int pontoVirgula = 0, virgula = 0;
    bool aspas = false;
    for (QChar c : texto) {
        if (c == QLatin1Char('"'))
            aspas = !aspas;
        else if (!aspas && (c == QLatin1Char('\n') || c == QLatin1Char('\r')))
            break;
        else if (!aspas && c == QLatin1Char(';'))
            ++pontoVirgula;
        else if (!aspas && c == QLatin1Char(','))
            ++virgula;
    }
    return virgula > pontoVirgula ? QLatin1Char(',') : QLatin1Char(';');
}

LinhasPlanilha LerCsv(const QString& texto)
{
    const QChar separador = SeparadorCsv(texto);
    LinhasPlanilha linhas;
    LinhaPlanilha atual;
    QString campo;
    bool aspas = false, campoComAspas = false;
    int linha = 1;
    atual.numero = 1;
    auto fecharCampo = [&] {
        atual.celulas << campo;
        campo.clear();
        campoComAspas = false;
    };
    auto fecharRegistro = [&] {
        fecharCampo();
        const bool vazio = atual.celulas.size() == 1 && atual.celulas.first().isEmpty();
        if (!vazio)
            linhas << atual;
        atual = LinhaPlanilha();
        atual.numero = linha;
    };
    const int n = texto.size();
    for (int i = 0; i < n; ++i) {
        const QChar c = texto.at(i);
        if (aspas) {
            if (c == QLatin1Char('"')) {
                if (i + 1 < n && texto.at(i + 1) == QLatin1Char('"')) {
                    campo += c;
                    ++i;
                } else {
                    aspas = false;
                }
            } else {
                if (c == QLatin1Char('\n'))
                    ++linha;
                campo += c;
            }
            continue;
        }
        if (c == QLatin1Char('"') && campo.trimmed().isEmpty() && !campoComAspas) {
            campo.clear();
            aspas = campoComAspas = true;
        } else if (c == separador) {
            fecharCampo();
        } else if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            if (c == QLatin1Char('\r') && i + 1 < n && texto.at(i + 1) == QLatin1Char('\n'))
                ++i;
            ++linha;
            fecharRegistro();
        } else {
            campo += c;
        }
    }
    if (!campo.isEmpty() || !atual.celulas.isEmpty() || campoComAspas)
        fecharRegistro();
    return linhas;
}

LinhasPlanilha LerArquivoCsv(const QString& arquivo)
{
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly))
        throw ErroContagem(QStringLiteral("Não foi possível abrir o arquivo %1: %2").arg(arquivo, f.errorString()));
    return LerCsv(TextoCsv(f.readAll()));
}
