// TarvokSFX-stub: the program at the start of every self-extracting backup. It lists, checks and extracts the
// archive appended to its own file from a terminal, needing nothing but the kernel and the C library; with a
// display and no options it hands the archive to the installed TarvokSFX window.

#include "Destino.h"
#include "Pacote.h"
#include "Terminal.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <limits.h>
#include <map>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

using pacote::ErroPacote;

namespace {

// Exit codes of the process: 1 covers damaged archives, refusals and files missing from the
// archive, 2 only a command line that names no work to do or cannot be read.
constexpr int Feito = 0, Falhou = 1, UsoErrado = 2;

// The order is fixed: Extrair shows the text at index rule - 1, MostrarUso finds the default by
// the leading "1", and DecidirRegra implements the same numbers.
const char* const Regras[] = {
    "1 - Extrair incondicionalmente",
    "2 - Atualizar apenas arquivos existentes",
    "3 - Não atualizar arquivos existentes",
    "4 - Extrair se o arquivo não existir ou se for mais recente",
    "5 - Atualizar arquivos existentes e mais recentes",
};

void MostrarUso(FILE* saida, const std::string& programa)
{
    const char* p = programa.c_str();
    std::fprintf(saida,
                 "Uso:\n"
                 "  %s --list\n"
                 "  %s --test\n"
                 "  %s --extract [--to PASTA] [--path original|relative|none] [--rule 1-5] [--yes] [ARQUIVO...]\n"
                 "Sem opções, numa sessão gráfica com o Medirix instalado, abre a janela do auto-extrator (TarvokSFX).\n"
                 "--list     lista os arquivos guardados\n"
                 "--test     confere o pacote inteiro sem gravar nada\n"
                 "--extract  extrai os arquivos; sem --to, cada um volta à sua pasta original\n"
                 "--to       a pasta onde extrair\n"
                 "--path     com --to: none (o padrão) põe todos os arquivos direto na pasta, relative mantém abaixo\n"
                 "           dela as pastas de origem; original (sem --to) grava cada um na sua pasta original\n"
                 "--rule     a regra de sobrescrita:\n",
                 p, p, p);
    for (const char* regra : Regras)
        std::fprintf(saida, "             %s%s\n", regra, regra[0] == '1' ? " (o padrão)" : "");
    std::fprintf(saida, "--yes      responde sim à pergunta feita antes de substituir arquivos existentes\n"
                        "ARQUIVO    caminho armazenado ou só o nome; sem nenhum, extrai todos\n");
}

enum class Comando { Nenhum, Ajuda, Listar, Testar, Extrair };

// The parsed command line. LerPedido fills it and guarantees that regra is between 1 and 5 when it
// succeeds; Extrair indexes Regras with it unchecked.
struct Pedido {
    Comando comando = Comando::Nenhum;
    std::string pasta;
    bool temPasta = false;
    std::string modo; // as typed; empty when not given
    int regra = 1;
    bool sim = false;
    std::vector<std::string> arquivos;
};

// Reads the arguments; an empty text on success, otherwise the message for the user.
std::string LerPedido(int argc, char** argv, Pedido& pedido)
{
    // No arguments is not an error here: comando stays Nenhum and main then tries the window
    // before it prints the usage.
    if (argc < 2)
        return {};
    // The command must be the first argument; the loop below takes options and file names only
    // after --extract.
    const std::string primeiro = argv[1];
    if (primeiro == "--help" || primeiro == "-h")
        pedido.comando = Comando::Ajuda;
    else if (primeiro == "--list")
        pedido.comando = Comando::Listar;
    else if (primeiro == "--test")
        pedido.comando = Comando::Testar;
    else if (primeiro == "--extract")
        pedido.comando = Comando::Extrair;
    else
        return "Opção desconhecida: " + primeiro;
    if (pedido.comando != Comando::Extrair)
        return argc == 2 ? std::string() : "Opção inesperada: " + std::string(argv[2]);
    for (int i = 2; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--to" || a == "--rule" || a == "--path") {
            if (i + 1 >= argc)
                return "Falta o valor de " + a + ".";
            // The increment consumes the value, so the text after --to is taken as a folder even
            // when it starts with "--".
            const std::string valor = argv[++i];
            if (a == "--to") {
                pedido.pasta = valor;
                pedido.temPasta = true;
            } else if (a == "--path") {
                if (valor != "original" && valor != "relative" && valor != "none")
                    return "Modo de caminho inválido: " + valor + " (use original, relative ou none).";
                pedido.modo = valor;
            } else if (valor.size() != 1 || valor[0] < '1' || valor[0] > '5') {
                // Only a single character from '1' to '5' passes: "10" fails on its length, "0"
                // and "6" on the range.
                return "Regra inválida: " + valor + " (use de 1 a 5).";
            } else {
                pedido.regra = valor[0] - '0';
            }
        } else if (a == "--yes" || a == "-y") {
            pedido.sim = true;
        } else if (a.compare(0, 2, "--") == 0) {
            return "Opção desconhecida: " + a;
        } else {
            // Whatever does not start with "--" and is not -y counts as a file name. One that
            // matches no entry is reported later by Extrair.
            pedido.arquivos.push_back(a);
        }
    }
    // An empty value and one made of spaces and tabs both give npos and are refused, since a blank
    // folder would otherwise reach destino::Base.
    if (pedido.temPasta && pedido.pasta.find_first_not_of(" \t") == std::string::npos)
        return "Indique a pasta para restauração!";
    // Combinations are checked after the loop, so --path may come before or after --to.
    if ((pedido.modo == "relative" || pedido.modo == "none") && !pedido.temPasta)
        return "Indique a pasta de destino com --to.";
    if (pedido.modo == "original" && pedido.temPasta)
        return "--path original grava nas pastas de origem: não use --to com ela.";
    return {};
}

