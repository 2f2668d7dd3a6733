/*
 * Holds the layout of the database tables as data built in code, and answers look-ups by table or
 * column name. Small helpers make one column each, shared builders make the column lists that
 * several tables have in common, and montar joins them into the full list. Catalogo() builds that
 * list on its first call and hands out the same one from then on, so the pointers returned by the
 * look-ups stay valid while the program runs. The transient EQUIPE2 is kept apart, reachable by
 * name but absent from the list.
 */
#include "Catalogo.h"

namespace {

// The helpers fill Coluna by position: name, type, width, label, format. Only text columns carry a
// width; the others pass 0. Names and labels go through fromUtf8 because the labels contain
// accented letters.
Coluna texto(const char* nome, int largura, const char* rotulo)
{
    return {QString::fromUtf8(nome), TipoColuna::Texto, largura, QString::fromUtf8(rotulo), {}};
}
Coluna inteiro(const char* nome, const char* rotulo)
{
    return {QString::fromUtf8(nome), TipoColuna::Inteiro, 0, QString::fromUtf8(rotulo), {}};
}
// Without a third argument the column gets an empty display format.
Coluna numero(const char* nome, const char* rotulo, const char* formato = "")
{
    return {QString::fromUtf8(nome), TipoColuna::Numero, 0, QString::fromUtf8(rotulo), QString::fromUtf8(formato)};
}
Coluna moeda(const char* nome, const char* rotulo, const char* formato = "")
{
    return {QString::fromUtf8(nome), TipoColuna::Moeda, 0, QString::fromUtf8(rotulo), QString::fromUtf8(formato)};
}
Coluna data(const char* nome, const char* rotulo)
{
    return {QString::fromUtf8(nome), TipoColuna::Data, 0, QString::fromUtf8(rotulo), {}};
}

// The two code columns repeated across the tables. They are initialized before main and copied by
// montar, so Catalogo() must not be called from the static initialization of another source file,
// where they might not exist yet.
const Coluna App = texto("CO_APLICATIVO", 10, "Cód. Aplicação");
const Coluna Prj = texto("CO_PROJETO", 10, "Cód. Projeto");

// Builds the columns of FUN_TD_D (false) and FUN_TD_M (true). The extra columns shift positions:
// with false there are 9 columns and FUNCAO is at position 3; with true there are 11, CO_PROJETO_D
// takes position 3, FUNCAO moves to 4 and MELHORIA comes last. Code shared by both tables should
// therefore find columns by name.
QList<Coluna> funcoesDados(bool melhoria)
{
    QList<Coluna> c{inteiro("ID_FTD", "ID Função"), App, Prj};
    if (melhoria)
        c << texto("CO_PROJETO_D", 10, "Proj. Desenvolvimento");
    c << texto("FUNCAO", 3, "Função") << texto("DESCRICAO", 50, "Descrição") << inteiro("REG_LOGICOS", "Tipos Registro")
      << inteiro("ITENS_DADOS", "Tipos Dados") << texto("COMPLEXIDADE", 8, "Complexidade")
      << numero("PONTOS_FUNCAO", "Pontos Função");
    if (melhoria)
        c << texto("MELHORIA", 9, "Melhoria");
    return c;
}

// Same scheme as funcoesDados for FUN_TT_D and FUN_TT_M, with ID_FTT as the identifier and
// ARQ_LOGICOS in the place of REG_LOGICOS.
QList<Coluna> funcoesTransacao(bool melhoria)
{
    QList<Coluna> c{inteiro("ID_FTT", "ID Função"), App, Prj};
    if (melhoria)
        c << texto("CO_PROJETO_D", 10, "Proj. Desenvolvimento");
    c << texto("FUNCAO", 3, "Função") << texto("DESCRICAO", 50, "Descrição")
      << inteiro("ARQ_LOGICOS", "Arquivos Referenciados") << inteiro("ITENS_DADOS", "Tipos Dados")
      << texto("COMPLEXIDADE", 8, "Complexidade") << numero("PONTOS_FUNCAO", "Pontos Função");
    if (melhoria)
        c << texto("MELHORIA", 9, "Melhoria");
    return c;
}

// Gives 20 columns: the two codes, 14 integers labelled with their own names, and 4 texts.
QList<Coluna> itensInfluencia()
{
    QList<Coluna> c{App, Prj};
    for (const char* n : {"COMUNICACAO_DADOS", "FUNCOES_DISTRIBUIDAS", "PERFORMANCE", "UTILIZACAO_EQUIPAMENTO",
                          "VOLUME_TRANSACOES", "ENTRADA_DADOS_ONLINE", "INTERFACE_USUARIO", "ATUALIZACOES_ONLINE",
                          "PROCESSAMENTO_COMPLEXO", "REUSABILIDADE", "FACILIDADE_IMPLANTACAO",
                          "FACILIDADE_OPERACIONAL", "MULTIPLOS_LOCAIS", "FACILIDADE_MUDANCAS"})
        c << inteiro(n, n);
    // Each text column bears the name of one of the integer columns above plus _MP, and has its
    // own width.
    c << texto("INTERFACE_USUARIO_MP", 17, "INTERFACE_USUARIO_MP")
      << texto("PROCESSAMENTO_COMPLEXO_MP", 5, "PROCESSAMENTO_COMPLEXO_MP")
      << texto("FACILIDADE_OPERACIONAL_MP", 6, "FACILIDADE_OPERACIONAL_MP")
      << texto("FACILIDADE_MUDANCAS_MP", 5, "FACILIDADE_MUDANCAS_MP");
    return c;
}

// Makes one number column per name, in the order given, with the name as its label and no display
// format.
QList<Coluna> numeros(std::initializer_list<const char*> nomes)
{
    QList<Coluna> c;
    for (const char* n : nomes)
        c << numero(n, n);
    return c;
}

// Serves both EQUIPE and EQUIPE2, so the two layouts cannot drift apart: a column added here
// reaches the team table and its transient copy together.
Tabela equipe(const char* nome, const char* arquivo)
{
    return {QString::fromUtf8(nome), QString::fromUtf8(arquivo),
            {App, Prj, inteiro("CO_RECURSO", "Cód. Recurso"), inteiro("QT_RECURSO", "Quant. Recursos")},
            {"CO_APLICATIVO", "CO_PROJETO", "CO_RECURSO"}, {}};
}

// Each entry gives the SQL name, the file name, the columns, the primary key and the secondary
// indexes, in that order. Key and index columns are plain strings that the compiler does not check
// against the column list, so a renamed column must be changed in both places.
QList<Tabela> montar()
{
    QList<Tabela> t;
    t << Tabela{"APLICATI", "Aplicati.db",
                {App, texto("NO_APLICATIVO", 50, "Nome Aplicação"), texto("NO_USUARIO", 50, "Nome Usuário"),
                 texto("TELEFONES", 35, "Telefones"), texto("E_MAIL", 100, "Email"), data("DT_REGISTRO", "Data Registro")},
                {"CO_APLICATIVO"},
                {{"IDX_NO_APLICATIVO", {"NO_APLICATIVO"}}, {"IDX_NO_USUARIO", {"NO_USUARIO"}}}};
    t << Tabela{"PROJETO", "Projeto.db",
                {App, Prj, texto("TITULO", 50, "Título"), texto("CATEGORIA", 15, "Categoria"),
                 data("DT_CRIACAO", "Dt. Criação"), data("DT_FINALIZACAO", "Dt. Finalização"),
                 texto("SITUACAO", 1, "Situação")},
                {"CO_APLICATIVO", "CO_PROJETO"},
                {{"IDX_TITULO", {"TITULO"}}}};
    // The key leaves out CO_PROJETO although the column exists, so an ID_FTD is unique within the
    // whole application. In FUN_TD_M the project is part of the key: function 5 of one application
    // can appear there once per project, but here only once.
    t << Tabela{"FUN_TD_D", "Fun_td_d.db", funcoesDados(false), {"ID_FTD", "CO_APLICATIVO"}, {}};
    t << Tabela{"FUN_TD_M", "Fun_td_m.db", funcoesDados(true), {"ID_FTD", "CO_APLICATIVO", "CO_PROJETO"}, {}};
    t << Tabela{"FUN_TT_D", "Fun_tt_d.db", funcoesTransacao(false), {"ID_FTT", "CO_APLICATIVO"}, {}};
    t << Tabela{"FUN_TT_M", "Fun_tt_m.db", funcoesTransacao(true), {"ID_FTT", "CO_APLICATIVO", "CO_PROJETO"}, {}};
    // This table has no project column, matching the key of FUN_TT_D. The application column is
    // written out instead of using App because its label differs.
    t << Tabela{"ESTR_TT_D", "Estr_tt_d.db",
                {inteiro("ID_FTT", "ID Função"), texto("CO_APLICATIVO", 10, "Cód. Aplicativo"),
                 inteiro("ID_FTD", "ID Função"), texto("OPERACAO", 8, "Operação")},
                {"ID_FTT", "CO_APLICATIVO", "ID_FTD"}, {}};
    t << Tabela{"ESTR_TT_M", "Estr_tt_m.db",
                {inteiro("ID_FTT", "ID Função"), App, Prj, inteiro("ID_FTD", "ID Função"), texto("OPERACAO", 8, "Operação")},
                {"ID_FTT", "CO_APLICATIVO", "CO_PROJETO", "ID_FTD"}, {}};
    t << Tabela{"ITEM_INF", "Item_inf.db", itensInfluencia(), {"CO_APLICATIVO", "CO_PROJETO"}, {}};
    // The explicit QList<Coluna> is needed because a bare brace list cannot be an operand of +.
    // The result has 2 + 9 = 11 columns.
    t << Tabela{"PONTOS_D", "Pontos_D.db",
                QList<Coluna>{App, Prj} + numeros({"PONTOS_ALI", "PONTOS_AIE", "PONTOS_EE", "PONTOS_SE", "PONTOS_CE",
                                                   "PONTOS_II", "PONTOS_EEC", "FATOR_AJUSTE", "PONTOS_AEC"}),
                {"CO_APLICATIVO", "CO_PROJETO"}, {}};
    t << Tabela{"PONTOS_M", "Pontos_M.db",
                QList<Coluna>{App, Prj} + numeros({"PONTOS_ALT_M", "PONTOS_EXC_M", "PONTOS_INC_M", "PONTOS_CON_M",
                                                   "FATOR_AJUSTE_M", "FATOR_AJUSTE_D"}),
                {"CO_APLICATIVO", "CO_PROJETO"}, {}};
    // Effort and productivity are shown in inverse units, hence the finer format of the second: 8
    // h/pf is 0.125 pf/h, which two decimals would round.
    t << Tabela{"AMBIENTE", "Ambiente.db",
                {inteiro("CO_AMBIENTE", "Código"), texto("DESCRICAO", 30, "Descrição"),
                 numero("ESFORCO", "Esforço (h/pf)", "#,##0.00"),
                 numero("PRODUTIVIDADE", "Produtividade (pf/h)", "#,##0.0000"), inteiro("SLOC", "KSLOC")},
                {"CO_AMBIENTE"}, {}};
    t << Tabela{"RECURSO", "Recurso.db",
                {inteiro("CO_RECURSO", "Código"), texto("DESCRICAO", 30, "Descrição"),
                 numero("CARGA_HORARIA", "Carga Horária/Dia", "#,##0.00"), moeda("CUSTO_HORA", "Custo/Hora", "#,##0.00")},
                {"CO_RECURSO"}, {}};
    t << equipe("EQUIPE", "Equipe.db");
    t << Tabela{"FASE", "Fase.db", {inteiro("NU_FASE", "Número"), texto("DESCRICAO", 40, "Descrição")}, {"NU_FASE"}, {}};
    // One row per phase of a project, with planned and actual dates side by side.
    t << Tabela{"FASE_PRJ", "Fase_Prj.db",
                {App, Prj, inteiro("NU_FASE", "Número"), numero("PERCENTUAL", "Percentual"),
                 data("DT_INICIO", "Data Início Prevista"), data("DT_FIM", "Data Fim Prevista"),
                 data("DT_INI_EFETIVA", "Data Início Efetiva"), data("DT_FIM_EFETIVA", "Data Fim Efetiva")},
                {"CO_APLICATIVO", "CO_PROJETO", "NU_FASE"}, {}};
    // ITEM extends the key of FASE_PRJ, so one phase of a project can hold several cost rows.
    t << Tabela{"CUSTO", "Custo.db",
                {App, Prj, inteiro("NU_FASE", "Número"), inteiro("ITEM", "Item"), texto("DESCRICAO", 40, "Descrição do Custo"),
                 moeda("VALOR", "Valor Previsto"), moeda("VALOR_EFETIVO", "Valor Efetivo")},
                {"CO_APLICATIVO", "CO_PROJETO", "NU_FASE", "ITEM"}, {}};
    t << Tabela{"PARMS_N", "Parms_n.db",
                {inteiro("ID_PARAMETRO", "ID Parâmetro"), texto("TITULO", 40, "Título"), texto("DESCRICAO", 80, "Descrição"),
                 texto("BASE_CALCULO", 20, "Base Cálculo"), numero("QT_PONTOS_FUNCAO", "Qt. Pontos Função", "#,##0.00")},
                {"ID_PARAMETRO"}, {}};
    // One row per parameter and project; ID_PARAMETRO is the key of PARMS_N.
    t << Tabela{"ITENS_N", "Itens_n.db",
                {inteiro("ID_PARAMETRO", "ID Parâmetro"), App, Prj, inteiro("QT_ITENS", "Qt. Itens"),
                 numero("PONTOS_FUNCAO", "Pontos Função", "#,##0.00")},
                {"ID_PARAMETRO", "CO_APLICATIVO", "CO_PROJETO"}, {}};
    t << Tabela{"USUARIO", "Usuario.db",
                {inteiro("CO_USUARIO", "Código"), texto("NO_USUARIO", 50, "Nome"), texto("SENHA", 64, "Senha"),
                 texto("CHAVE", 64, ""), texto("ACESSO", 11, "Nível de Acesso"), texto("STATUS", 1, "Situação"),
                 texto("CONEXAO", 19, "Conexão")},
                {"CO_USUARIO"},
                {{"IDX_NO_USUARIO", {"NO_USUARIO"}}}};
    // The role is outside the key, so a user has a single PAPEL in a given project.
    t << Tabela{"GRUPO", "Grupo.db",
                {App, Prj, inteiro("CO_USUARIO", "Cód. Usuário"), texto("PAPEL", 10, "Papel")},
                {"CO_APLICATIVO", "CO_PROJETO", "CO_USUARIO"}, {}};
    // The computer name alone is the key, so a computer has at most one row, whoever is using it.
    t << Tabela{"LOGON", "Logon.db",
                {texto("COMPUTER_NAME", 50, "Nome do Computador"), texto("USER_NAME", 50, "Nome do Usuário"),
                 texto("CONNECTION", 19, "Conexão"), texto("NO_USUARIO", 50, "Usuário (Medirix)")},
                {"COMPUTER_NAME"}, {}};
    t << Tabela{"ITENS_D", "Itens_d.db",
                {inteiro("ID_FTD", "ID Função"), App, inteiro("NU_ITEM", "Item"), texto("DESCRICAO", 40, "Descrição")},
                {"ID_FTD", "CO_APLICATIVO", "NU_ITEM"}, {}};
    t << Tabela{"ITENS_M", "Itens_m.db",
                {inteiro("ID_FTD", "ID Função"), App, Prj, inteiro("NU_ITEM", "Item"), texto("DESCRICAO", 40, "Descrição")},
                {"ID_FTD", "CO_APLICATIVO", "CO_PROJETO", "NU_ITEM"}, {}};
    // All the columns belong to the key here and in PROCES_M: a row only states that a pair is
    // linked, and the same pair cannot be stored twice.
    t << Tabela{"PROCES_D", "Proces_D.db",
                {inteiro("ID_FTT", "ID Função"), App, inteiro("ID_FTD", "ID Função")},
                {"ID_FTT", "CO_APLICATIVO", "ID_FTD"}, {}};
    t << Tabela{"PROCES_M", "Proces_M.db",
                {inteiro("ID_FTT", "ID Função"), App, Prj, inteiro("ID_FTD", "ID Função")},
                {"ID_FTT", "CO_APLICATIVO", "CO_PROJETO", "ID_FTD"}, {}};
    // Saved estimates: the key columns a list shows, and the whole input set and every output as JSON text.
    t << Tabela{"ESTIMATIVA", "Estimativa.db",
                {App, Prj, inteiro("NU_ESTIMATIVA", "Número"), texto("TITULO", 100, "Título"),
                 texto("DT_GRAVACAO", 19, "Gravada em"), inteiro("CO_USUARIO", "Cód. Usuário"),
                 texto("NO_USUARIO", 50, "Usuário"), texto("NO_COMPUTADOR", 63, "Computador"),
                 texto("CATEGORIA", 15, "Categoria"), inteiro("CO_AMBIENTE", "Ambiente"),
                 numero("PONTOS_FUNCAO", "Pontos de Função", "#,##0.00"),
                 numero("HORAS_PREVISTAS", "Horas Previstas", "#,##0.0000"),
                 numero("PRAZO_PREVISTO", "Prazo Previsto (meses)", "#,##0.0000"),
                 moeda("CUSTO_TOTAL", "Custo Total", "#,##0.00"), texto("ENTRADAS", 200000, "Entradas"),
                 texto("SAIDAS", 100000, "Saídas")},
                {"CO_APLICATIVO", "CO_PROJETO", "NU_ESTIMATIVA"}, {}};
    // One row per change of a project's counting data: who, when and the values before and after, as JSON
    // objects by column name (empty when the item did not exist). Numbered per project, in the order of the changes.
    t << Tabela{"HISTORICO", "Historico.db",
                {App, Prj, inteiro("ID_HISTORICO", "Número"), texto("QUANDO", 19, "Data e Hora"),
                 inteiro("CO_USUARIO", "Cód. Usuário"), texto("NO_USUARIO", 50, "Usuário"),
                 texto("COMPUTADOR", 50, "Computador"), texto("TABELA", 10, "Tabela"), texto("ITEM", 30, "Item"),
                 texto("OPERACAO", 30, "Operação"), texto("ANTES", 4000, "Antes"), texto("DEPOIS", 4000, "Depois")},
                {"CO_APLICATIVO", "CO_PROJETO", "ID_HISTORICO"}, {}};
    // What finished projects really took, and the calibration of an environment from them.
    t << Tabela{"REALIZADO", "Realizado.db",
                {App, Prj, inteiro("CO_AMBIENTE", "Ambiente"), numero("NU_HORAS", "Horas Realizadas", "#,##0.00"),
                 numero("NU_MESES", "Meses Realizados", "#,##0.00"), numero("NU_DIAS_MES", "Dias/Mês", "#,##0.00"),
                 inteiro("QT_EQUIPE", "Equipe Máxima"), data("DT_FIM", "Data de Término")},
                {"CO_APLICATIVO", "CO_PROJETO"}, {}};
    // The environment is the whole key, so only one calibration per environment can be stored;
    // DT_CALIBRACAO does not make a history.
    t << Tabela{"CALIBRACAO", "Calibracao.db",
                {inteiro("CO_AMBIENTE", "Ambiente"), data("DT_CALIBRACAO", "Data da Calibração"),
                 inteiro("QT_PROJETOS", "Projetos"), numero("NU_HORAS_PONTO", "Horas por Ponto", "#,##0.0000"),
                 numero("NU_COEF_ESFORCO", "Coeficiente de Esforço", "#,##0.0000"),
                 numero("NU_COEF_PRAZO", "Coeficiente de Prazo", "#,##0.0000"),
                 numero("NU_TAMANHO_MIN", "Menor Tamanho", "#,##0.00"),
                 numero("NU_TAMANHO_MAX", "Maior Tamanho", "#,##0.00")},
                {"CO_AMBIENTE"}, {}};
    return t;
}

} // namespace

