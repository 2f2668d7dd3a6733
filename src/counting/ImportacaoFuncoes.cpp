/*
 * Reads a table of functions from a CSV or XLSX file, checks each row against the project and
 * saves the accepted ones. Control runs from finding the heading row, through Verificador, which
 * turns a row into an action (include, change, delete or keep) or into errors, to gravarLinha,
 * which writes it. VerificacaoImportacao is the shared state: the project must be filled in before
 * a Verificador is built, and errors, totals and accepted rows gather there. Callers may verify
 * first and import the list later, or check and save in one pass with ImportarArquivoFuncoes.
 * Either way one wrong row means that nothing is kept.
 */
#include "ImportacaoFuncoes.h"

#include "ErroContagem.h"
#include "Historico.h"
#include "LeitorCsv.h"
#include "LeitorXlsx.h"
#include "ModuloDados.h"

#include <QFileInfo>
#include <QHash>

#include <algorithm>
#include <array>
#include <memory>
#include <optional>

namespace {

// The order matters: each value is the index of its field in Colunas::posicao.
enum class Campo { Funcao, Descricao, Registros, Arquivos, RegistrosOuArquivos, Itens, Melhoria, Identificador };

// The headings each column answers to, as NormalizarTitulo writes them.
const QHash<QString, Campo>& titulosAceitos()
{
    // Keys must be written in normalised form: lower case, no accents, one space between words.
    // "Tipos de Registro / Arquivos Referenciados" loses its slash and is found as "tipos de
    // registro arquivos referenciados".
    static const QHash<QString, Campo> t{
        {QStringLiteral("funcao"), Campo::Funcao},
        {QStringLiteral("descricao"), Campo::Descricao},
        {QStringLiteral("tipos de registro"), Campo::Registros},
        {QStringLiteral("tipos registro"), Campo::Registros},
        {QStringLiteral("arquivos referenciados"), Campo::Arquivos},
        {QStringLiteral("tipos de registro arquivos referenciados"), Campo::RegistrosOuArquivos},
        {QStringLiteral("tipos de dados"), Campo::Itens},
        {QStringLiteral("tipos dados"), Campo::Itens},
        {QStringLiteral("melhoria"), Campo::Melhoria},
        {QStringLiteral("identificador"), Campo::Identificador},
        {QStringLiteral("id funcao"), Campo::Identificador},
    };
    return t;
}

// The heading row may follow a few title rows (the list exports put it in row 6).
constexpr int LinhasAteCabecalho = 50;

// Where each field stands in the file. Positions count from 0 here, while messages and
// ErroImportacao count columns from 1.
struct Colunas {
    // A new Campo needs a larger array and one more -1: an entry left out of the list would be 0,
    // which means the first column.
    std::array<int, 8> posicao = {-1, -1, -1, -1, -1, -1, -1, -1}; ///< by field, from 0; -1 when absent
    QStringList titulos;       ///< as the file writes them
    int linha = 0;
    int indice = -1;           ///< index of the heading row among the rows read