// ---- The program's own file ---------------------------------------------------------------

// The path of the running program file; argv[0] (searched on PATH) where /proc is not mounted.
std::string ProprioCaminho(const char* argv0)
{
    char caminho[PATH_MAX];
    // readlink does not terminate the text, so one byte of the buffer is kept for the zero written
    // below.
    const ssize_t n = readlink("/proc/self/exe", caminho, sizeof caminho - 1);
    if (n > 0) {
        caminho[n] = '\0';
        return caminho;
    }
    const std::string nome = argv0 ? argv0 : "";
    // A name with a slash was not looked up on PATH, so it is only made absolute; if realpath
    // fails, the name is returned as given and the caller's open decides.
    if (nome.find('/') != std::string::npos || nome.empty())
        return realpath(nome.c_str(), caminho) ? std::string(caminho) : nome;
    const char* path = std::getenv("PATH");
    std::string pastas = path ? path : "/usr/bin:/bin";
    size_t i = 0;
    // The comparison includes the length so that an empty last element is visited: "/usr/bin:" has
    // length 9, and the second round starts at 9 with an empty folder, which stands for the
    // current one.
    while (i <= pastas.size()) {
        const size_t fim = pastas.find(':', i);
        const std::string pasta = pastas.substr(i, fim == std::string::npos ? std::string::npos : fim - i);
        const std::string candidato = (pasta.empty() ? "." : pasta) + "/" + nome;
        if (access(candidato.c_str(), X_OK) == 0)
            return candidato;
        if (fim == std::string::npos)
            break;
        i = fim + 1;
    }
    return nome;
}

// Owns the descriptor of the program file and closes it on destruction. main declares it before
// the Fonte that reads through it, so the descriptor outlives every read.
struct Proprio {
    std::string caminho;
    int fd = -1;
    pacote::Trecho trecho;
    ~Proprio()
    {
        if (fd >= 0)
            close(fd);
    }
};

