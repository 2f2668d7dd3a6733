/*
 * Turns an estimate into one row of the table ESTIMATIVA and back. Saving checks the title and the
 * result, writes inputs and outputs as two JSON texts, and adds five plain numeric columns beside
 * them. Reading goes the other way and recalculates nothing: the texts shown, compared or printed
 * later are those stored at the time of saving. The JSON writers and readers share their key
 * names, and the SQL and the row reader share one column order, so each pair has to change
 * together. Comparison, JSON export and the report content work on records in memory and need no
 * database.
 */
#include "EstimativasSalvas.h"

#include "ModuloDados.h"
#include "RegrasContagem.h"
#include "Utilitarios.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSqlQuery>
#include <stdexcept>

namespace {

// Writes and parses DT_GRAVACAO alike. Rows already stored under another pattern would read back
// as an invalid QDateTime.
const QString FormatoQuando = QStringLiteral("yyyy-MM-dd HH:mm:ss");
// Counted after trimming. The number also stands as plain text in MensagemTituloLongo, so the two
// change together.
constexpr int LarguraTitulo = 100;

// These words are stored in the saved JSON and matched by modoDoTexto; changing one would make
// older rows read as detailed.
QString textoModo(ModoTamanho m)
{
    return m == ModoTamanho::Indicativa ? QStringLiteral("indicativa")
           : m == ModoTamanho::Estimada ? QStringLiteral("estimada")
                                        : QStringLiteral("detalhada");
}

// A missing or unknown word reads as Detalhada, so a new mode needs its word both here and in
// textoModo.
ModoTamanho modoDoTexto(const QString& t)
{
    return t == QLatin1String("indicativa") ? ModoTamanho::Indicativa
           : t == QLatin1String("estimada") ? ModoTamanho::Estimada
                                            : ModoTamanho::Detalhada;
}

// An array keeps the lines in the order they were shown; a QJsonObject would sort them by key.
QJsonArray jsonLinhas(const QList<LinhaEstimativa>& linhas)
{
    QJsonArray a;
    for (const LinhaEstimativa& l : linhas)
        a.append(QJsonObject{{"rotulo", l.rotulo}, {"chave", l.chave}, {"valor", l.valor}});
    return a;
}

// Absent keys become empty strings and an absent array an empty list, so an incomplete record
// still loads.
QList<LinhaEstimativa> linhasDoJson(const QJsonArray& a)
{
    QList<LinhaEstimativa> linhas;
    for (const QJsonValue& v : a) {
        const QJsonObject o = v.toObject();
        linhas.append({o.value("rotulo").toString(), o.value("chave").toString(), o.value("valor").toString()});
    }
    return linhas;
}

QJsonObject jsonTexto(const QMap<QString, QString>& m)
{
    QJsonObject o;
    for (auto it = m.cbegin(); it != m.cend(); ++it)
        o.insert(it.key(), it.value());
    return o;
}

// The whole input set: what the calculation read (the environment's rates, the team's rows, the parameters) as
// values, and the inputs as they were printed.
QJsonObject jsonEntradas(const EstimativaSalva& s)
{
    // Each key here is looked up by the same name in lerEntradas. A key renamed on one side only
    // raises no error: the field silently reads back as zero, false or empty.
    const Estimativa& e = s.estimativa;
    const EntradaCusto& in = e.entrada;
    // The team is copied row by row as values, so later changes to the resources do not reach a
    // saved estimate.
    QJsonArray equipe;
    for (const MembroEquipe& m : in.equipe)
        equipe.append(QJsonObject{{"recurso", m.recurso}, {"quantidade", m.quantidade}, {"descricao", m.descricao},
                                  {"cargaHoraria", m.cargaHoraria}, {"custoHora", m.custoHora}});
    return QJsonObject{
        {"modo", textoModo(e.modo)},
        {"comFator", e.comFator},
        {"tamanho", QJsonObject{{"naoAjustado", e.tamanho.naoAjustado}, {"usado", e.tamanho.usado},
                                {"texto", e.tamanho.texto}, {"classe", e.tamanho.classe},
                                {"fatorAjuste", e.tamanho.fatorAjuste}}},
        {"melhoria", in.melhoria},
        {"ambiente", QJsonObject{{"codigo", in.ambiente.codigo}, {"descricao", in.ambiente.descricao},
                                 {"esforco", in.ambiente.esforco}, {"produtividade", in.ambiente.produtividade},
                                 {"linhas", in.ambiente.linhas}}},
        {"diasMes", in.diasMes},
        {"custoPF", in.custoPF},
        {"modoLinhas", in.modoLinhas},
        {"utilizarSalvos", in.utilizarSalvos},
        {"nSalvo", in.nSalvo},
        {"cSalvo", in.cSalvo},
        {"fatores", jsonTexto(in.fatores)},
        {"redutor", in.redutor},
        {"equipe", equipe},
        {"pontosNaoMensuraveis", in.pontosNaoMensuraveis},
        {"custoPorPF", e.custoPorPF},
        {"linhas", jsonLinhas(s.entradas)},
    };
}

// The results are kept as the formatted texts the calculation produced, next to the labelled
// lines, so a later change of number format does not alter them.
QJsonObject jsonSaidas(const EstimativaSalva& s)
{
    const ResultadoCusto& r = s.estimativa.resultado;
    return QJsonObject{
        {"n", r.n}, {"e", r.e}, {"c", r.c}, {"redutor", r.redutor}, {"prazoIdeal", r.prazoIdeal},
        {"equipeIdeal", r.equipeIdeal}, {"prazoPrevisto", r.prazoPrevisto}, {"equipePrevista", r.equipePrevista},
        {"horasPrevistas", r.horasPrevistas}, {"custoPrazo", r.custoPrazo}, {"custoPF", r.custoPF},
        {"itensNaoMensuraveis", r.itensNaoMensuraveis}, {"mensagem", r.mensagem},
        {"avisos", QJsonArray::fromStringList(r.avisos)}, {"linhas", jsonLinhas(s.saidas)},
    };
}

// QJsonObject::value gives an undefined value for an absent key, and its conversions then give 0,
// false or an empty text. A record without some key therefore loads with those defaults instead of
// failing.
void lerEntradas(const QJsonObject& o, EstimativaSalva& s)
{
    Estimativa& e = s.estimativa;
    EntradaCusto& in = e.entrada;
    e.modo = modoDoTexto(o.value("modo").toString());
    e.comFator = o.value("comFator").toBool();
    const QJsonObject t = o.value("tamanho").toObject();
    e.tamanho.naoAjustado = t.value("naoAjustado").toDouble();
    e.tamanho.usado = t.value("usado").toDouble();
    e.tamanho.texto = t.value("texto").toString();
    e.tamanho.classe = t.value("classe").toString();
    e.tamanho.fatorAjuste = t.value("fatorAjuste").toString();
    in.melhoria = o.value("melhoria").toBool();
    // The two sizes are stored once, under "tamanho", and restored to both places that hold them.
    in.naoAjustado = e.tamanho.naoAjustado;
    in.usado = e.tamanho.usado;
    const QJsonObject a = o.value("ambiente").toObject();
    in.ambiente.codigo = a.value("codigo").toInt();
    in.ambiente.descricao = a.value("descricao").toString();
    in.ambiente.esforco = a.value("esforco").toDouble();
    in.ambiente.produtividade = a.value("produtividade").toDouble();
    in.ambiente.linhas = a.value("linhas").toDouble();
    in.diasMes = o.value("diasMes").toString();
    in.custoPF = o.value("custoPF").toString();
    in.modoLinhas = o.value("modoLinhas").toBool();
    in.utilizarSalvos = o.value("utilizarSalvos").toBool();
    in.nSalvo = o.value("nSalvo").toString();
    in.cSalvo = o.value("cSalvo").toString();
    // Emptied first so that only the saved parameters remain, whatever a new EntradaCusto starts
    // with.
    in.fatores.clear();
    const QJsonObject f = o.value("fatores").toObject();
    for (auto it = f.constBegin(); it != f.constEnd(); ++it)
        in.fatores.insert(it.key(), it.value().toString());
    in.redutor = o.value("redutor").toString();
    in.equipe.clear();
    for (const QJsonValue& v : o.value("equipe").toArray()) {
        const QJsonObject m = v.toObject();
        // Filled by position: resource, quantity, description, daily hours, hourly cost.
        // Reordering the members of MembroEquipe would mix the values up.
        in.equipe.append({m.value("recurso").toInt(), m.value("quantidade").toInt(), m.value("descricao").toString(),
                          m.value("cargaHoraria").toDouble(), m.value("custoHora").toDouble()});
    }
    in.pontosNaoMensuraveis = o.value("pontosNaoMensuraveis").toDouble();
    e.custoPorPF = o.value("custoPorPF").toBool();
    s.entradas = linhasDoJson(o.value("linhas").toArray());
}

// Counterpart of jsonSaidas, under the same keys. The warnings are cleared before the stored ones
// are appended.
void lerSaidas(const QJsonObject& o, EstimativaSalva& s)
{
    ResultadoCusto& r = s.estimativa.resultado;
    r.n = o.value("n").toString();
    r.e = o.value("e").toString();
    r.c = o.value("c").toString();
    r.redutor = o.value("redutor").toString();
    r.prazoIdeal = o.value("prazoIdeal").toString();
    r.equipeIdeal = o.value("equipeIdeal").toString();
    r.prazoPrevisto = o.value("prazoPrevisto").toString();
    r.equipePrevista = o.value("equipePrevista").toString();
    r.horasPrevistas = o.value("horasPrevistas").toString();
    r.custoPrazo = o.value("custoPrazo").toString();
    r.custoPF = o.value("custoPF").toString();
    r.itensNaoMensuraveis = o.value("itensNaoMensuraveis").toString();
    r.mensagem = o.value("mensagem").toString();
    r.avisos.clear();
    for (const QJsonValue& v : o.value("avisos").toArray())
        r.avisos << v.toString();
    s.saidas = linhasDoJson(o.value("linhas").toArray());
}

QString jsonCompacto(const QJsonObject& o) { return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact)); }