    bool tem(Campo c) const { return posicao[size_t(c)] >= 0; }
    int de(Campo c) const { return posicao[size_t(c)]; }
    /// The column of the first count for a function of that nature.
    int contagem(NaturezaFuncao natureza) const
    {
        // Tries the nature's own heading, then the combined one, then the other nature's. A file
        // with only "Tipos de Registro" thus gives the count of transactional functions from that
        // column too, while a file with both uses "Arquivos Referenciados" for them.
        const Campo propria = natureza == NaturezaFuncao::Dados ? Campo::Registros : Campo::Arquivos;
        const Campo outra = natureza == NaturezaFuncao::Dados ? Campo::Arquivos : Campo::Registros;
        for (Campo c : {propria, Campo::RegistrosOuArquivos, outra})
            if (tem(c))
                return de(c);
        return -1;
    }
};

// Takes as heading the first row that names both the function and the description, and throws when
// none of the first 50 rows does.
Colunas localizarColunas(const LinhasPlanilha& linhas)
{
    for (int i = 0; i < linhas.size() && i < LinhasAteCabecalho; ++i) {
        Colunas c;
        const QStringList& celulas = linhas.at(i).celulas;
        QList<std::pair<int, int>> repetidas; ///< the first column of a field and one that names it again
        for (int j = 0; j < celulas.size(); ++j) {
            const auto campo = titulosAceitos().constFind(NormalizarTitulo(celulas.at(j)));
            if (campo == titulosAceitos().cend())
                continue;
            // The first column keeps the field; a later one is only noted, because the row may
            // turn out to be a title row where a repetition does no harm.
            if (c.tem(*campo))
                repetidas.append({c.de(*campo), j});
            else
                c.posicao[size_t(*campo)] = j;
        }
        // Both fields are required, so a title row with just the word "Função" is passed over.
        // Repetitions are judged only once the row is known to be the heading.
        if (c.tem(Campo::Funcao) && c.tem(Campo::Descricao)) {
            // Two columns for one field: which one the person meant cannot be known.
            if (!repetidas.isEmpty()) {
                const auto [primeira, outra] = repetidas.first();
                throw ErroContagem(QStringLiteral("Linha %1: as colunas %2 (%3) e %4 (%5) são o mesmo campo; deixe "
                                                  "só uma delas na linha de títulos.")
                                       .arg(linhas.at(i).numero)
                                       .arg(LetrasColuna(primeira + 1), celulas.at(primeira).trimmed(),
                                            LetrasColuna(outra + 1), celulas.at(outra).trimmed()));
            }
            c.titulos = celulas;
            c.linha = linhas.at(i).numero;
            c.indice = i;
            return c;
        }
    }
    throw ErroContagem(QStringLiteral("O arquivo não tem a linha de títulos: ela deve ter as colunas \"Função\", "
                                      "\"Descrição\", \"Tipos de Registro\" ou \"Arquivos Referenciados\" e \"Tipos "
                                      "de Dados\" (e, numa melhoria, \"Melhoria\" e \"Identificador\")."));
}

// Needs no test for the function and description columns, since localizarColunas returns only when
// both are there. The enhancement and identifier columns are optional and are not demanded here.
void exigirColunas(const Colunas& c)
{
    QStringList faltam;
    if (!c.tem(Campo::Registros) && !c.tem(Campo::Arquivos) && !c.tem(Campo::RegistrosOuArquivos))
        faltam << QStringLiteral("\"Tipos de Registro\" ou \"Arquivos Referenciados\"");
    if (!c.tem(Campo::Itens))
        faltam << QStringLiteral("\"Tipos de Dados\"");
    if (!faltam.isEmpty())
        throw ErroContagem(QStringLiteral("Faltam colunas na linha de títulos (linha %1): %2.")
                               .arg(c.linha)
                               .arg(faltam.join(QStringLiteral(", "))));
}


bool soDigitos(QStringView t)
{
    // The test for empty is needed because all_of is true for an empty range, which would let
    // "12," or a lone sign pass as digits.
    return !t.isEmpty() && std::all_of(t.begin(), t.end(), [](QChar c) { return c.isDigit(); });
}

// "1.200.300": digit groups of three after the first group of one to three.
bool milharesComPonto(QStringView t)
{
    // A text without a dot gives one group and is refused here, so callers test soDigitos too.
    // "1200.300" fails because its first group has four digits.
    const QList<QStringView> grupos = t.split(QLatin1Char('.'));
    if (grupos.size() < 2 || grupos.first().size() > 3 || !soDigitos(grupos.first()))
        return false;
    return std::all_of(grupos.begin() + 1, grupos.end(), [](QStringView g) { return g.size() == 3 && soDigitos(g); });
}

} // namespace

// Reads a whole number with a comma for decimals and a dot for thousands. "1.200" gives 1200,
// "12,00" gives 12, "12,5" and "3.5" are Fracionario, "1.2.3" is Invalido. valor is written only
// when the result is Ok.
LeituraNumero LerContagem(const QString& texto, int& valor)
{
    QStringView t = QStringView(texto).trimmed();
    if (t.isEmpty())
        return LeituraNumero::Vazio;
    const bool negativo = t.startsWith(QLatin1Char('-'));
    // Just one sign is removed, so "-" alone or "+-5" reaches the digit tests and ends as
    // Invalido.
    if (negativo || t.startsWith(QLatin1Char('+')))
        t = t.mid(1);
    const qsizetype virgula = t.indexOf(QLatin1Char(','));
    const QStringView inteira = virgula < 0 ? t : t.left(virgula);
    if (virgula >= 0) {
        const QStringView fracao = t.mid(virgula + 1);
        if (!soDigitos(fracao) || !(soDigitos(inteira) || milharesComPonto(inteira)))
            return LeituraNumero::Invalido;
        // Zeros after the comma do not change the value and are accepted; any other digit there
        // makes the number fractional.
        if (std::any_of(fracao.begin(), fracao.end(), [](QChar c) { return c != QLatin1Char('0'); }))
            return LeituraNumero::Fracionario;
    } else if (!soDigitos(inteira) && !milharesComPonto(inteira)) {
        // "3.5" is a number with a decimal point, not a thousands group.
        const qsizetype ponto = inteira.indexOf(QLatin1Char('.'));
        const bool decimal = ponto > 0 && soDigitos(inteira.left(ponto)) && soDigitos(inteira.mid(ponto + 1));
        return decimal ? LeituraNumero::Fracionario : LeituraNumero::Invalido;
    }
    qlonglong n = 0;
    // The limit is tested after each digit, so a very long run of digits stops early instead of
    // overflowing n. It applies to the magnitude: "-5" comes back as Ok with -5, and refusing
    // negatives is left to the caller.
    for (QChar c : inteira) {
        // Skips the thousands dots: "1.200" builds up as 1, 12, 120, 1200.
        if (!c.isDigit())
            continue;
        n = n * 10 + c.digitValue();
        if (n > LimiteContagem)
            return LeituraNumero::ForaDoLimite;
    }
    valor = static_cast<int>(negativo ? -n : n);
    return LeituraNumero::Ok;
}