bool AbrirProprio(Proprio& proprio, const char* argv0)
{
    proprio.caminho = ProprioCaminho(argv0);
    // Opening through /proc reaches the running file even if its path was renamed or replaced
    // meanwhile; the path is the fallback. O_CLOEXEC keeps the descriptor out of the window
    // program that main may start with execv.
    proprio.fd = open("/proc/self/exe", O_RDONLY | O_CLOEXEC);
    if (proprio.fd < 0)
        proprio.fd = open(proprio.caminho.c_str(), O_RDONLY | O_CLOEXEC);
    return proprio.fd >= 0 && pacote::LocalizarPacote(proprio.fd, proprio.trecho);
}

// ---- The window of the installed workstation ------------------------------------------------

bool MesmoArquivo(const std::string& a, const std::string& b)
{
    // Device and inode together identify a file, so two paths joined by a symbolic or hard link
    // count as the same. If either stat fails the answer is false.
    struct stat x {}, y {};
    return stat(a.c_str(), &x) == 0 && stat(b.c_str(), &y) == 0 && x.st_dev == y.st_dev && x.st_ino == y.st_ino;
}

// The installed TarvokSFX: beside this file, in /usr/bin, or on PATH; empty when there is none.
std::string ProgramaJanela(const std::string& proprio)
{
    // Candidates are tried in the order they are added: the folder of this file first, then
    // /usr/bin, then PATH.
    std::vector<std::string> candidatos;
    const size_t barra = proprio.rfind('/');
    if (barra != std::string::npos)
        candidatos.push_back(proprio.substr(0, barra + 1) + "TarvokSFX");
    candidatos.push_back("/usr/bin/TarvokSFX");
    if (const char* path = std::getenv("PATH")) {
        const std::string pastas = path;
        size_t i = 0;
        while (i <= pastas.size()) {
            const size_t fim = pastas.find(':', i);
            const std::string pasta = pastas.substr(i, fim == std::string::npos ? std::string::npos : fim - i);
            // Relative and empty PATH elements are left out, so the current folder is not searched
            // for the window program by way of PATH.
            if (!pasta.empty() && pasta[0] == '/')
                candidatos.push_back(pasta + "/TarvokSFX");
            if (fim == std::string::npos)
                break;
            i = fim + 1;
        }
    }
    for (const std::string& c : candidatos) {
        // The candidate must be a regular executable file and not this program itself. If this
        // file were named TarvokSFX, main would otherwise start it again with --open, which
        // LerPedido refuses as unknown.
        struct stat info {};
        if (stat(c.c_str(), &info) == 0 && S_ISREG(info.st_mode) && access(c.c_str(), X_OK) == 0 &&
            !MesmoArquivo(c, proprio))
            return c;
    }
    return {};
}

bool TemTela()
{
    // A variable that is set but empty counts as no display.
    const char* x = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (w && *w);
}

// ---- Reading the archive ------------------------------------------------------------------

std::string Numero(int64_t n)
{
    return std::to_string(n);
}

std::string NomeDoArquivo(const std::string& armazenado)
{
    // Both separators are accepted, so "C:\dados\a.txt" and "/dados/a.txt" both give "a.txt". A
    // name without a separator is returned whole.
    const size_t i = armazenado.find_last_of("/\\");
    return i == std::string::npos ? armazenado : armazenado.substr(i + 1);
}

std::string MensagemSemLista()
{
    return "O pacote não traz a lista dos arquivos guardados; sem ela, nada é extraído.";
}

