/*
 * Holds the Portuguese texts of the general system characteristics as two tables that are built on
 * first use and then shared, read-only, by every caller. The small helpers turn UTF-8 literals
 * into Qt strings and lists while the tables are being built. Position carries the meaning
 * throughout: the place of an entry selects the characteristic, the place of a level description
 * is its level, and the place of a box is its sub-criterion. An entry fills either its level
 * descriptions or its boxes and leaves the other list empty, which is how a reader tells a single
 * choice from a computed level.
 */
#include "TextosItensInfluencia.h"

namespace {

// Decodes the bytes as UTF-8, so the accents survive only if the compiler also stores these plain
// literals as UTF-8. The word "Três" shows the difference: it has four letters but five bytes,
// because "ê" takes two, and this call gives back four characters where a Latin-1 conversion would
// give five. Every text of both tables passes through here, directly or by way of the two list
// helpers, so a change of source encoding has to be matched in this one place.
QString t(const char* texto) { return QString::fromUtf8(texto); }

// Converts a braced group of literals into a list, keeping their order, because the index of a
// level description is the level itself. Mind the commas when editing a call: adjacent literals
// are joined by the compiler, which is used on purpose to wrap a long description over several
// source lines. A comma lost between two descriptions therefore still compiles, but merges them,
// leaves five levels instead of six and moves each later description down by one level.
QStringList lista(std::initializer_list<const char*> textos)
{
    QStringList l;
    // The pointers refer to string literals, which live as long as the program, and each text is
    // copied into a QString here, so nothing in the finished list depends on the temporary
    // initializer list.
    for (const char* texto : textos)
        l << t(texto);
    return l;
}

// Captions for boxes that state how many of the components named in the guidance text are present,
// instead of naming the components. The entry at index i stands for i + 1 items: index 0 is one
// item, index 2 is three and index 4 is all five. The order must stay ascending, and the last
// caption spells out the number five, so adding or removing an entry means rewording it too. These
// are plain pointers to constants, so they are ready before any code runs.
const char* const NiveisContados[] = {"Um dos itens acima.", "Dois dos itens acima.", "Três dos itens acima.",
                                      "Quatro dos itens acima.", "Todos os cinco itens acima."};

// Builds the five counted captions as a new list on each call. The table of characteristics calls
// it twice, for "Processamento Complexo" and for "Modificação Facilitada", whose guidance texts
// describe the components at length and whose boxes therefore need only these short captions.
// Changing a caption changes both tabs; to give one of them its own wording, pass a separate list
// in its entry rather than editing the shared array.
QStringList caixasContadas()
{
    QStringList l;
    // The loop takes its length from the array, so the number of boxes follows the captions and no
    // separate count has to be kept in step.
    for (const char* texto : NiveisContados)
        l << t(texto);
    return l;
}

} // namespace