// Text that is empty or not valid JSON gives an empty object, which lerEntradas and lerSaidas turn
// into default values rather than an error.
QJsonObject objetoDoTexto(const QString& texto)
{
    return QJsonDocument::fromJson(texto.toUtf8()).object();
}

// The order matters twice: lerLinha reads these eleven columns by index, and GravarEstimativa
// binds its first eleven values in the same sequence.
const QString Colunas = QStringLiteral(
    "CO_APLICATIVO, CO_PROJETO, NU_ESTIMATIVA, TITULO, DT_GRAVACAO, CO_USUARIO, NO_USUARIO, NO_COMPUTADOR, "
    "CATEGORIA, ENTRADAS, SAIDAS");

// Expects a query already placed on a row, selected with Colunas. Inserting a column anywhere but
// at the end shifts the indexes below.
EstimativaSalva lerLinha(const QSqlQuery& q)
{
    EstimativaSalva s;
    s.aplicacao = q.value(0).toString();
    s.projeto = q.value(1).toString();
    s.numero = q.value(2).toInt();
    s.titulo = q.value(3).toString();
    s.quando = QDateTime::fromString(q.value(4).toString(), FormatoQuando);
    // A NULL code leaves the one a new Pessoa starts with; plain toInt would turn NULL into 0,
    // which GravarEstimativa treats as a real code.
    if (!q.value(5).isNull())
        s.pessoa.codigo = q.value(5).toInt();
    s.pessoa.nome = q.value(6).toString();
    s.pessoa.computador = q.value(7).toString();
    s.categoria = q.value(8).toString();
    lerEntradas(objetoDoTexto(q.value(9).toString()), s);
    lerSaidas(objetoDoTexto(q.value(10).toString()), s);
    return s;
}

} // namespace