// Walks every entry after the list and checks it against the list: each stored file is named by the list, once,
// and (with `conferirTamanhos`) holds exactly the bytes the list declares. Returns the list positions in the
// order the entries come. Without `conferirTamanhos` the blocks are skipped undecoded.
std::vector<size_t> Conferir(pacote::Leitor& leitor, pacote::Fonte& fonte, const pacote::Indice& indice,
                             bool conferirTamanhos, terminal::Progresso* progresso)
{
    std::vector<size_t> ordem;
    // Marks by list position which files already had an entry, so that a second entry with the
    // same name is an error rather than a second copy.
    std::vector<bool> visto(indice.arquivos.size(), false);
    // Positions the source explicitly, so the walk does not depend on where earlier reads stopped.
    fonte.irPara(indice.inicioEntradas);
    std::string nome;
    uint32_t data = 0;
    while (leitor.proximaEntrada(nome, data)) {
        if (pacote::Leitor::EhLista(nome)) {
            // The block has to be passed over even when its content is not wanted, because the
            // next entry starts right after it.
            leitor.lerBloco(nullptr);
            continue;
        }
        const auto it = indice.porCaminho.find(nome);
        if (it == indice.porCaminho.end())
            throw ErroPacote("O pacote guarda o arquivo " + nome + ", que a lista não mostra.");
        if (visto[it->second])
            throw ErroPacote("O pacote guarda o arquivo " + nome + " mais de uma vez.");
        visto[it->second] = true;
        ordem.push_back(it->second);
        const pacote::Declarado& d = indice.arquivos[it->second];
        if (!conferirTamanhos) {
            leitor.lerBloco(nullptr);
            continue;
        }
        int64_t bytes = 0;
        // Runs once per chunk and throws on the first one that goes past the declared size, so an
        // oversized block is not inflated to its end. With 20000 bytes declared and chunks of
        // 16384, the second brings the count to 32768 and stops the reading.
        leitor.lerBloco([&](const char*, int tamanho) {
            bytes += tamanho;
            if (bytes > d.tamanho)
                throw ErroPacote("O arquivo " + nome + " passa do tamanho que a lista declara (" + Numero(d.tamanho) +
                                 " bytes).");
            if (progresso)
                progresso->avancar(nome, tamanho);
        });
        // A longer block has already thrown inside the consumer, so what is caught here is a block
        // that ended short.
        if (bytes != d.tamanho)
            throw ErroPacote("O arquivo " + nome + " tem " + Numero(bytes) + " bytes no pacote e " + Numero(d.tamanho) +
                             " na lista.");
    }
    return ordem;
}

// The listed files that have no entry (a file that vanished while the backup ran).
std::vector<std::string> Ausentes(const pacote::Indice& indice, const std::vector<size_t>& ordem)
{
    // Works on list positions: whatever Conferir did not return in ordem is absent, and the result
    // keeps the order of the list.
    std::vector<bool> presente(indice.arquivos.size(), false);
    for (size_t i : ordem)
        presente[i] = true;
    std::vector<std::string> ausentes;
    for (size_t i = 0; i < presente.size(); ++i)
        if (!presente[i])
            ausentes.push_back(indice.arquivos[i].caminho);
    return ausentes;
}

// Names each missing file on standard error and turns the result into an exit code, so a script
// notices an incomplete archive even though everything stored in it could be read.
int AvisarAusentes(const std::vector<std::string>& ausentes)
{
    for (const std::string& a : ausentes)
        std::fprintf(stderr, "Arquivo da lista ausente do pacote: %s\n", a.c_str());
    return ausentes.empty() ? Feito : Falhou;
}

int Listar(pacote::Leitor& leitor, pacote::Fonte& fonte)
{
    const pacote::Indice indice = leitor.lerIndice();
    if (!indice.temLista) {
        // Without a list only the header's count is known, so the total shows 0 bytes and the
        // command fails.
        std::printf("Total: %d arquivos, 0 bytes\n", indice.quantidade);
        std::fprintf(stderr, "%s\n", MensagemSemLista().c_str());
        return Falhou;
    }
    // What is shown is what is stored: the entries' names are checked against the list first.
    const std::vector<size_t> ordem = Conferir(leitor, fonte, indice, false, nullptr);
    for (const pacote::Declarado& d : indice.arquivos)
        std::printf("%s, %s, %s, %lld\n", d.caminho.c_str(), pacote::TextoData(d.dataHora).c_str(),
                    pacote::TextoHora(d.dataHora).c_str(), (long long)d.tamanho);
    std::printf("Total: %d arquivos, %lld bytes\n", indice.quantidade, (long long)indice.somaTamanhos);
    // Sends the listing out before the warnings on standard error, which keeps their order when
    // both streams go to the same place.
    std::fflush(stdout);
    return AvisarAusentes(Ausentes(indice, ordem));
}