namespace {

// What no one can type into a description field: a line break, a tabulation, a NUL or another control
// character. Empty when there is none; else how the message names the first one.
QString caractereRecusado(const QString& texto)
{
    for (QChar c : texto) {
        // Line breaks and tabs are tested before the category because most of them are control
        // characters too and would get the general message. U+2028 and U+2029 are separators, not
        // controls, so they must be named here.
        const char16_t u = c.unicode();
        if (u == u'\n' || u == u'\r' || u == 0x2028 || u == 0x2029)
            return QStringLiteral("uma quebra de linha");
        if (u == u'\t')
            return QStringLiteral("uma tabulação");
        if (u == 0)
            return QStringLiteral("um caractere nulo (NUL)");
        if (c.category() == QChar::Other_Control)
            return QStringLiteral("um caractere de controle (código %1)").arg(int(u));
    }
    return QString();
}

// The kinds a row may give, as NormalizarTitulo writes them.
QString melhoriaDoTexto(const QString& texto, bool& valida)
{
    static const QHash<QString, QString> kinds{{QStringLiteral("inclusao"), Codigos::Inclusao},
                                               {QStringLiteral("alteracao"), Codigos::Alteracao},
                                               {QStringLiteral("exclusao"), Codigos::Exclusao},
                                               {QStringLiteral("conversao"), Codigos::Conversao}};
    // Blank text is valid and gives an empty kind. An unknown word gives an empty kind too, so the
    // caller must look at valida before using the result. Text with punctuation alone, such as
    // "-", normalises to blank.
    const QString chave = NormalizarTitulo(texto);
    valida = chave.isEmpty() || kinds.contains(chave);
    return kinds.value(chave);
}

// Identifies a baseline function. The identifier alone is not enough, as a data function and a
// transactional one may share the same number.
struct ChaveBase {
    NaturezaFuncao natureza;
    int id;
    bool operator==(const ChaveBase&) const = default;
};
// QHash finds this overload through the key's namespace. Both fields compared by operator== enter
// the hash, so equal keys hash alike.
size_t qHash(const ChaveBase& c, size_t semente = 0) { return ::qHash(c.id * 2 + int(c.natureza), semente); }

// Reads and checks the rows one by one, collecting every problem.
class Verificador {
public:
    // Keeps references to v and colunas, so both must outlive this object, and v.projeto must
    // already be loaded because its category decides which rules apply.
    Verificador(TfdmApf& dm, VerificacaoImportacao& v, const Colunas& colunas)
        : v_(v), colunas_(colunas), melhoria_(v.projeto.categoria == Codigos::Melhoria)
    {
        // In a development project copiasBase_ stays empty, and definirAcao returns before
        // consulting it. In an enhancement, a filled projetoD marks a function as a baseline copy;
        // the others cannot be named by identifier in the file.
        if (!melhoria_)
            return;
        // The baseline copies of the enhancement, read once.
        for (NaturezaFuncao n : {NaturezaFuncao::Dados, NaturezaFuncao::Transacao})
            for (const Funcao& f : LerFuncoesProjeto(dm, n, Codigos::Melhoria, v.projeto.aplicativo, v.projeto.projeto))
                if (!f.projetoD.isEmpty())
                    copiasBase_.insert({n, f.id}, f);
    }

    /// Where each accepted row goes instead of the verification's list.
    void enviarPara(std::function<void(const FuncaoImportada&)> destino) { destino_ = std::move(destino); }