// Gives access to the one shared table, indexed from 0 in tab order. The computed entries must
// stay at 6, 8, 11 and 13, because the header publishes those positions as constants; inserting or
// moving an entry means changing the constants and whatever else relies on the column order. Look
// entries up by position and not by caption, since the tab and menu captions of one characteristic
// can differ: entry 1 is "Processamento Distribuído" on its tab but "Funções Distribuídas" in the
// menu, and entry 3 is "Configuração Altamente Utilizada" and "Configuração do Equipamento".
const std::array<TextoCaracteristica, NumeroCaracteristicas>& TextosCaracteristicas()
{
    // Each entry is filled by position: tab caption, menu caption, guidance, levels, boxes. The
    // two lists have the same type, so swapping them compiles but turns a single choice into a
    // computed characteristic. The array size is fixed: an extra entry is a compile error, while a
    // missing one leaves an empty entry at the end without complaint. Some descriptions depend on
    // their place: in "Facilidade de Instalação" and "Múltiplos Locais" they begin with their own
    // level digit, and levels 4 and 5 refer back to items 2 and 3, so reordering them means
    // rewording them.
    static const std::array<TextoCaracteristica, NumeroCaracteristicas> textos{{
        {t("Comunicação de Dados"), t("Comunicação de Dados"),
         t("Comunicação de Dados\n\n"
           "Descreve o grau em que a aplicação se comunica diretamente com o processador. Os dados ou informações "
           "de controle utilizados na aplicação são enviados ou recebidos por meio de recursos de comunicação. "
           "Terminais conectados localmente à unidade de controle são considerados como utilizando recursos de "
           "comunicação. Protocolo é um conjunto de convenções que permite a transferência ou o intercâmbio de "
           "informações entre dois sistemas ou dispositivos; todos os meios de comunicação de dados requerem algum "
           "tipo de protocolo."),
         lista({"A aplicação é essencialmente batch ou uma estação de trabalho isolada.",
                "A aplicação é essencialmente batch, mas possui entrada de dados ou impressão remota.",
                "A aplicação é batch, mas possui entrada de dados e impressão remota.",
                "A aplicação possui entrada de dados on-line ou front-end de teleprocessamento para um processamento "
                "batch ou sistema de consulta.",
                "A aplicação é mais que um front-end, mas suporta apenas um tipo de protocolo de comunicação de "
                "teleprocessamento.",
                "A aplicação é mais que um front-end e suporta mais de um tipo de protocolo de comunicação de "
                "teleprocessamento."}),
         {}},
        {t("Processamento Distribuído"), t("Funções Distribuídas"),
         t("Processamento Distribuído\n\n"
           "Descreve o grau em que a aplicação transfere dados entre seus componentes. Dados distribuídos ou "
           "funções de processamento distribuídas são características da aplicação dentro de sua fronteira."),
         lista({"Dados não são transferidos ou processados em outro componente do sistema.",
                "Dados são preparados para transferência, transferidos e processados em outro componente do sistema, "
                "para processamento pelo usuário.",
                "Dados são preparados para transferência, transferidos e processados em outro componente do sistema, "
                "não para processamento pelo usuário.",
                "O processamento distribuído e a transferência de dados são feitos on-line e em apenas uma direção.",
                "O processamento distribuído e a transferência de dados são feitos on-line e em ambas direções.",
                "As funções de processamento são executadas dinamicamente no componente mais apropriado do "
                "sistema."}),
         {}},
        {t("Performance"), t("Performance"),
         t("Performance\n\n"
           "Descreve o grau em que considerações sobre tempo de resposta e volume de processamento influenciaram o "
           "desenvolvimento da aplicação. Objetivos de performance, estabelecidos ou aprovados pelo usuário em "
           "termos de tempo de resposta ou de volume de processamento, influenciaram (ou influenciarão) o projeto, "
           "o desenvolvimento, a instalação e o suporte da aplicação."),
         lista({"Nenhum requisito especial de performance foi estabelecido pelo usuário.",
                "Requisitos de performance e projeto foram estabelecidos e revisados, mas nenhuma ação especial foi "
                "necessária.",
                "Tempo de resposta e volume de processamento críticos durante o horário de pico. Nenhum projeto "
                "especial para utilização da CPU foi necessário. O prazo de processamento é o próximo dia útil.",
                "Tempo de resposta e volume de processamento críticos durante o horário comercial. Nenhum projeto "
                "especial para utilização da CPU foi necessário. Os prazos de processamento das interfaces com "
                "outros sistemas são restritivos.",
                "Adicionalmente, requisitos de performance do usuário requerem tarefas de análise de performance na "
                "fase de projeto.",
                "Adicionalmente, ferramentas de análise de performance foram usadas nas fases de projeto, "
                "desenvolvimento e/ou implantação para atender aos requisitos de performance do usuário."}),
         {}},
        {t("Configuração Altamente Utilizada"), t("Configuração do Equipamento"),
         t("Configuração Altamente Utilizada (ou Configuração Intensamente Utilizada)\n\n"
           "Descreve o grau em que restrições de recursos computacionais influenciaram o desenvolvimento da "
           "aplicação. Uma configuração operacional intensamente utilizada, que exige considerações especiais de "
           "projeto, é uma característica da aplicação; por exemplo, o usuário deseja executar a aplicação em um "
           "equipamento existente ou adquirido que será intensamente utilizado."),
         lista({"Nenhuma restrição operacional, implícita ou explícita, foi incluída.",
                "Existem restrições operacionais, mas são menos restritivas que as de uma aplicação típica. Nenhum "
                "esforço especial é necessário para atendê-las.",
                "Existem restrições operacionais, mas são as típicas de uma aplicação. Algumas considerações de "
                "segurança ou de tempo são necessárias.",
                "Existem restrições operacionais específicas que requerem limites especiais em uma parte da "
                "aplicação, no processador central ou em um processador dedicado.",
                "As restrições operacionais estabelecidas requerem limites especiais na aplicação inteira, no "
                "processador central ou em um processador dedicado.",
                "Adicionalmente, existem limites especiais na aplicação em componentes distribuídos do sistema."}),
         {}},
        {t("Volume de Transações"), t("Volume de Transações"),
         t("Volume de Transações (ou Taxa de Transações)\n\n"
           "Descreve o grau em que o volume de transações de negócio influenciou o projeto, o desenvolvimento, a "
           "instalação e o suporte da aplicação. Considere os períodos de pico (diário, semanal, mensal, sazonal "
           "ou anual) previstos para as transações."),
         lista({"Não é antecipado nenhum período de pico de transações.",
                "Os baixos volumes de transações têm efeito mínimo nas fases de projeto, desenvolvimento e "
                "instalação.",
                "O volume médio de transações tem algum efeito nas fases de projeto, desenvolvimento e instalação.",
                "O alto volume de transações afeta as fases de projeto, desenvolvimento e instalação.",
                "O alto volume de transações requer tarefas de análise de performance na fase de projeto.",
                "O alto volume de transações requer tarefas de análise de performance e ferramentas de análise de "
                "performance nas fases de projeto, desenvolvimento e/ou instalação."}),
         {}},
        {t("Entrada de Dados On-line"), t("Entrada de Dados OnLine"),
         t("Entrada de Dados On-line\n\n"
           "Descreve o grau em que os dados são incluídos ou recuperados por meio de transações interativas. A "
           "aplicação oferece entrada de dados on-line e funções de controle on-line."),
         lista({"Todas as transações são processadas de modo batch.", "De 1% a 7% das transações são interativas",
                "De 8% a 15% das transações são interativas.", "De 16% a 23% das transações são interativas.",
                "De 24% a 30% das transações são interativas.", "Mais de 30% das transações são interativas."}),
         {}},
        {t("Eficiência do Usuário Final"), t("Interface com o Usuário"),
         t("Eficiência do Usuário Final\n\n"
           "Descreve o grau de consideração sobre fatores humanos e facilidade de uso da aplicação para o usuário "
           "final. As funções on-line enfatizam um projeto voltado à eficiência do usuário final. Assinale os "
           "itens presentes na aplicação: nenhum item dá o nível 0; de 1 a 3 itens, o nível 1; 4 ou 5 itens, o "
           "nível 2; seis ou mais itens, o nível 3, 4 ou 5 conforme a opção adicional escolhida."),
         {},
         lista({"Auxílio para navegação como: teclas de função, saltos, menus dinâmicos.", "Menus.",
                "Ajuda on-line e documentação.", "Movimentação automática do cursor.", "Paginação.",
                "Impressão remota (através de transações on-line).", "Teclas de função preestabelecidas.",
                "Tarefas batch executadas a partir de transações on-line.", "Combos (caixas de combinação).",
                "Uso intenso de vídeo reverso, brilho, cores e outros indicadores.",
                "Documentação impressa a partir de transações on-line.", "Utilização de mouse.", "Janelas pop-up.",
                "Utilização de modelos (templates) e padrões.", "Suporte a 2 idiomas (conte como 4 itens).",
                "Suporte a mais de 2 idiomas (conte como 6 itens)."})},
        {t("Atualização On-line"), t("Atualização OnLine"),
         t("Atualização On-line\n\n"
           "Descreve o grau em que os arquivos lógicos internos são atualizados on-line. A aplicação oferece "
           "atualização on-line dos arquivos lógicos internos."),
         lista({"Nenhuma.",
                "A atualização on-line de 1 a 3 arquivos de controle está incluída. O volume de atualização é baixo "
                "e a recuperação é fácil.",
                "A atualização on-line de 4 ou mais arquivos de controle está incluída. O volume de atualização é "
                "baixo e a recuperação é fácil.",
                "A atualização on-line da maioria dos arquivos lógicos internos está incluída.",
                "Adicionalmente, a proteção contra perda de dados é essencial e foi especialmente projetada e "
                "programada no sistema.",
                "Adicionalmente, elevados volumes devem considerar os custos de recuperação no processo de "
                "atualização. Procedimentos de recuperação altamente automatizados, com mínima intervenção do "
                "operador, estão incluídos."}),
         {}},
        {t("Processamento Complexo"), t("Processamento Complexo"),
         t("Processamento Complexo (ou Complexidade de Processamento)\n\n"
           "Descreve o grau em que a lógica de processamento influenciou o desenvolvimento da aplicação. Os "
           "seguintes componentes podem estar presentes:\n"
           "- Controle sensível e/ou processamento específico de segurança da aplicação.\n"
           "- Processamento lógico extensivo.\n"
           "- Processamento matemático extensivo.\n"
           "- Muitas exceções de processamento, resultando em transações incompletas que devem ser processadas "
           "novamente (por exemplo, transações interrompidas por falha de comunicação, valores de dados ausentes "
           "ou validações que falharam).\n"
           "- Processamento complexo para tratar múltiplas possibilidades de entrada e saída (por exemplo, "
           "multimídia ou independência de dispositivo).\n\n"
           "Assinale quantos desses componentes estão presentes."),
         {}, caixasContadas()},
        {t("Reusabilidade"), t("Reusabilidade"),
         t("Reusabilidade (ou Reutilização)\n\n"
           "Descreve o grau em que a aplicação e o seu código foram especificamente projetados, desenvolvidos e "
           "suportados para serem reutilizados em outras aplicações."),
         lista({"Não há código reutilizável.", "É utilizado código reutilizável dentro da aplicação.",
                "Menos de 10% do código desenvolvido da aplicação foi projetado para uso em mais de uma aplicação.",
                "10% do código desenvolvido da aplicação, ou mais, foi projetado para uso em mais de uma aplicação.",
                "A aplicação foi especificamente empacotada e/ou documentada para facilitar a reutilização, e é "
                "customizada pelo usuário em nível do código fonte.",
                "A aplicação foi especificamente empacotada e/ou documentada para facilitar a reutilização, e é "
                "customizada para uso através da manutenção de parâmetros pelo usuário."}),
         {}},
        {t("Facilidade de Instalação"), t("Facilidade de Instalação"),
         t("Facilidade de Instalação (ou Facilidade de Implantação)\n\n"
           "Descreve o grau em que a conversão de ambientes anteriores influenciou o desenvolvimento da "
           "aplicação. A facilidade de conversão e de instalação é uma característica da aplicação: um plano de "
           "conversão e instalação e/ou ferramentas de conversão foram fornecidos e testados durante a fase de "
           "teste do sistema."),
         lista({"0 Nenhuma consideração especial foi estabelecida pelo usuário e nenhum setup especial é requerido "
                "para a instalação.",
                "1 Nenhuma consideração especial foi estabelecida pelo usuário, mas um setup especial é requerido "
                "para a instalação.",
                "2 Requisitos de conversão/instalação foram estabelecidos pelo usuário e guias de conversão e "
                "instalação foram fornecidos e testados. Impacto da conversão não é considerado importante.",
                "3 Requisitos de conversão/instalação foram estabelecidos pelo usuário e guias de conversão e "
                "instalação foram fornecidos e testados. Impacto da conversão é considerado importante.",
                "4 Adicionalmente ao item 2, ferramentas automáticas de instalação e conversão foram fornecidas e "
                "testadas.",
                "5 Adicionalmente ao item 3, ferramentas automáticas de instalação e conversão foram fornecidas e "
                "testadas."}),
         {}},
        {t("Facilidade de Operação"), t("Facilidade Operacional"),
         t("Facilidade de Operação\n\n"
           "Descreve o grau em que a aplicação atende a aspectos operacionais como os processos de iniciação, de "
           "backup e de recuperação. A aplicação minimiza a necessidade de atividades manuais, como montagem de "
           "fitas, manuseio de papéis e intervenção humana direta no local. Assinale os itens presentes; o nível "
           "é a soma dos itens, no máximo 5."),
         {},
         lista({"Nenhuma consideração operacional especial, além dos procedimentos normais de backup foi "
                "estabelecida pelo usuário.",
                "Processos de iniciação, de backup e de recuperação foram fornecidos, mas a intervenção humana é "
                "necessária.",
                "Processos de iniciação, de backup e de recuperação foram fornecidos e a intervenção humana não é "
                "necessária (conte 2 itens).",
                "A aplicação minimiza a necessidade de montagem de fitas e/ou acesso a dados remotos requerendo "
                "intervenção humana.",
                "A aplicação minimiza a necessidade de manuseio de papéis.",
                "Aplicação projetada para operação não assistida: nenhuma intervenção do operador é necessária além "
                "de iniciar e encerrar a aplicação, e a recuperação automática de erros é uma característica da "
                "aplicação."})},
        {t("Múltiplos Locais"), t("Múltiplos Locais"),
         t("Múltiplos Locais\n\n"
           "Descreve o grau em que a aplicação foi desenvolvida para diferentes ambientes de hardware e software. "
           "A aplicação foi especificamente projetada, desenvolvida e suportada para ser instalada em múltiplos "
           "locais de uma ou mais organizações."),
         lista({"0 Necessidades de apenas um local de instalação foram consideradas no projeto.",
                "1 Necessidades de múltiplos locais foram consideradas no projeto e a aplicação foi projetada para "
                "operar apenas em ambientes de hardware e software idênticos.",
                "2 Necessidades de múltiplos locais foram consideradas no projeto e a aplicação foi projetada para "
                "operar apenas em ambientes de hardware e software similares.",
                "3 Necessidades de múltiplos locais foram consideradas no projeto e a aplicação foi projetada para "
                "operar em ambientes de hardware e software diferentes.",
                "4 Documentação e plano de suporte foram fornecidos e testados para suportar a aplicação em "
                "múltiplos locais, e a aplicação é como a descrita pelo item 2.",
                "5 Documerntação e plano de suporte foram fornecidos e testados para suportar a aplicação em "
                "múltiplos locais, e a aplicação é como a descrita pelo item 3."}),
         {}},
        {t("Modificação Facilitada"), t("Facilidade de Mudanças"),
         t("Modificação Facilitada (ou Facilidade de Mudanças)\n\n"
           "Descreve o grau em que a aplicação foi desenvolvida para facilitar a mudança de sua lógica de "
           "processamento ou de sua estrutura de dados. As seguintes características podem estar presentes:\n\n"
           "A) Consulta Flexível\n"
           "1. Há recurso de consultas e relatórios flexíveis capaz de tratar pedidos simples, por exemplo, "
           "lógica e/ou aplicada a apenas um arquivo lógico interno (conte como 1 item)\n"
           "2. Há recurso de consultas e relatórios flexíveis capaz de tratar pedidos de complexidade média, por "
           "exemplo, lógica e/ou aplicada a mais de um arquivo lógico interno (conte como 2 itens)\n"
           "3. Há recurso de consultas e relatórios flexíveis capaz de tratar pedidos complexos, por exemplo, "
           "combinações de lógica e/ou sobre um ou mais arquivos lógicos internos (conte como 3 itens)\n\n"
           "B) Dados de controle do negócio\n"
           "1. Dados de controle do negócio são mantidos em tabelas pelo usuário por meio de processos "
           "interativos on-line, mas as mudanças só têm efeito no dia útil seguinte (conte como 1 item)\n"
           "2. Dados de controle do negócio são mantidos em tabelas pelo usuário por meio de processos "
           "interativos on-line, e as mudanças têm efeito imediato (conte como 2 itens)\n\n"
           "Assinale as características presentes, na ordem acima; o nível é a soma dos itens, no máximo 5."),
         {}, caixasContadas()},
    }};
    // The reference stays valid until the program's static objects are destroyed, so callers may
    // keep it or point into an entry without copying. The language guarantees that the table is
    // built once, even if two threads make the first call together.
    return textos;
}