int Testar(pacote::Leitor& leitor, pacote::Fonte& fonte)
{
    const pacote::Indice indice = leitor.lerIndice();
    if (!indice.temLista)
        throw ErroPacote(MensagemSemLista());
    std::vector<size_t> ordem;
    {
        // The inner block ends the progress line before any result is printed: the destructor
        // clears it.
        terminal::Progresso progresso("Conferindo", indice.somaTamanhos);
        ordem = Conferir(leitor, fonte, indice, true, &progresso);
    }
    const std::vector<std::string> ausentes = Ausentes(indice, ordem);
    if (!ausentes.empty())
        return AvisarAusentes(ausentes);
    std::printf("Pacote íntegro: %zu arquivos, %lld bytes conferidos.\n", ordem.size(), (long long)indice.somaTamanhos);
    return Feito;
}

// ---- Extracting ---------------------------------------------------------------------------

// DOS date-times compare as unsigned numbers: the year sits in the top bits.
bool DecidirRegra(int regra, bool existe, uint32_t dataAlvo, uint32_t dataArmazenada)
{
    // Strictly older: with equal dates rules 4 and 5 leave an existing file alone. dataAlvo has a
    // meaning only when existe is true, and those two rules use it only then.
    const bool maisAntigo = dataAlvo < dataArmazenada;
    switch (regra) {
    case 1:
        return true;
    case 2:
        return existe;
    case 3:
        return !existe;
    case 4:
        return !existe || maisAntigo;
    case 5:
        return existe && maisAntigo;
    }
    return false;
}

// The decision for one file. The vector in Extrair has the same positions as indice.arquivos, and
// a file that has no entry or was not chosen keeps gravar false.
struct Plano {
    bool escolhido = false;
    bool gravar = false;
    bool sobrescreve = false;
    destino::Alvo alvo;
};

struct Contagem {
    int restaurados = 0, sobrescritos = 0, ignorados = 0;
};

void MostrarContagem(const Contagem& c)
{
    std::printf("Total de arquivos extraídos: %d\nArquivos sobrescritos: %d\n"
                "Arquivos ignorados pela regra de sobrescrita: %d\n",
                c.restaurados, c.sobrescritos, c.ignorados);
    std::fflush(stdout);
}

std::string Plural(int n, const char* um, const char* varios)
{
    return Numero(n) + " " + (n == 1 ? um : varios);
}

