#pragma once
// Spreadsheet writer: cells with their formatting are kept in memory and the
// workbook (Office Open XML, ".xlsx") is written by libxlsxwriter when it is
// saved. A workbook opened with AbrirPlanilhaContinua is written as it is
// filled instead: the rows given up with ConcluirLinhas leave memory at once.
// Cells and ranges are addressed from 1 ("A1", row 1 column 1).

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QMap>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>

enum class TCellStyle {
    csAutomatic, csChecker, csCrissCross, csDown, csGray16, csGray25, csGray50, csGray75, csGray8, csGrid,
    csHorizontal, csLightDown, csLightHorizontal, csLightUp, csLightVertical, csNone, csSemiGray75, csSolid, csUp,
    csVertical
};
enum class TCellAlignment { ceaLeft, ceaCenter, ceaRight };
enum class TCellBorder { cbHairline, cbThin, cbMedium, cbThick };
enum class TCellBorderItem {
    cbiInsideHorizontal, cbiInsideVertical, cbiDiagonalDown, cbiDiagonalUp, cbiEdgeBottom, cbiEdgeLeft,
    cbiEdgeRight, cbiEdgeTop
};
enum class TCellLineStyle {
    clsContinuous, clsDash, clsDashDot, clsDashDotDot, clsDot, clsDouble, clsSlantDashDot, clsLineStyleNone
};
enum class TFontStyle { fsNormal, fsItalic, fsBold, fsBoldItalic };

/// Palette numbers of the standard 56-colour palette (0 is no colour).
namespace CoresPlanilha {
constexpr int ccNone = 0, ccBlack = 1, ccWhite = 2, ccRed = 3, ccIvory = 19, ccLightYellow = 36, ccOrange = 45;
/// RGB (0xRRGGBB) of a palette number 1 to 56; -1 for any other number.
int RgbPaleta(int indice);
/// A colour given as the spreadsheet program's RGB number (red in the low byte) as 0xRRGGBB.
int RgbDeNumero(int numero);
/// Font colour 128: dark red.
constexpr int VermelhoEscuro = 128;
} // namespace CoresPlanilha

/// Column number of a column letter string: "A" 1, "Z" 26, "AA" 27; 0 for anything else.
int NumeroColuna(const QString& letras);
/// Letters of a column number (1 "A", 27 "AA").
QString LetrasColuna(int coluna);
/// The file name a workbook is saved under: no extension gets ".xlsx" and ".xls" becomes ".xlsx".
QString NomeArquivoPlanilha(const QString& nome);

class TbsExcel {
public:
    /// One edge of a cell: line style and weight, colour 0xRRGGBB.
    struct Borda {
        TCellLineStyle estilo = TCellLineStyle::clsLineStyleNone;
        TCellBorder peso = TCellBorder::cbHairline;
        int cor = 0;
        bool operator==(const Borda&) const = default;
    };
    struct Estilo {
        QString fonte;          ///< empty: the workbook's default
        double tamanho = 0;     ///< 0: the default
        int corFonte = 0;       ///< 0xRRGGBB
        bool negrito = false, italico = false;
        int corFundo = 0;       ///< palette number, 0 none
        TCellStyle padrao = TCellStyle::csAutomatic;
        bool alinhado = false;  ///< the alignment below applies
        TCellAlignment alinhamento = TCellAlignment::ceaLeft;
        QString formato;        ///< number format, e.g. "#,##0.00"
        Borda superior, inferior, esquerda, direita, diagonalDescendo, diagonalSubindo;
    };
    struct Celula {
        QVariant valor;
        QString formula;        ///< without "="; the value is then its cached result
        Estilo estilo;
    };

    TbsExcel();
    ~TbsExcel();
    TbsExcel(const TbsExcel&) = delete;
    TbsExcel& operator=(const TbsExcel&) = delete;

    // ---- settings ----
    bool Visible = false; ///< kept for the callers; the workbook is never shown
    int InitialSheets = 1;
    TCellStyle CellStyle = TCellStyle::csAutomatic;
    int CellColor = CoresPlanilha::ccBlack;
    TFontStyle FontStyle = TFontStyle::fsNormal;
    TCellAlignment CellAlignment = TCellAlignment::ceaLeft;
    TCellBorder CellBorder = TCellBorder::cbHairline;
    TCellLineStyle CellLineStyle = TCellLineStyle::clsContinuous;
    TCellBorderItem CellBorderItem = TCellBorderItem::cbiEdgeTop;

    // ---- events ----
    /// Before a value is written: it may change the value or set `cancelar`.
    std::function<void(int linha, int coluna, QVariant& valor, bool& cancelar)> OnBeforeWriteCell;
    std::function<void(int linha, int coluna, const QVariant& valor)> OnAfterWriteCell;
    std::function<void(int linha, int coluna, bool& cancelar)> OnBeforeReadCell;
    std::function<void(int linha, int coluna, QVariant& valor)> OnAfterReadCell;
    std::function<void(int linha, int coluna, QString& formula, bool& cancelar)> OnBeforeWriteFormula;
    std::function<void(int linha, int coluna, const QString& formula)> OnAfterWriteFormula;