    // Checks one row from start to end without stopping at the first problem, so the person sees
    // several at once. A row with no error goes to aceitar; otherwise only its errors remain in
    // v_.
    void linha(const LinhaPlanilha& l)
    {
        linha_ = &l;
        // The size before the row tells later whether this row added errors, and where its own
        // errors begin.
        errosAntes_ = v_.erros.size();
        if (vazia())
            return;
        FuncaoImportada fi;
        fi.linha = l.numero;
        Funcao& f = fi.funcao;
        f.aplicativo = v_.projeto.aplicativo;
        f.projeto = v_.projeto.projeto;
        // Trimmed before the character check, so line breaks or tabs at either end are dropped
        // without complaint and only inner ones are refused.
        f.descricao = celula(Campo::Descricao).trimmed();
        const QString caractere = caractereRecusado(f.descricao);
        if (!caractere.isEmpty())
            erro(colunas_.de(Campo::Descricao), QStringLiteral("A descrição tem %1, que a janela não aceita: escreva-a "
                                                               "numa só linha, sem tabulações.")
                                                    .arg(caractere));
        const QString tipoLido = celula(Campo::Funcao).trimmed();
        // The type is compared in upper case, so "ali" is accepted; tipoLido keeps the original
        // spelling for the message.
        f.tipo = tipoLido.toUpper();
        // Also sets the nature, which the next step needs to choose the column of the first count.
        const bool tipoConhecido = NaturezaDoTipo(f.tipo, f.natureza);
        if (!tipoLido.isEmpty() && !tipoConhecido)
            erro(colunas_.de(Campo::Funcao), QStringLiteral("Função \"%1\" desconhecida: use ALI, AIE, AEC, EE, "
                                                            "EEC, SE ou CE.")
                                                 .arg(tipoLido));
        const int colContagem = colunas_.contagem(f.natureza);
        lerNumero(colContagem, f.contagem);
        lerNumero(colunas_.de(Campo::Itens), f.itensDados);
        for (const FalhaFuncao& falha : FalhasFuncao(f) + FalhasLimitesFuncao(f)) {
            if (falha.coluna == QLatin1String("FUNCAO") && !tipoLido.isEmpty())
                continue; // already said, with the text read
            erro(colunaDaFalha(falha.coluna, colContagem), falha.mensagem);
        }
        // An unknown type has no reliable nature, and the baseline lookup in definirAcao is by
        // nature and identifier, so the action is left undecided.
        if (tipoConhecido)
            definirAcao(fi);
        if (v_.erros.size() == errosAntes_) {
            aceitar(fi);
            return;
        }
        // Sorts this row's errors alone, leaving earlier rows in place. Being stable, it keeps
        // errors of the same column in the order they were found; errors without a column have 0
        // and come first.
        std::stable_sort(v_.erros.begin() + errosAntes_, v_.erros.end(),
                         [](const ErroImportacao& a, const ErroImportacao& b) { return a.coluna < b.coluna; });
    }

private:
    bool vazia() const
    {
        // Only the recognised columns count: a row with text just in other columns, such as a
        // remark, is treated as blank. The size test is needed because a row may have fewer cells
        // than the heading.
        const QStringList& celulas = linha_->celulas;
        for (int p : colunas_.posicao)
            if (p >= 0 && p < celulas.size() && !QStringView(celulas.at(p)).trimmed().isEmpty())
                return false;
        return true;
    }

    QString celula(Campo c) const { return linha_->celula(colunas_.de(c)); }

    void erro(int coluna, const QString& motivo)
    {
        ErroImportacao e;
        e.linha = linha_->numero;
        // Turns the position from 0 into a column from 1. An absent column is -1 and becomes 0,
        // which textoColuna shows as no column at all.
        e.coluna = coluna + 1;
        e.titulo = coluna >= 0 ? colunas_.titulos.value(coluna).trimmed() : QString();
        e.motivo = motivo;
        v_.erros << e;
    }

    // On failure valor keeps what it had and an error is recorded, so the row can no longer be
    // accepted.
    void lerNumero(int coluna, int& valor)
    {
        const QString texto = linha_->celula(coluna);
        const QString titulo = colunas_.titulos.value(coluna).trimmed();
        switch (LerContagem(texto, valor)) {
        case LeituraNumero::Ok: return;
        case LeituraNumero::Vazio:
            erro(coluna, QStringLiteral("O campo \"%1\" deve conter valor!").arg(titulo));
            return;
        case LeituraNumero::Fracionario:
            erro(coluna, QStringLiteral("\"%1\" não é um número inteiro.").arg(texto.trimmed()));
            return;
        case LeituraNumero::Invalido:
            erro(coluna, QStringLiteral("\"%1\" não é um número: informe um número inteiro.").arg(texto.trimmed()));
            return;
        case LeituraNumero::ForaDoLimite:
            erro(coluna, QStringLiteral("O valor \"%1\" está fora do limite de 0 a %2.")
                             .arg(texto.trimmed())
                             .arg(LimiteContagem));
            return;
        }
    }

    // Translates a database column name into a position in the file. Any other name falls to the
    // first count, whose position depends on the nature and was worked out by the caller.
    int colunaDaFalha(const QString& coluna, int colContagem) const
    {
        if (coluna == QLatin1String("FUNCAO"))
            return colunas_.de(Campo::Funcao);
        if (coluna == QLatin1String("DESCRICAO"))
            return colunas_.de(Campo::Descricao);
        if (coluna == QLatin1String("ITENS_DADOS"))
            return colunas_.de(Campo::Itens);
        return colContagem;
    }