// Works in passes over the same archive: check everything, plan every target, ask once, then read
// the entries again and write. Nothing is written until the first three have succeeded, which is
// why their errors can end with "Nada foi extraído."
int Extrair(pacote::Leitor& leitor, pacote::Fonte& fonte, const Pedido& pedido)
{
    pacote::Indice indice;
    std::vector<size_t> ordem;
    try {
        indice = leitor.lerIndice();
        if (!indice.temLista)
            throw ErroPacote(MensagemSemLista());
        terminal::Progresso progresso("Conferindo", indice.somaTamanhos);
        // Decodes the whole archive, including files that were not asked for, so damage anywhere
        // stops the extraction before the destination is touched.
        ordem = Conferir(leitor, fonte, indice, true, &progresso);
    } catch (const ErroPacote& erro) {
        throw ErroPacote(std::string(erro.what()) + "\nNada foi extraído.");
    }
    // LerPedido has already refused "original" together with --to and the other two modes without
    // it, so a folder without --path falls to Plano, the documented default.
    const destino::Modo modo = !pedido.temPasta              ? destino::Modo::Original
                               : pedido.modo == "relative" ? destino::Modo::Relativo
                                                           : destino::Modo::Plano;

    // Which files, where, and what the overwrite rule says, decided before anything is written: a file written
    // earlier by this run exists by the time a later one for the same place comes.
    destino::Base base(modo, pedido.pasta);
    std::vector<Plano> planos(indice.arquivos.size());
    std::set<std::string> pedidos(pedido.arquivos.begin(), pedido.arquivos.end()), encontrados;
    // Maps each target path to the date of the file this run will have put there, standing in for
    // a disk state that does not exist yet.
    std::map<std::string, uint32_t> gravadosNaExecucao;
    struct Disco {
        int64_t precisa = 0, livres = 0;
        std::string pasta;
    };
    // Space is added up per device, since targets in original mode can be spread over several file
    // systems.
    std::map<dev_t, Disco> discos;
    Contagem contagem;
    int substituidos = 0;
    int64_t aGravar = 0;
    try {
        for (size_t i : ordem) {
            const pacote::Declarado& d = indice.arquivos[i];
            Plano& p = planos[i];
            const std::string nome = NomeDoArquivo(d.caminho);
            // A request may be the full stored path or the bare name. A bare name chooses every
            // stored file that has it, whatever its folder.
            p.escolhido = pedidos.empty() || pedidos.count(d.caminho) || pedidos.count(nome);
            if (!p.escolhido)
                continue;
            encontrados.insert(pedidos.count(d.caminho) ? d.caminho : nome);
            if (!destino::CaminhoAlvo(modo, base.pasta(), d.caminho, p.alvo))
                throw ErroPacote("Caminho inválido no arquivo de backup: " + d.caminho);
            const destino::Situacao s = base.examinar(p.alvo);
            const auto anterior = gravadosNaExecucao.find(p.alvo.texto);
            const bool existe = s.existe || anterior != gravadosNaExecucao.end();
            // When an earlier entry goes to the same target, its date replaces the one on disk.
            // Two files that meet at one target under rule 3 give one written and one ignored;
            // under rule 4 the second is written only if it is newer than the first.
            const uint32_t dataAlvo = anterior != gravadosNaExecucao.end() ? anterior->second : s.dataHora;
            p.gravar = DecidirRegra(pedido.regra, existe, dataAlvo, d.dataHora);
            if (!p.gravar) {
                ++contagem.ignorados;
                continue;
            }
            p.sobrescreve = existe;
            // Counts only files that were on disk before the run, once per target, because the
            // question below is about those. p.sobrescreve also covers targets this run itself
            // writes twice.
            if (s.existe && anterior == gravadosNaExecucao.end())
                ++substituidos;
            // A stored date that is not valid is replaced by the current moment, so later entries
            // for the same target are compared with a real date.
            gravadosNaExecucao[p.alvo.texto] =
                pacote::DataValida(d.dataHora) ? d.dataHora : pacote::DataHoraDos(int64_t(std::time(nullptr)));
            Disco& disco = discos[s.dispositivo];
            // Rounds the size up to whole blocks and adds one more block per file. With blocks of
            // 4096, a file of 10000 bytes takes 12288 + 4096 = 16384, and an empty one 4096. Files
            // about to be replaced give nothing back in this sum. s.bloco must not be zero.
            disco.precisa += (d.tamanho + s.bloco - 1) / s.bloco * s.bloco + s.bloco;
            // Assigned, not added: the free space belongs to the device, and each file examined
            // there reports the same pool.
            disco.livres = s.livres;
            disco.pasta = s.pastaExistente;
            aGravar += d.tamanho;
        }
        // Compared only after every file is planned, so the error gives the full need of the
        // device and not that of the file that crossed the limit.
        for (const auto& [dispositivo, disco] : discos)
            if (disco.precisa > disco.livres)
                throw ErroPacote("Espaço insuficiente em " + disco.pasta + ": a extração precisa de " +
                                 Numero(disco.precisa) + " bytes e há " + Numero(disco.livres) + " livres.");
    } catch (const ErroPacote& erro) {
        throw ErroPacote(std::string(erro.what()) + "\nNada foi extraído.");
    }
    int codigo = Feito;
    // A requested name that matched nothing does not stop the others; it is reported, and the exit
    // code stays Falhou even if the rest succeeds.
    for (const std::string& a : pedido.arquivos)
        if (!encontrados.count(a)) {
            std::fprintf(stderr, "Arquivo não encontrado no pacote: %s\n", a.c_str());
            codigo = Falhou;
        }

    // One question covers the whole run, and it is skipped when no file already on disk would be
    // replaced.
    if (substituidos > 0) {
        bool semTerminal = false;
        const std::string pergunta = Plural(substituidos, "arquivo existente será substituído",
                                            "arquivos existentes serão substituídos") +
                                     " (regra " + Regras[pedido.regra - 1] + "). Continuar?";
        if (!terminal::Confirmar(pergunta, pedido.sim ? terminal::Resposta::Sim : terminal::Resposta::Perguntar,
                                 semTerminal)) {
            // Without a terminal Confirmar returns before printing the question, so the message
            // repeats it. The temporary string behind c_str() lives until fprintf returns.
            std::fprintf(stderr, "%s\n", semTerminal ? (pergunta + "\nSem terminal para responder: nada foi extraído. "
                                                                  "Use --yes para responder sim.")
                                                           .c_str()
                                                     : "Nada foi extraído.");
            return Falhou;
        }
    }

    destino::InstalarLimpezaSinais();
    try {
        // The total is the size of the files to be written, not of the archive, because skipped
        // blocks do not call avancar. Being inside the try, the line is cleared before the catch
        // below prints.
        terminal::Progresso progresso("Extraindo", aGravar);
        // The check left the source at the end of the entries, so the second pass goes back to the
        // first one.
        fonte.irPara(indice.inicioEntradas);
        std::string nome;
        uint32_t data = 0;
        while (leitor.proximaEntrada(nome, data)) {
            const auto it = indice.porCaminho.find(nome);
            // The test against end() must come before the access to it->second. An unlisted name
            // also enters this branch, where it throws; the list itself and files not planned are
            // skipped.
            if (pacote::Leitor::EhLista(nome) || it == indice.porCaminho.end() || !planos[it->second].gravar) {
                if (!pacote::Leitor::EhLista(nome) && it == indice.porCaminho.end())
                    throw ErroPacote("O pacote guarda o arquivo " + nome + ", que a lista não mostra.");
                leitor.lerBloco(nullptr);
                continue;
            }
            const Plano& p = planos[it->second];
            const int64_t declarado = indice.arquivos[it->second].tamanho;
            // One object per file. confirmar is reached only after the byte count has matched the
            // list, so a read error, a wrong size or a failed write leaves this scope without
            // confirming the file.
            destino::Gravacao gravacao(base, p.alvo);
            int64_t bytes = 0;
            leitor.lerBloco([&](const char* dados, int tamanho) {
                bytes += tamanho;
                // The list's size bounds what is written, whatever the block holds.
                if (bytes > declarado)
                    throw ErroPacote("O arquivo " + nome + " passa do tamanho que a lista declara (" +
                                     Numero(declarado) + " bytes).");
                gravacao.escrever(dados, tamanho);
                progresso.avancar(p.alvo.texto, tamanho);
            });
            if (bytes != declarado)
                throw ErroPacote("O arquivo " + nome + " tem " + Numero(bytes) + " bytes no pacote e " +
                                 Numero(declarado) + " na lista.");
            gravacao.confirmar(data);
            // Counted after confirmar, so the totals shown after an interruption include only
            // completed files.
            ++contagem.restaurados;
            if (p.sobrescreve)
                ++contagem.sobrescritos;
        }
    } catch (const ErroPacote& erro) {
        std::fprintf(stderr, "%s\n", erro.what());
        std::printf("Extração interrompida.\n");
        MostrarContagem(contagem);
        // Files confirmed before the error are not undone here; the counts printed above tell the
        // user how far the run got.
        return Falhou;
    }
    std::printf("Extração concluída!\n");
    MostrarContagem(contagem);
    // Files that are in the list but not in the archive make the exit code a failure even though
    // all planned files were written.
    if (AvisarAusentes(Ausentes(indice, ordem)) != Feito)
        codigo = Falhou;
    return codigo;
}

} // namespace