// The pointer refers into this table's own column list, so it must not outlive the table or a
// change to that list.
const Coluna* Tabela::coluna(const QString& nomeColuna) const
{
    // Position 0 is a valid column, so only a negative result means absent.
    const int i = posicao(nomeColuna);
    return i < 0 ? nullptr : &colunas.at(i);
}

int Tabela::posicao(const QString& nomeColuna) const
{
    for (int i = 0; i < colunas.size(); ++i)
        if (colunas.at(i).nome.compare(nomeColuna, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QStringList Tabela::nomesColunas() const
{
    QStringList r;
    for (const Coluna& c : colunas)
        r << c.nome;
    return r;
}

QString Tabela::nomeIndiceChave() const { return QStringLiteral("PK_") + nome; }

// The table name in front keeps the names apart: APLICATI and USUARIO both define IDX_NO_USUARIO,
// which become APLICATI_IDX_NO_USUARIO and USUARIO_IDX_NO_USUARIO.
QString Tabela::nomeIndiceSecundario(const IndiceSecundario& indice) const
{
    return nome + QLatin1Char('_') + indice.nome;
}

// For example, TITULO of PROJETO gives CK_PROJETO_TITULO.
QString Tabela::nomeRestricaoLargura(const Coluna& c) const
{
    return QStringLiteral("CK_") + nome + QLatin1Char('_') + c.nome;
}

const QList<Tabela>& Catalogo()
{
    // A local static is built once, on the first call, even when several threads arrive together.
    static const QList<Tabela> tabelas = montar();
    return tabelas;
}

// Since this layout is outside Catalogo(), loops over the catalogue never meet the transient
// table.
const Tabela& TabelaEquipe2()
{
    static const Tabela t = equipe("EQUIPE2", "Equipe2.db");
    return t;
}

// Compares whole names after trimming, so "fase" finds FASE and not FASE_PRJ, and "fun_td_d.db"
// finds FUN_TD_D. The catalogue is searched before EQUIPE2.
const Tabela* TabelaCatalogo(const QString& nomeOuArquivo)
{
    const QString n = nomeOuArquivo.trimmed();
    for (const Tabela& t : Catalogo())
        if (t.nome.compare(n, Qt::CaseInsensitive) == 0 || t.arquivo.compare(n, Qt::CaseInsensitive) == 0)
            return &t;
    const Tabela& e2 = TabelaEquipe2();
    if (e2.nome.compare(n, Qt::CaseInsensitive) == 0 || e2.arquivo.compare(n, Qt::CaseInsensitive) == 0)
        return &e2;
    return nullptr;
}

// Goes by the declared type, not by the name: DT_FIM is a date, while DT_GRAVACAO is stored as
// text and gives false. One table declaring the name as a date is enough, so a column name should
// keep the same type wherever it is used.
bool ColunaDeData(const QString& nomeColuna)
{
    for (const Tabela& t : Catalogo())
        if (const Coluna* c = t.coluna(nomeColuna); c && c->tipo == TipoColuna::Data)
            return true;
    return false;
}