EstimativaSalva EstimativaNaoSalva(const QString& aplicacao, const QString& projeto, const Estimativa& e)
{
    EstimativaSalva s;
    s.aplicacao = aplicacao;
    s.projeto = projeto;
    // Derived from the enhancement flag; GravarEstimativa replaces it with the category its caller
    // passes.
    s.categoria = e.entrada.melhoria ? Codigos::Melhoria : Codigos::Desenvolvimento;
    s.estimativa = e;
    // The printed lines are produced once, here, and travel with the record from then on.
    s.saidas = LinhasEstimativa(e);
    s.entradas = EntradasEstimativa(e);
    return s;
}

// The checks run in order and the first failure is the one reported. A title of 100 characters
// after trimming passes and one of 101 is refused; surrounding spaces do not count.
QString ProblemaGravacao(const Estimativa& e, const QString& titulo)
{
    if (titulo.trimmed().isEmpty())
        return MensagemSemTitulo;
    if (titulo.trimmed().size() > LarguraTitulo)
        return MensagemTituloLongo;
    // A message means the calculation stopped. Empty planned hours are refused too, even when
    // there is no message.
    if (!e.resultado.mensagem.isEmpty() || e.resultado.horasPrevistas.isEmpty())
        return MensagemEstimativaIncompleta;
    return {};
}