// Handles usage errors and help before opening its own file, so both work on a program with no
// archive attached. Without a command it tries the window; the three archive commands share one
// Fonte and one Leitor, and their errors become a message and an exit code here.
int main(int argc, char** argv)
{
    Pedido pedido;
    const std::string problema = LerPedido(argc, argv, pedido);
    // argv[0] can be null when the caller passes an empty argument list, hence the fixed name.
    const char* nomePrograma = argv[0] ? argv[0] : "TarvokSFX-stub";
    const char* barra = std::strrchr(nomePrograma, '/');
    const std::string curto = barra ? barra + 1 : nomePrograma;
    if (!problema.empty()) {
        std::fprintf(stderr, "%s\n", problema.c_str());
        MostrarUso(stderr, curto);
        return UsoErrado;
    }
    if (pedido.comando == Comando::Ajuda) {
        MostrarUso(stdout, curto);
        return Feito;
    }
    Proprio proprio;
    const bool temPacote = AbrirProprio(proprio, argv[0]);
    if (pedido.comando == Comando::Nenhum) {
        const std::string janela = TemTela() && temPacote ? ProgramaJanela(proprio.caminho) : std::string();
        if (!janela.empty()) {
            const char* argumentos[] = {janela.c_str(), "--open", proprio.caminho.c_str(), nullptr};
            // On success execv does not return, so the lines after it run only on failure, while
            // errno still holds the reason. The null pointer ends the argument list.
            execv(janela.c_str(), const_cast<char* const*>(argumentos));
            std::fprintf(stderr, "Não foi possível abrir a janela do auto-extrator (%s): %s\n", janela.c_str(),
                         std::strerror(errno));
            return Falhou;
        }
        if (TemTela() && temPacote)
            std::fprintf(stderr, "A janela do auto-extrator vem com o Medirix (TarvokSFX), que não está instalado "
                                 "aqui; use as opções abaixo.\n");
        MostrarUso(stderr, curto);
        // Running without a command and without a window counts as wrong use, so a script does not
        // take the printed help for a finished job.
        return UsoErrado;
    }
    if (!temPacote) {
        std::fprintf(stderr, "Nenhum arquivo de backup anexado a %s.\n", proprio.caminho.c_str());
        return Falhou;
    }
    // Mixing in the process number gives different seeds to two copies started within the same
    // second.
    srandom(unsigned(std::time(nullptr)) ^ unsigned(getpid()));
    try {
        // The reader keeps a reference to the source, so the source must be declared first and
        // destroyed last.
        pacote::Fonte fonte(proprio.fd, proprio.trecho, proprio.caminho);
        pacote::Leitor leitor(fonte);
        switch (pedido.comando) {
        case Comando::Listar:
            return Listar(leitor, fonte);
        case Comando::Testar:
            return Testar(leitor, fonte);
        // Only Extrair is left here, since Nenhum and Ajuda returned above.
        default:
            return Extrair(leitor, fonte, pedido);
        }
    } catch (const ErroPacote& erro) {
        // ErroPacote derives from std::exception, so its handler has to come first; otherwise its
        // messages for the user would appear as unexpected errors.
        std::fprintf(stderr, "%s\n", erro.what());
        return Falhou;
    } catch (const std::exception& erro) {
        std::fprintf(stderr, "Erro inesperado: %s\n", erro.what());
        return Falhou;
    }
}