    // Decides what the row does. In an enhancement, an inclusion, a conversion, or a blank kind
    // without identifier creates a function; a change or deletion needs the identifier of a
    // baseline copy; a blank kind with an identifier states that the copy stays as it is. Errors
    // recorded here prevent acceptance even when an action has been set.
    void definirAcao(FuncaoImportada& fi)
    {
        Funcao& f = fi.funcao;
        const QString textoMelhoria = celula(Campo::Melhoria).trimmed();
        if (!melhoria_) {
            if (!textoMelhoria.isEmpty())
                erro(colunas_.de(Campo::Melhoria), QStringLiteral("Um projeto de desenvolvimento não tem melhorias: "
                                                                  "deixe a coluna em branco."));
            fi.acao = AcaoImportacao::Incluir;
            return;
        }
        bool valida = true;
        const QString tipoMelhoria = melhoriaDoTexto(textoMelhoria, valida);
        if (!valida) {
            erro(colunas_.de(Campo::Melhoria), QStringLiteral("Melhoria \"%1\" desconhecida: use INCLUSÃO, "
                                                              "ALTERAÇÃO, EXCLUSÃO, CONVERSÃO ou deixe em branco "
                                                              "para uma função da base sem mudança.")
                                                   .arg(textoMelhoria));
            return;
        }
        const QString textoId = celula(Campo::Identificador).trimmed();
        int id = 0;
        const bool temId = !textoId.isEmpty();
        // Uses the same reading as the counts, so "1.200" means 1200 and "12,00" means 12; zero
        // and negatives are refused here.
        if (temId && (LerContagem(textoId, id) != LeituraNumero::Ok || id <= 0)) {
            erro(colunas_.de(Campo::Identificador),
                 QStringLiteral("Identificador \"%1\" inválido: informe o número da função da base.").arg(textoId));
            return;
        }
        if (tipoMelhoria == Codigos::Inclusao || tipoMelhoria == Codigos::Conversao
            || (tipoMelhoria.isEmpty() && !temId)) {
            incluirNaMelhoria(fi, tipoMelhoria, temId);
            return;
        }
        // Points the error at a cell that exists: without an identifier, the kind read was a
        // change or a deletion, so the enhancement column is surely there.
        const int colId = temId ? colunas_.de(Campo::Identificador) : colunas_.de(Campo::Melhoria);
        if (!temId) {
            erro(colId, QStringLiteral("Informe o identificador da função da base que a melhoria %1.")
                            .arg(tipoMelhoria == Codigos::Exclusao ? QStringLiteral("exclui")
                                                                   : QStringLiteral("altera")));
            return;
        }
        const auto copia = copiasBase_.constFind({f.natureza, id});
        if (copia == copiasBase_.cend()) {
            erro(colId, QStringLiteral("Não há função da base com o identificador %1 entre as funções %2 deste "
                                       "projeto.")
                            .arg(id)
                            .arg(f.natureza == NaturezaFuncao::Dados ? QStringLiteral("de dados")
                                                                     : QStringLiteral("de transação")));
            return;
        }
        // 0 stands for an identifier not named so far.
        const int linhaAnterior = usados_.value({f.natureza, id}, 0);
        if (linhaAnterior) {
            erro(colId, QStringLiteral("O identificador %1 já aparece na linha %2.").arg(id).arg(linhaAnterior));
            return;
        }
        // Recorded before the remaining checks, so a row refused below still holds its identifier
        // and a second row naming it is reported as a repetition.
        usados_.insert({f.natureza, id}, linha_->numero);
        // An empty text means the type is accepted for this baseline function.
        const QString recusa = RecusaTipoBase(*copia, f.tipo);
        if (!recusa.isEmpty()) {
            erro(colunas_.de(Campo::Funcao), recusa + QStringLiteral(" A função %1 da base é \"%2\".")
                                                          .arg(id)
                                                          .arg(copia->tipo));
            return;
        }
        const Funcao& base = *copia;
        if (tipoMelhoria.isEmpty()) {
            // The copy must also have no enhancement kind yet. A copy already changed in the
            // project is therefore refused with a blank kind, even when description and counts
            // agree.
            const bool igual = base.melhoria.isEmpty() && base.descricao == f.descricao
                               && base.contagem == f.contagem && base.itensDados == f.itensDados;
            if (!igual)
                erro(colunas_.de(Campo::Melhoria),
                     QStringLiteral("A função %1 da base está sem melhoria, mas seus dados diferem dos do projeto: "
                                    "informe ALTERAÇÃO para alterá-la.")
                         .arg(id));
            fi.acao = AcaoImportacao::Manter;
            fi.funcao = base;
            return;
        }
        // Starts from the stored copy so that the identifier, the type and whatever the file does
        // not carry are preserved. A change takes three values from the row: description, first
        // count and data items.
        Funcao alterada = base;
        alterada.melhoria = tipoMelhoria;
        if (tipoMelhoria == Codigos::Alteracao) {
            alterada.descricao = f.descricao;
            alterada.contagem = f.contagem;
            alterada.itensDados = f.itensDados;
            fi.acao = AcaoImportacao::Alterar;
        } else {
            fi.acao = AcaoImportacao::Excluir; // the copy keeps its stored values
        }
        // f refers to fi.funcao, so this replaces the function built from the row.
        f = alterada;
    }