// Supplies the choice that the boxes of "Eficiência do Usuário Final" cannot settle alone. By that
// tab's guidance no item gives level 0, one to three give level 1, four or five give level 2, and
// six or more give level 3, 4 or 5 according to the option picked here. For example, mouse support
// plus two languages counts 1 + 4 = 5 items and stays at level 2 without these options; adding
// menus makes 6, and the option then decides. Index 0 belongs to level 3, so the level is the
// index plus 3.
const QStringList& OpcoesAdicionaisEficiencia()
{
    // The order runs from no specific requirement, through design tasks, to special tools and
    // processes, and must be kept because the level follows from the position. The line breaks
    // inside the texts are part of what is displayed: they split each long sentence over several
    // lines at chosen places, so rewording an option means placing them again. They differ from
    // the breaks between adjacent literals, which only wrap the source and leave no trace in the
    // string.
    static const QStringList opcoes{
        t("Seis ou mais itens assinalados, mas não \nexistem requisitos específicos do usuário \nassociados à "
          "eficiência."),
        t("Seis ou mais itens assinalados, e os requisitos de eficiência do usuário final são fortes o \nsuficiente "
          "para exigir tarefas de projeto que considerem fatores humanos \n(por exemplo, minimizar toques de "
          "teclas e maximizar valores padrão)."),
        t("Seis ou mais itens assinalados, e os requisitos de eficiência do usuário final são fortes o \nsuficiente "
          "para exigir ferramentas e processos especiais que demonstrem \nque os objetivos foram alcançados.")};
    // Shared and read-only like the table of characteristics; a caller that needs altered captions
    // has to work on its own copy.
    return opcoes;
}