    /// Starts a workbook. Blank name: a new one. A name (see NomeArquivoPlanilha) whose folder is missing
    /// fails unless `criarPasta`, which creates it (failure: "Não foi possível criar o diretório " + folder);
    /// the workbook is saved at once under the name, replacing a file of that name.
    bool AbrirPlanilha(const QString& nome = QString(), bool criarPasta = false);
    /// Starts a workbook that is written while it is filled, for long lists written row after row: rows
    /// given up with ConcluirLinhas are written to a temporary file beside the name (see NomeArquivoPlanilha)
    /// and dropped from memory; SalvarPlanilha finishes it under that name. The file of that name is only
    /// replaced then; a workbook closed or failed before leaves it unchanged.
    bool AbrirPlanilhaContinua(const QString& nome);
    /// In a workbook opened with AbrirPlanilhaContinua: the rows before `linha` are final. They are written
    /// out and no longer kept (CelulaEm and LerValor no longer find them) and later changes to them are
    /// ignored. Column widths may still be set until the workbook is saved. Does nothing in other workbooks.
    void ConcluirLinhas(int linha);
    /// Writes the workbook under the name (".xlsx" rules of NomeArquivoPlanilha), or under the opening name
    /// when blank. False with UltimoErro() when it cannot be written; the file of that name is then unchanged.
    /// A workbook opened with AbrirPlanilhaContinua is finished under its opening name only, and closed.
    bool SalvarPlanilha(const QString& nome = QString());
    /// Drops the workbook; later operations do nothing until the next opening.
    void FecharPlanilha();
    bool Aberta() const { return aberta_; }
    QString UltimoErro() const { return erro_; }
    /// The name the workbook was last opened or saved under.
    QString NomeArquivo() const { return arquivo_; }

    void EscreverCelula(int linha, int coluna, TCellLineStyle estiloLinha, TCellBorder pesoLinha, TCellStyle padrao,
                        int corFundo, TFontStyle estiloFonte, int corFonte, double tamanhoFonte,
                        const QString& fonte, TCellAlignment alinhamento, const QString& formato,
                        const QVariant& valor);
    /// Writes a value as it is: text stays text even when it starts with "=".
    void EscreverValor(int linha, int coluna, const QVariant& valor);
    void EscreverValorColuna(const QString& letras, int linha, const QVariant& valor);
    /// Writes a value as EscreverValor does and gives the cell the whole style.
    void EscreverValor(int linha, int coluna, const QVariant& valor, const Estilo& estilo);
    /// Writes a formula (with or without the leading "=") with its computed result.
    void EscreverFormula(int linha, int coluna, const QString& formula, const QVariant& resultado);
    QVariant LerValor(int linha, int coluna);

    void BordaFaixa(TCellBorderItem item, TCellBorder peso, const QString& inicio, const QString& fim,
                    TCellLineStyle estilo = TCellLineStyle::clsContinuous, int corRgb = 0);
    void CorFaixa(int corPaleta, const QString& inicio, const QString& fim);
    void PadraoFaixa(TCellStyle padrao, const QString& inicio, const QString& fim);
    void LarguraColuna(double largura, const QString& inicio, const QString& fim);
    /// A picture (PNG bytes) with its top-left corner on the cell; `escala` sizes it (1: its own pixels).
    void InserirImagem(int linha, int coluna, const QByteArray& png, double escala = 1.0);
    void FonteFaixa(const QString& fonte, const QString& inicio, const QString& fim);
    void TamanhoFonteFaixa(double tamanho, const QString& inicio, const QString& fim);
    void EstiloFonteFaixa(TFontStyle estilo, const QString& inicio, const QString& fim);
    void SelecionarFaixa(const QString& inicio, const QString& fim);

    /// The cell as kept (nullptr when never touched).
    const Celula* CelulaEm(int linha, int coluna) const;

private:
    struct Gravacao;
    struct Faixa {
        int linha1 = 0, coluna1 = 0, linha2 = 0, coluna2 = 0;
        bool valida() const { return linha1 > 0 && coluna1 > 0; }
    };
    static Faixa faixa(const QString& inicio, const QString& fim);
    Celula& celula(int linha, int coluna);
    void paraCada(const Faixa& f, const std::function<void(Celula&)>& acao);
    /// The cell may be changed: the workbook is open and its row is not written out yet.
    bool livre(int linha, int coluna) const { return aberta_ && linha >= linhaLivre_ && coluna >= 1; }
    bool gravar(const QString& arquivo);
    std::unique_ptr<Gravacao> iniciar(const QString& arquivo, bool continua);
    static void escreverCelula(Gravacao& g, int linha, int coluna, const Celula& c);
    bool concluir(Gravacao& g, const QString& arquivo);

    bool aberta_ = false;
    QString arquivo_;
    QString erro_;
    QMap<QPair<int, int>, Celula> celulas_;
    struct Imagem {
        int linha, coluna;
        QByteArray png; ///< kept until the workbook is closed, which reads it
        double escala;
    };
    QList<Imagem> imagens_;
    QMap<int, double> larguras_;
    Faixa selecao_;
    std::unique_ptr<Gravacao> continua_; ///< the workbook being written, when opened to be written as filled
    int linhaLivre_ = 1;                 ///< rows before it are written out
};