    void incluirNaMelhoria(FuncaoImportada& fi, const QString& tipoMelhoria, bool temId)
    {
        Funcao& f = fi.funcao;
        fi.acao = AcaoImportacao::Incluir;
        if (temId) {
            erro(colunas_.de(Campo::Identificador),
                 QStringLiteral("Uma função incluída pela melhoria recebe seu identificador ao ser gravada: deixe "
                                "o identificador em branco."));
            return;
        }
        // A conversion is stored as an inclusion too; what tells it apart is the type. A row "AIE"
        // with "CONVERSÃO" becomes type AEC with the kind of an inclusion.
        f.melhoria = Codigos::Inclusao;
        if (tipoMelhoria != Codigos::Conversao)
            return;
        // The window takes a conversion as "AEC" or "EEC"; the stored form "AIE" or "EE" with the kind reads back so.
        if (f.tipo == Codigos::AIE || f.tipo == Codigos::AEC)
            f.tipo = Codigos::AEC;
        else if (f.tipo == Codigos::EE || f.tipo == Codigos::EEC)
            f.tipo = Codigos::EEC;
        else
            erro(colunas_.de(Campo::Funcao), QStringLiteral("Uma conversão é AEC (ou AIE) ou EEC (ou EE), não %1.")
                                                 .arg(f.tipo));
    }

    // Completes a row without errors: works out the form it will have once saved, adds it to the
    // totals and hands it on.
    void aceitar(FuncaoImportada& fi)
    {
        // funcao stays as the input for saving, while gravada becomes the result. The saving rules
        // are applied for inclusions and changes; a deletion only receives its kind and keeps the
        // copy's stored points.
        fi.gravada = fi.funcao;
        if (fi.acao != AcaoImportacao::Excluir && fi.acao != AcaoImportacao::Manter)
            AplicarRegrasGravacao(fi.gravada, melhoria_);
        else if (fi.acao == AcaoImportacao::Excluir)
            fi.gravada.melhoria = Codigos::Exclusao;
        // Kept functions change nothing, so they stay out of the totals, though they are still
        // handed on below.
        if (fi.acao != AcaoImportacao::Manter) {
            somar(v_.porTipo[fi.gravada.tipo], fi.gravada.pontos);
            if (melhoria_)
                somar(v_.porMelhoria[fi.gravada.melhoria], fi.gravada.pontos);
            v_.naoAjustados += fi.gravada.pontos;
        }
        // With a destination set, v_.funcoes stays empty, so alteracoes() would give 0;
        // ImportarArquivoFuncoes keeps its own count for that reason.
        if (destino_)
            destino_(fi);
        else
            v_.funcoes << std::move(fi);
    }

    static void somar(ResumoTipo& r, double pontos)
    {
        ++r.quantidade;
        r.pontos += pontos;
    }

    VerificacaoImportacao& v_;
    const Colunas& colunas_;
    bool melhoria_;
    QHash<ChaveBase, Funcao> copiasBase_;
    QHash<ChaveBase, int> usados_; ///< baseline identifiers already named, with their line
    // Points to the caller's row and is meaningful only while linha() runs.
    const LinhaPlanilha* linha_ = nullptr;
    qsizetype errosAntes_ = 0;
    std::function<void(const FuncaoImportada&)> destino_;
};

// Writes one accepted row through the caller's GravacaoFuncoes, inside the transaction the caller
// has open.
void gravarLinha(TfdmApf& dm, GravacaoFuncoes& gravacao, const QString& categoria, const FuncaoImportada& fi)
{
    if (fi.acao == AcaoImportacao::Incluir) {
        gravacao.incluirAvaliada(fi.gravada); // checked and rated by the verification
        return;
    }
    // Changes and deletions start from fi.funcao, the input values, whereas an inclusion is
    // written from the already evaluated fi.gravada.
    Funcao f = fi.funcao;
    switch (fi.acao) {
    case AcaoImportacao::Incluir: gravacao.salvar(f, true, nullptr, OperacoesHistorico::Importacao); break;
    case AcaoImportacao::Alterar: gravacao.salvar(f, false, nullptr, OperacoesHistorico::Importacao); break;
    case AcaoImportacao::Excluir: ExcluirFuncao(dm, categoria, f, nullptr, gravacao.quem()); break;
    case AcaoImportacao::Manter: break;
    }
}

// Loads the project into p and throws unless its situation allows editing and its category is
// development or enhancement. It must run before a Verificador is built, which reads the category.
void exigirProjetoImportavel(TfdmApf& dm, const QString& aplicativo, const QString& projeto, Projeto& p)
{
    p = ProjetoGravado(dm, aplicativo, projeto);
    ExigirProjetoEditavel(p.situacao);
    if (p.categoria != Codigos::Desenvolvimento && p.categoria != Codigos::Melhoria)
        throw ErroContagem(QStringLiteral("Categoria de projeto inválida: %1").arg(p.categoria));
}

} // namespace

