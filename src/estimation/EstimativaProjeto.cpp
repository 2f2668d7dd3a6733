#include "EstimativaProjeto.h"

#include "ModuloDados.h"
#include "RegrasContagem.h"
#include "Utilitarios.h"

Estimativa EstimarProjeto(TfdmApf& dm, const QString& aplicativo, const QString& projeto, bool melhoria,
                          const OpcoesEstimativa& opcoes, bool* ambienteDesconhecido)
{
    Estimativa e;
    Transacao somenteLeitura(dm); // never confirmed: the refreshed totals are rolled back
    e.tamanho = CalcularTamanho(dm, aplicativo, projeto, melhoria, melhoria ? ModoTamanho::Detalhada : opcoes.modo,
                                opcoes.comFator);
    EntradaCusto& in = e.entrada;
    in.melhoria = melhoria;
    in.naoAjustado = e.tamanho.naoAjustado;
    in.usado = e.tamanho.usado;
    in.diasMes = opcoes.diasMes;
    in.custoPF = opcoes.custoPF;
    in.modoLinhas = opcoes.modoLinhas;
    in.utilizarSalvos = opcoes.utilizarSalvos;
    in.nSalvo = opcoes.nSalvo;
    in.cSalvo = opcoes.cSalvo;
    in.fatores = opcoes.fatores;
    if (ambienteDesconhecido)
        *ambienteDesconhecido = false;
    if (opcoes.ambiente && *opcoes.ambiente != 0 && e.tamanho.classe != ClasseTamanho(0)) {
        if (const auto a = LerAmbiente(dm, *opcoes.ambiente)) {
            in.ambiente = *a;
            if (melhoria)
                in.redutor = SugestaoRedutor(dm, aplicativo, projeto);
        } else if (ambienteDesconhecido) {
            *ambienteDesconhecido = true;
        }
    }
    if (opcoes.redutor)
        in.redutor = *opcoes.redutor;
    if (!in.regraLinhas())
        for (const DefinicaoFator& d : MultiplicadoresEsforco())
            in.fatores.insert(d.chave, d.padrao);
    if (opcoes.cenario)
        AplicarFatoresCenario(*opcoes.cenario, in.regraLinhas(), in.fatores);
    in.equipe = LerEquipeProjeto(dm, aplicativo, projeto);
    in.pontosNaoMensuraveis = PontosNaoMensuraveis(dm, aplicativo, projeto);
    e.resultado = CalcularCusto(in);
    e.custoPorPF = opcoes.custoPorPF ||
                   (LerNumeroTolerante(e.resultado.custoPrazo) == 0 && LerNumeroTolerante(e.resultado.custoPF) != 0);
    return e;
}

const QStringList& ChavesLinhaRelatorio()
{
    static const QStringList c{"PontosFuncao", "Ambiente", "PrazoIdealMeses", "EquipeIdealPessoas",
                               "PrazoPrevistoMeses", "EquipePrevistaPessoas", "HorasPrevistas", "CustoPrevisto",
                               "FatorReducaoPrazo", "ItensNaoMensuraveis", "CustoTotal"};
    return c;
}

QString LinhaRelatorioCusto(const Estimativa& e)
{
    const QList<LinhaEstimativa> linhas = LinhasEstimativa(e);
    QStringList valores;
    for (const QString& chave : ChavesLinhaRelatorio())
        for (const LinhaEstimativa& l : linhas)
            if (l.chave == chave)
                valores << l.valor;
    return valores.join(QLatin1Char(';'));
}

QList<LinhaEstimativa> LinhasEstimativa(const Estimativa& e)
{
    const ResultadoCusto& r = e.resultado;
    const QString redutor = e.entrada.melhoria ? r.redutor : QStringLiteral("0,00");
    return {{"Pontos de Função:", "PontosFuncao", e.tamanho.texto},
            {"Definição do Projeto:", "DefinicaoProjeto", e.tamanho.classe},
            {"Ambiente:", "Ambiente", e.entrada.ambiente.descricao},
            {"E:", "Esforco", r.e},
            {"C:", "Expoente", r.c},
            {"Prazo Ideal (meses)", "PrazoIdealMeses", r.prazoIdeal.trimmed()},
            {"Equipe Ideal (pessoas)", "EquipeIdealPessoas", r.equipeIdeal.trimmed()},
            {"Prazo Previsto (meses)", "PrazoPrevistoMeses", r.prazoPrevisto.trimmed()},
            {"Equipe Prevista (pessoas)", "EquipePrevistaPessoas", r.equipePrevista.trimmed()},
            {"Horas Previstas", "HorasPrevistas", r.horasPrevistas.trimmed()},
            {"Custo Previsto (por prazo)", "CustoPrevistoPrazo", r.custoPrazo.trimmed()},
            {"Custo Previsto (por PF)", "CustoPrevistoPF", r.custoPF.trimmed()},
            {"Custo Previsto", "CustoPrevisto", r.custoEscolhido(e.custoPorPF).trimmed()},
            {"Redutor", "FatorReducaoPrazo", redutor},
            {"Itens não-mensuráveis", "ItensNaoMensuraveis", r.itensNaoMensuraveis.trimmed()},
            {"Custo Total", "CustoTotal", r.custoTotal(e.custoPorPF).trimmed()}};
}