EstimativaSalva GravarEstimativa(TfdmApf& dm, const QString& aplicacao, const QString& projeto,
                                 const QString& categoria, const Estimativa& e, const QString& titulo,
                                 const Pessoa& pessoa, const QDateTime& quando)
{
    // Checked before the transaction opens, so a refused save touches nothing in the database.
    if (const QString problema = ProblemaGravacao(e, titulo); !problema.isEmpty())
        throw std::invalid_argument(problema.toStdString());
    EstimativaSalva s = EstimativaNaoSalva(aplicacao, projeto, e);
    s.titulo = titulo.trimmed();
    s.categoria = categoria;
    s.pessoa = pessoa;
    // Stored to the second, and read back so.
    s.quando = QDateTime::fromString(quando.toString(FormatoQuando), FormatoQuando);
    // Built before the number is known, which works because number, title, date and person go into
    // columns of their own and not into the JSON.
    const QString entradas = jsonCompacto(jsonEntradas(s)), saidas = jsonCompacto(jsonSaidas(s));
    const Estimativa& x = s.estimativa;
    // Reading the highest number and inserting the row belong to one transaction, so that the
    // number is still the next one when it is used.
    Transacao t(dm);
    s.numero = dm.ProximoCodigo(
        QStringLiteral("SELECT MAX(NU_ESTIMATIVA) FROM ESTIMATIVA WHERE CO_APLICATIVO = ? AND CO_PROJETO = ?"),
        {aplicacao, projeto});
    // Sixteen values for sixteen placeholders: the eleven of Colunas, then environment, size,
    // hours, schedule and total cost. Those last five repeat data from the JSON as numbers,
    // converted from the result texts, so that a summary needs no parsing. A negative user code is
    // bound as a typed NULL. Name and computer are cut to 50 and 63 characters for the row.
    dm.ExecutarComando(
        QStringLiteral("INSERT INTO ESTIMATIVA (%1, CO_AMBIENTE, PONTOS_FUNCAO, HORAS_PREVISTAS, PRAZO_PREVISTO, "
                       "CUSTO_TOTAL) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
            .arg(Colunas),
        {aplicacao, projeto, s.numero, s.titulo, s.quando.toString(FormatoQuando),
         pessoa.codigo >= 0 ? QVariant(pessoa.codigo) : QVariant(QMetaType(QMetaType::Int)), pessoa.nome.left(50),
         pessoa.computador.left(63), categoria, entradas, saidas, x.entrada.ambiente.codigo, x.tamanho.usado,
         LerNumeroTolerante(x.resultado.horasPrevistas), LerNumeroTolerante(x.resultado.prazoPrevisto),
         LerNumeroTolerante(x.resultado.custoTotal(x.custoPorPF))});
    t.confirmar();
    return s;
}

// Loads and parses both JSON texts of each row; UltimaEstimativaSalva is the lighter way when only
// the last totals matter.
QList<EstimativaSalva> EstimativasDoProjeto(TfdmApf& dm, const QString& aplicacao, const QString& projeto)
{
    auto q = dm.AbrirConsulta(QStringLiteral("SELECT %1 FROM ESTIMATIVA WHERE CO_APLICATIVO = ? AND CO_PROJETO = ? "
                                             "ORDER BY NU_ESTIMATIVA DESC")
                                  .arg(Colunas),
                              {aplicacao, projeto});
    QList<EstimativaSalva> lista;
    while (q->next())
        lista << lerLinha(*q);
    return lista;
}

std::optional<EstimativaSalva> LerEstimativaSalva(TfdmApf& dm, const QString& aplicacao, const QString& projeto,
                                                  int numero)
{
    auto q = dm.AbrirConsulta(
        QStringLiteral("SELECT %1 FROM ESTIMATIVA WHERE CO_APLICATIVO = ? AND CO_PROJETO = ? AND NU_ESTIMATIVA = ?")
            .arg(Colunas),
        {aplicacao, projeto, numero});
    if (!q->next())
        return std::nullopt;
    return lerLinha(*q);
}

// The outcome comes from the number of rows affected: deleting a number that is not there changes
// 0 rows and gives false.
bool ExcluirEstimativaSalva(TfdmApf& dm, const QString& aplicacao, const QString& projeto, int numero)
{
    return dm.ExecutarAlteracao(
               QStringLiteral("DELETE FROM ESTIMATIVA WHERE CO_APLICATIVO = ? AND CO_PROJETO = ? AND NU_ESTIMATIVA = ?"),
               {aplicacao, projeto, numero})
           > 0;
}

// The last estimate is the one with the highest number, not the latest date. Only the first row of
// the descending order is read, and only its plain columns.
std::optional<ResumoEstimativaSalva> UltimaEstimativaSalva(TfdmApf& dm, const QString& aplicacao,
                                                           const QString& projeto)
{
    auto q = dm.AbrirConsulta(
        QStringLiteral("SELECT NU_ESTIMATIVA, DT_GRAVACAO, CO_AMBIENTE, HORAS_PREVISTAS, PRAZO_PREVISTO, CUSTO_TOTAL "
                       "FROM ESTIMATIVA WHERE CO_APLICATIVO = ? AND CO_PROJETO = ? "
                       "ORDER BY NU_ESTIMATIVA DESC"),
        {aplicacao, projeto});
    if (!q->next())
        return std::nullopt;
    ResumoEstimativaSalva r;
    r.numero = q->value(0).toInt();
    r.quando = QDateTime::fromString(q->value(1).toString(), FormatoQuando);
    // A NULL column converts to 0, which matches the defaults of the summary.
    r.ambiente = q->value(2).toInt();
    r.horas = q->value(3).toDouble();
    r.prazoMeses = q->value(4).toDouble();
    r.custoTotal = q->value(5).toDouble();
    return r;
}

// Here the lines become objects indexed by key, so their order is lost, and if two lines of a
// section shared a key the later one would remain. The values stay formatted texts.
QJsonObject JsonEstimativaSalva(const EstimativaSalva& s)
{
    QJsonObject saidas, entradas;
    for (const LinhaEstimativa& l : s.saidas)
        saidas.insert(l.chave, l.valor);
    for (const LinhaEstimativa& l : s.entradas)
        entradas.insert(l.chave, l.valor);
    return QJsonObject{
        {"numero", s.numero},
        {"titulo", s.titulo},
        {"quando", s.quando.toString(FormatoQuando)},
        {"usuario", s.pessoa.nome},
        {"codigo_usuario", s.pessoa.codigo >= 0 ? QJsonValue(s.pessoa.codigo) : QJsonValue(QJsonValue::Null)},
        {"computador", s.pessoa.computador},
        {"aplicacao", s.aplicacao},
        {"projeto", s.projeto},
        {"categoria", s.categoria},
        {"saidas", saidas},
        {"entradas", entradas},
    };
}

QList<LinhaDiferenca> CompararEstimativas(const EstimativaSalva& a, const EstimativaSalva& b)
{
    QList<LinhaDiferenca> r;
    // Compares one section in two passes: first the lines of the first estimate with their
    // counterparts, then those only the second has.
    const auto secao = [&r](const QString& nome, const QList<LinhaEstimativa>& la, const QList<LinhaEstimativa>& lb) {
        // Lines are matched by key and not by label, so a reworded label still pairs up. The
        // pointer refers into the list passed in and is valid only while that list lives.
        const auto achar = [](const QList<LinhaEstimativa>& l, const QString& chave) -> const LinhaEstimativa* {
            for (const LinhaEstimativa& x : l)
                if (x.chave == chave)
                    return &x;
            return nullptr;
        };
        for (const LinhaEstimativa& x : la) {
            const LinhaEstimativa* y = achar(lb, x.chave);
            // Texts are compared as they stand: "10,0" and "10,00" differ. A line without a
            // counterpart counts as different even when its own value is empty.
            r.append({nome, x.rotulo, x.chave, x.valor, y ? y->valor : QString(), !y || y->valor != x.valor});
        }
        for (const LinhaEstimativa& y : lb)
            if (!achar(la, y.chave))
                r.append({nome, y.rotulo, y.chave, QString(), y.valor, true});
    };
    // Each section is matched by itself, so a key present in both outputs and inputs is not
    // crossed.
    secao(QStringLiteral("Resultados"), a.saidas, b.saidas);
    secao(QStringLiteral("Entradas"), a.entradas, b.entradas);
    return r;
}

QString DescricaoEstimativa(const EstimativaSalva& s)
{
    if (s.numero == 0)
        return QStringLiteral("Estimativa atual");
    // Title and date go in through one arg call, which replaces both at once; with separate calls
    // a "%3" typed in the title would be taken for the date's place.
    return QStringLiteral("Nº %1 - %2 (%3)").arg(s.numero).arg(s.titulo, s.quando.toString(QStringLiteral("dd/MM/yyyy HH:mm")));
}

QString AvisoCompressaoPrazo(const ResultadoCusto& r)
{
    const double ideal = LerNumeroTolerante(r.prazoIdeal), previsto = LerNumeroTolerante(r.prazoPrevisto);
    // With an ideal of 10 months the limit is 7.5: a predicted 7 draws the warning with a share of
    // 70 %, while exactly 7.5 does not. Values of zero or less end here, which also keeps the
    // division below from dividing by zero.
    if (ideal <= 0 || previsto <= 0 || previsto >= LimiteCompressaoPrazo * ideal)
        return {};
    const auto n = [](const char* formato, double v) { return FormatarExibicao(QString::fromLatin1(formato), v).trimmed(); };
    // The 75 % in this sentence is fixed text; it has to follow LimiteCompressaoPrazo if that
    // changes.
    return QStringLiteral("Atenção: a equipe alocada comprime o prazo para %1 % do prazo ideal (%2 de %3 meses), "
                          "abaixo de 75 %. Prazos assim costumam custar mais esforço do que o estimado.")
        .arg(n("%0.1n", 100 * previsto / ideal), n("%0.4n", previsto), n("%0.4n", ideal));
}

ConteudoRelatorioEstimativa ConteudoRelatorioEstimativaSalva(const EstimativaSalva& s)
{
    ConteudoRelatorioEstimativa c;
    // The outputs are added to this same map at the end, so an output key equal to one of these
    // names would replace its value.
    c.variaveis.insert(QStringLiteral("TituloEstimativa"), s.titulo);
    c.variaveis.insert(QStringLiteral("NumeroEstimativa"), QString::number(s.numero));
    c.variaveis.insert(QStringLiteral("GravadaEm"), s.quando.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")));
    c.variaveis.insert(QStringLiteral("GravadaPor"), s.pessoa.nome);
    c.variaveis.insert(QStringLiteral("Computador"), s.pessoa.computador);
    c.variaveis.insert(QStringLiteral("CategoriaEstimativa"), s.categoria);
    // Every row added below has its two cells in this order.
    c.colunas = QStringList{QStringLiteral("ROTULO"), QStringLiteral("VALOR")};
    for (const LinhaEstimativa& l : s.saidas)
        c.saidas << QStringList{l.rotulo, l.valor};
    for (const LinhaEstimativa& l : s.entradas)
        c.entradas << QStringList{l.rotulo, l.valor};
    // The outputs also by their report names, for a template that places them one by one.
    for (const LinhaEstimativa& l : s.saidas)
        c.variaveis.insert(l.chave, l.valor);
    return c;
}