QString ErroImportacao::textoColuna() const
{
    if (coluna <= 0)
        return QString();
    return LetrasColuna(coluna) + (titulo.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(titulo));
}

QString ErroImportacao::texto() const
{
    const QString c = textoColuna();
    return QStringLiteral("Linha %1").arg(linha) + (c.isEmpty() ? QString() : QStringLiteral(", coluna ") + c)
        + QStringLiteral(": ") + motivo;
}

int VerificacaoImportacao::alteracoes() const
{
    return static_cast<int>(std::count_if(funcoes.cbegin(), funcoes.cend(), [](const FuncaoImportada& f) {
        return f.acao != AcaoImportacao::Manter;
    }));
}

QString NormalizarTitulo(const QString& titulo)
{
    // Decomposition splits an accented letter into its base and a mark, and the loop drops the
    // mark. Other signs become spaces, which simplified() merges: "Id. Função" becomes "id
    // funcao".
    const QString decomposto = titulo.normalized(QString::NormalizationForm_D);
    QString t;
    t.reserve(decomposto.size());
    for (QChar c : decomposto) {
        if (c.category() == QChar::Mark_NonSpacing)
            continue;
        t += c.isLetterOrNumber() ? c.toLower() : QLatin1Char(' ');
    }
    return t.simplified();
}

LinhasPlanilha LerArquivoFuncoes(const QString& arquivo, const QString& planilha)
{
    if (!QFileInfo(arquivo).isFile())
        throw ErroContagem(QStringLiteral("Arquivo não encontrado: %1").arg(arquivo));
    // The extension alone decides the reader: anything but xlsx is read as CSV, where the sheet
    // name plays no part.
    if (QFileInfo(arquivo).suffix().compare(QLatin1String("xlsx"), Qt::CaseInsensitive) == 0)
        return LerXlsx(arquivo, planilha);
    return LerArquivoCsv(arquivo);
}

// Checks the rows without saving any. Problems of the project or of the heading row throw;
// problems of a row are collected in the result.
VerificacaoImportacao VerificarImportacao(TfdmApf& dm, const QString& aplicativo, const QString& projeto,
                                          const LinhasPlanilha& linhas, const ProgressoImportacao& progresso)
{
    VerificacaoImportacao v;
    exigirProjetoImportavel(dm, aplicativo, projeto, v.projeto);
    const Colunas colunas = localizarColunas(linhas);
    exigirColunas(colunas);
    Verificador verificador(dm, v, colunas);
    v.funcoes.reserve(linhas.size());
    const int total = int(linhas.size());
    for (int i = colunas.indice + 1; i < total; ++i) {
        verificador.linha(linhas.at(i));
        if (progresso && !progresso(i + 1, total)) {
            // A stop asked for after the last row is not an interruption, as everything was
            // checked: with 10 rows, i is 9 and 10 < 10 is false.
            v.interrompida = i + 1 < total;
            break;
        }
    }
    return v;
}

bool ImportarFuncoes(TfdmApf& dm, const VerificacaoImportacao& v, const ProgressoImportacao& progresso,
                     const Pessoa& quem)
{
    if (!v.valida())
        throw ErroContagem(QStringLiteral("O arquivo tem %1 erro(s); nenhuma função foi importada.").arg(v.erros.size()));
    // Declared before gravacao so that it is destroyed after it. Leaving by return or by exception
    // before confirmar undoes every row written.
    Transacao transacao(dm);
    GravacaoFuncoes gravacao(dm, v.projeto.aplicativo, v.projeto.projeto, true, quem);
    const int total = static_cast<int>(v.funcoes.size());
    int feitas = 0;
    for (const FuncaoImportada& fi : v.funcoes) {
        gravarLinha(dm, gravacao, v.projeto.categoria, fi);
        ++feitas;
        // Unlike the verification, a stop after the last row still counts: it returns false and
        // nothing is kept.
        if (progresso && !progresso(feitas, total))
            return false; // the transaction rolls back
    }
    // Runs before confirmar, so that its work belongs to the same transaction as the rows.
    gravacao.concluir();
    transacao.confirmar();
    return true;
}

ContagemDetalhada SimularImportacao(TfdmApf& dm, const VerificacaoImportacao& v)
{
    ContagemDetalhada c;
    // The result can be ignored: without a progress function nothing can stop the import, and
    // failures arrive as exceptions.
    SimularImportacao(dm, v, c, ProgressoImportacao());
    return c;
}

bool SimularImportacao(TfdmApf& dm, const VerificacaoImportacao& v, ContagemDetalhada& c,
                       const ProgressoImportacao& progresso)
{
    // Wraps the transaction that ImportarFuncoes opens and confirms. The inner confirmation must
    // not end this one, because the count is calculated afterwards on the imported rows and then
    // everything is undone.
    Transacao simulacao(dm);
    if (!ImportarFuncoes(dm, v, progresso))
        return false;
    CalcularContagemDetalhada(dm, v.projeto.aplicativo, v.projeto.projeto, v.projeto.categoria, c);
    return true; // the simulation rolls back
}

// Checks and saves in a single pass, without holding the accepted functions in memory. With gravar
// false it does the same work, fills r.depois and leaves the project unchanged.
ResultadoImportacao ImportarArquivoFuncoes(TfdmApf& dm, const QString& aplicativo, const QString& projeto,
                                           const QString& arquivo, const QString& planilha, bool gravar,
                                           const ProgressoImportacao& progresso, const Pessoa& quem)
{
    if (!QFileInfo(arquivo).isFile())
        throw ErroContagem(QStringLiteral("Arquivo não encontrado: %1").arg(arquivo));
    ResultadoImportacao r;
    VerificacaoImportacao& v = r.verificacao;
    exigirProjetoImportavel(dm, aplicativo, projeto, v.projeto);
    // Held by pointer so that it can be ended in the middle of the file, at the first wrong row.
    auto transacao = std::make_unique<Transacao>(dm);
    std::optional<GravacaoFuncoes> gravacao(std::in_place, dm, aplicativo, projeto, true, quem);
    // The rows before the heading row are kept until it is found; every row after it is checked and saved at once.
    LinhasPlanilha antes;
    // Must be declared before verificador, which keeps a reference to it.
    std::optional<Colunas> colunas;
    std::optional<Verificador> verificador;
    int feitas = 0;
    // Finds the heading among the gathered rows, then passes the rows below it through the same
    // check as those still to come.
    auto comecar = [&] {
        colunas = localizarColunas(antes);
        exigirColunas(*colunas);
        verificador.emplace(dm, v, *colunas);
        verificador->enviarPara([&](const FuncaoImportada& fi) {
            if (fi.acao != AcaoImportacao::Manter)
                ++r.alteracoes;
            // After an error gravacao is empty: later correct rows still go through the check and
            // the totals but are no longer written.
            if (gravacao)
                gravarLinha(dm, *gravacao, v.projeto.categoria, fi);
        });
        for (qsizetype i = colunas->indice + 1; i < antes.size(); ++i)
            verificador->linha(antes.at(i));
        antes.clear();
    };
    auto registro = [&](LinhaPlanilha& l) {
        // This callback cannot tell the reader to stop, so after an interruption the remaining
        // rows are simply ignored.
        if (v.interrompida)
            return;
        ++feitas;
        if (!verificador) {
            antes << std::move(l);
            // The heading is looked for once 50 rows are gathered, even if it came sooner. Until
            // then nothing is checked and progress is not reported.
            if (antes.size() < LinhasAteCabecalho)
                return;
            comecar();
        } else {
            verificador->linha(l);
        }
        // The first wrong row ends the save: what was written is undone; the check goes on to list every problem.
        if (!v.erros.isEmpty() && gravacao) {
            // The saver goes first, since it works under the transaction ended on the next line.
            gravacao.reset();
            transacao.reset();
        }
        // The total is given as 0 because a CSV is read row by row and its length is not known
        // beforehand.
        if (progresso && !progresso(feitas, 0))
            v.interrompida = true;
    };
    if (QFileInfo(arquivo).suffix().compare(QLatin1String("xlsx"), Qt::CaseInsensitive) == 0) {
        LinhasPlanilha linhas = LerXlsx(arquivo, planilha);
        for (LinhaPlanilha& l : linhas)
            registro(l);
    } else {
        PercorrerArquivoCsv(arquivo, registro);
    }
    // A file with fewer than 50 rows, say 30, ends before comecar was called, so its rows are
    // handled here. An empty file also comes this way and gets the missing heading error.
    if (!verificador && !v.interrompida)
        comecar();
    if (!v.valida())
        return r; // the transaction rolls back
    gravacao->concluir();
    // Calculated before confirming, while the new rows are visible inside the transaction, so a
    // trial run shows the same count as a real save.
    CalcularContagemDetalhada(dm, v.projeto.aplicativo, v.projeto.projeto, v.projeto.categoria, r.depois);
    if (gravar) {
        transacao->confirmar();
        r.gravada = true;
    }
    return r;
}
