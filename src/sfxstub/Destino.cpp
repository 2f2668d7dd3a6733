/*
 * Works out where a stored name goes, looks at what is already there, and writes the file under a
 * hidden name until it is complete. CaminhoAlvo fills an Alvo from text alone; Base then walks its
 * folders one descriptor at a time, changing nothing in examinar and creating them in abrirPasta.
 * Gravacao owns the descriptor abrirPasta returns and expects escrever calls followed by one
 * confirmar, since destroying it unconfirmed discards the bytes. The two globals mirror the hidden
 * file of the current Gravacao for the signal handler, so they can describe only one file at a
 * time.
 */
#include "Destino.h"

#include "Pacote.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace destino {

namespace {
// The unfinished file a signal must remove: its folder and its name (set before the file exists).
volatile sig_atomic_t g_pastaProvisoria = -1;
// A plain array because a signal handler may not touch a std::string. The name built in Gravacao
// takes at most 40 bytes of the target's name and 20 of the host's, so it fits here uncut.
char g_nomeProvisorio[256];

// Splits on '/' and drops empty and "." parts, so "/a//./b" gives {a, b}. A ".." is only reported
// through sobe, never resolved: CaminhoAlvo refuses the whole name instead.
std::vector<std::string> Componentes(const std::string& caminho, bool& sobe)
{
    std::vector<std::string> partes;
    sobe = false;
    size_t i = 0;
    while (i <= caminho.size()) {
        const size_t fim = caminho.find('/', i);
        const std::string parte = caminho.substr(i, fim == std::string::npos ? std::string::npos : fim - i);
        if (parte == "..")
            sobe = true;
        else if (!parte.empty() && parte != ".")
            partes.push_back(parte);
        if (fim == std::string::npos)
            break;
        i = fim + 1;
    }
    return partes;
}

// Expects '\' or '/' after the colon, so "C:/x" has a drive prefix of three characters and "C:x"
// has none.
bool TemUnidade(const std::string& nome)
{
    return nome.size() >= 3 && ((nome[0] >= 'a' && nome[0] <= 'z') || (nome[0] >= 'A' && nome[0] <= 'Z')) &&
           nome[1] == ':' && (nome[2] == '/' || nome[2] == '\\');
}

// Appends only the first `quantas` folders, which lets the walks below name the exact folder that
// failed: base "/d", folders {a, b} and quantas 1 give "/d/a". A base that already ends in '/'
// gets no second one.
std::string Juntar(const std::string& base, const std::vector<std::string>& pastas, size_t quantas)
{
    std::string texto = base;
    for (size_t i = 0; i < quantas && i < pastas.size(); ++i) {
        if (texto.empty() || texto.back() != '/')
            texto += '/';
        texto += pastas[i];
    }
    return texto;
}

std::string Motivo(int erro)
{
    switch (erro) {
    case EACCES:
    case EPERM:
        return " (sem permissão)";
    case EROFS:
        return " (disco somente para leitura)";
    case ENAMETOOLONG:
        return " (nome longo demais)";
    default:
        return {};
    }
}

[[noreturn]] void Falhar(const std::string& mensagem)
{
    throw pacote::ErroPacote(mensagem);
}

std::string MensagemLink(const std::string& alvo, const std::string& link)
{
    return "O caminho " + alvo + " passa pelo link simbólico " + link + "; nada é gravado através de links.";
}

std::string MensagemDiscoCheio(const std::string& pasta)
{
    return "Disco cheio: não há espaço para gravar em " + pasta +
           ". Libere espaço nessa pasta ou escolha outro destino.";
}

// Each half stands alone. When the free space cannot be read it is reported as INT64_MAX, so an
// unknown amount never looks like a full disk.
void Espaco(int fd, Situacao& s)
{
    struct stat info {};
    struct statvfs disco {};
    if (fstat(fd, &info) == 0)
        s.dispositivo = info.st_dev;
    if (fstatvfs(fd, &disco) == 0) {
        // f_bavail leaves out the blocks reserved for the superuser, and it counts units of
        // f_frsize, not of f_bsize.
        s.livres = int64_t(disco.f_bavail) * int64_t(disco.f_frsize);
        s.bloco = disco.f_frsize > 0 ? int64_t(disco.f_frsize) : 4096;
    } else {
        s.livres = INT64_MAX;
    }
}
} // namespace

bool CaminhoAlvo(Modo modo, const std::string& base, const std::string& armazenado, Alvo& alvo)
{
    // A NUL would cut the name short at the first c_str() call, making the file opened differ from
    // the one checked. The blank test also guarantees that nome[0] exists below.
    if (armazenado.find('\0') != std::string::npos ||
        armazenado.find_first_not_of(" \t\r\n") == std::string::npos)
        return false;
    std::string nome = armazenado;
    for (char& c : nome)
        if (c == '\\')
            c = '/';
    bool sobe = false;
    std::vector<std::string> partes;
    if (modo == Modo::Original) {
        if (nome[0] != '/')
            return false;
        partes = Componentes(nome, sobe);
    } else if (modo == Modo::Relativo) {
        // "C:\Dados\x.txt" has become "C:/Dados/x.txt" by now, and loses its first three
        // characters to give "Dados/x.txt". A leading '/' needs no such step, because Componentes
        // drops the empty part before it.
        std::string relativo = TemUnidade(nome) ? nome.substr(3) : nome;
        partes = Componentes(relativo, sobe);
    } else {
        // Without a '/', rfind returns npos and npos + 1 wraps to 0, so the whole name is taken.
        // Only the last part counts here, so a ".." earlier in the name does not reject it in this
        // mode.
        const std::string arquivo = nome.substr(nome.rfind('/') + 1);
        sobe = arquivo == "..";
        if (!sobe && !arquivo.empty() && arquivo != ".")
            partes.push_back(arquivo);
    }
    // The name must end in a file: "x/" and "x/." name a folder.
    const std::string ultimo = nome.substr(nome.rfind('/') + 1);
    if (sobe || partes.empty() || ultimo.empty() || ultimo == ".")
        return false;
    // `alvo` is written only from here on, after the last rejection, so a false return leaves the
    // caller's value untouched.
    alvo.nome = partes.back();
    partes.pop_back();
    alvo.pastas = std::move(partes);
    alvo.texto = Juntar(modo == Modo::Original ? "/" : base, alvo.pastas, alvo.pastas.size());
    if (alvo.texto.back() != '/')
        alvo.texto += '/';
    alvo.texto += alvo.nome;
    return true;
}

// ---- Base ----------------------------------------------------------------------------------

Base::Base(Modo modo, std::string pasta)
    : modo_(modo)
    , pasta_(modo == Modo::Original ? std::string("/") : std::move(pasta))
{
}

Base::~Base()
{
    if (fd_ >= 0)
        close(fd_);
}

// Opens the base once and keeps the descriptor in fd_ for later calls. With criar false a missing
// folder is an answer, not an error: it returns -1 and examinar deals with it. Any other failure
// throws.
int Base::abrirBase(bool criar)
{
    if (fd_ >= 0)
        return fd_;
    // The chosen folder is the user's: links in its own path are followed, and it is created when missing.
    fd_ = open(pasta_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd_ < 0 && errno == ENOENT && criar) {
        // Every prefix of the path as typed (".." included: it is the user's own path).
        for (size_t fim = pasta_.find('/', 1); ; fim = pasta_.find('/', fim + 1)) {
            const std::string caminho = pasta_.substr(0, fim);
            // For "/a/b/c" the prefixes are "/a", "/a/b" and the whole path. One that ends in '/'
            // ("/a/b/", or a doubled slash) is skipped because the shorter prefix has already made
            // that folder. EEXIST is the normal result for the upper levels, and if the thing
            // there is not a folder, the open that follows fails.
            if (!caminho.empty() && caminho.back() != '/' && mkdir(caminho.c_str(), 0777) != 0 && errno != EEXIST)
                Falhar("Erro ao criar a pasta " + caminho + Motivo(errno));
            if (fim == std::string::npos)
                break;
        }
        fd_ = open(pasta_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    }
    if (fd_ < 0 && (errno != ENOENT || criar))
        Falhar("Erro ao abrir a pasta " + pasta_ + Motivo(errno));
    return fd_;
}

// Walks down from the base while the folders exist. The first missing one ends the walk with
// existe false, and the space figures then come from the last folder reached, which is where the
// missing ones would be created.
Situacao Base::examinar(const Alvo& alvo) const
{
    Situacao s;
    const bool seguir = modo_ == Modo::Original;
    int fd = const_cast<Base*>(this)->abrirBase(false);
    if (fd < 0) {
        // The chosen folder does not exist yet: its nearest existing parent holds the space.
        std::string pai = pasta_;
        int aberto = -1;
        while (aberto < 0 && !pai.empty()) {
            const size_t barra = pai.rfind('/');
            // For "/x/y/z" this tries "/x/y", then "/x", then "/"; a relative "z" falls back to
            // ".".
            pai = barra == std::string::npos ? "." : barra == 0 ? "/" : pai.substr(0, barra);
            aberto = open(pai.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            // "." and "/" are their own parents in the line above, so without this stop a failed
            // open would loop forever.
            if (pai == "." || pai == "/")
                break;
        }
        if (aberto >= 0) {
            Espaco(aberto, s);
            s.pastaExistente = pai;
            close(aberto);
        }
        return s;
    }
    // The walk closes each folder as it moves on, so it starts from a duplicate; closing fd_
    // itself would break the next call on this Base.
    fd = dup(fd);
    s.pastaExistente = pasta_;
    for (size_t i = 0; i < alvo.pastas.size(); ++i) {
        const int filho = openat(fd, alvo.pastas[i].c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | (seguir ? 0 : O_NOFOLLOW));
        const int erro = errno;
        if (filho < 0) {
            struct stat info {};
            // Looks at the name itself, without following it, because the failed open does not
            // tell a link, a plain file and a missing name apart reliably. The open's own errno
            // was saved above, since this call may overwrite it.
            const bool existe = fstatat(fd, alvo.pastas[i].c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0;
            const std::string caminho = Juntar(pasta_, alvo.pastas, i + 1);
            if (existe && S_ISLNK(info.st_mode) && !seguir) {
                close(fd);
                Falhar(MensagemLink(alvo.texto, caminho));
            }
            if (existe || erro != ENOENT) {
                close(fd);
                Falhar("Não é possível criar a pasta " + caminho +
                       (existe ? ": já existe um arquivo com esse nome." : Motivo(erro)));
            }
            Espaco(fd, s);
            close(fd);
            return s;
        }
        close(fd);
        fd = filho;
        s.pastaExistente = Juntar(pasta_, alvo.pastas, i + 1);
    }
    Espaco(fd, s);
    struct stat info {};
    if (fstatat(fd, alvo.nome.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0) {
        const bool link = S_ISLNK(info.st_mode);
        close(fd);
        // Under the stored paths a link at the target is accepted and counts as an existing file,
        // with the link's own date, since fstatat did not follow it.
        if (link && !seguir)
            Falhar(MensagemLink(alvo.texto, alvo.texto));
        if (S_ISDIR(info.st_mode))
            Falhar("Não é possível gravar " + alvo.texto + ": já existe uma pasta com esse nome.");
        s.existe = true;
        s.dataHora = pacote::DataHoraDos(int64_t(info.st_mtim.tv_sec));
        return s;
    }
    close(fd);
    return s;
}

// The creating counterpart of examinar. It checks every component again instead of relying on an
// earlier look, as the tree may have changed in between. One descriptor is held at a time, and the
// last passes to the caller.
int Base::abrirPasta(const Alvo& alvo)
{
    const bool seguir = modo_ == Modo::Original;
    int fd = dup(abrirBase(true));
    for (size_t i = 0; i < alvo.pastas.size(); ++i) {
        const char* parte = alvo.pastas[i].c_str();
        const int flags = O_RDONLY | O_DIRECTORY | O_CLOEXEC | (seguir ? 0 : O_NOFOLLOW);
        int filho = openat(fd, parte, flags);
        if (filho < 0 && errno == ENOENT) {
            // EEXIST means something else created the name after the first open failed. The second
            // open uses the same flags, so it decides whether that thing can be used.
            if (mkdirat(fd, parte, 0777) != 0 && errno != EEXIST) {
                const int erro = errno;
                close(fd);
                if (erro == ENOSPC || erro == EDQUOT)
                    Falhar(MensagemDiscoCheio(Juntar(pasta_, alvo.pastas, i)));
                Falhar("Erro ao criar a pasta " + Juntar(pasta_, alvo.pastas, i + 1) + Motivo(erro));
            }
            filho = openat(fd, parte, flags);
        }
        // Saved before close, which may change errno.
        const int erro = errno;
        close(fd);
        if (filho < 0) {
            const std::string caminho = Juntar(pasta_, alvo.pastas, i + 1);
            if (erro == ELOOP || erro == ENOTDIR)
                Falhar(erro == ELOOP ? MensagemLink(alvo.texto, caminho)
                                     : "Não é possível criar a pasta " + caminho + ": já existe um arquivo com esse nome.");
            Falhar("Erro ao abrir a pasta " + caminho + Motivo(erro));
        }
        fd = filho;
    }
    return fd;
}

// ---- Gravacao -------------------------------------------------------------------------------

Gravacao::Gravacao(Base& base, const Alvo& alvo)
    : texto_(alvo.texto)
    , nome_(alvo.nome)
{
    // The target is examined through this descriptor, and the hidden file is created and renamed
    // through it too, so renaming a folder of the path meanwhile cannot split the work between two
    // places.
    pasta_ = base.abrirPasta(alvo);
    struct stat anterior {};
    int modo = -1;
    if (fstatat(pasta_, nome_.c_str(), &anterior, AT_SYMLINK_NOFOLLOW) == 0) {
        if (S_ISDIR(anterior.st_mode))
            Falhar("Não é possível gravar " + texto_ + ": já existe uma pasta com esse nome.");
        if (S_ISLNK(anterior.st_mode) && base.modo() != Modo::Original)
            Falhar(MensagemLink(texto_, texto_));
        // Only a regular file hands on its permissions. With modo left at -1 the new file keeps
        // 0666 as reduced by the umask.
        if (S_ISREG(anterior.st_mode))
            modo = int(anterior.st_mode & 07777);
    }
    // A short hidden name beside the target, marked with this process and its computer as the workstation
    // marks its own unfinished files, so that a leftover of a killed run can be told from a running one.
    char computador[64] = {0};
    // The last byte stays outside the size given, so the name ends in a zero even when the host
    // name is cut.
    gethostname(computador, sizeof computador - 1);
    std::string marca;
    for (const char* c = computador; *c && marca.size() < 20; ++c)
        if ((*c >= '0' && *c <= '9') || (*c >= 'a' && *c <= 'z') || (*c >= 'A' && *c <= 'Z'))
            marca += *c;
    // Only a name already taken is worth another try with a new suffix; any other error ends the
    // loop at once and is reported below.
    for (int tentativa = 0; tentativa < 100 && fd_ < 0; ++tentativa) {
        char sufixo[32];
        std::snprintf(sufixo, sizeof sufixo, "%x", unsigned(random() % 0xffffff));
        provisorio_ = "." + nome_.substr(0, 40) + "." + std::to_string(getpid()) + "@" + marca + "-" + sufixo + ".tmp";
        std::snprintf(g_nomeProvisorio, sizeof g_nomeProvisorio, "%s", provisorio_.c_str());
        // The name is filled in before the descriptor is published, and both before the file is
        // created. In the opposite order a signal could leave the file behind or act on a
        // half-written name.
        g_pastaProvisoria = pasta_;
        fd_ = openat(pasta_, provisorio_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd_ < 0)
            g_pastaProvisoria = -1;
        if (fd_ < 0 && errno != EEXIST)
            break;
    }
    if (fd_ < 0) {
        const int erro = errno;
        close(pasta_);
        pasta_ = -1;
        if (erro == ENOSPC || erro == EDQUOT)
            Falhar(MensagemDiscoCheio(texto_.substr(0, texto_.rfind('/'))));
        Falhar("Erro ao criar o arquivo " + texto_ + Motivo(erro));
    }
    if (modo >= 0)
        fchmod(fd_, mode_t(modo));
}

Gravacao::~Gravacao()
{
    if (fd_ >= 0)
        close(fd_);
    // Covers every unconfirmed exit, including a failed write and a failed rename. pasta_ must
    // still be open here, and the global is cleared before pasta_ is closed so that the handler
    // never uses a closed descriptor.
    if (!confirmado_ && pasta_ >= 0 && !provisorio_.empty())
        unlinkat(pasta_, provisorio_.c_str(), 0);
    g_pastaProvisoria = -1;
    if (pasta_ >= 0)
        close(pasta_);
}

void Gravacao::falharGravacao(int erro)
{
    if (erro == ENOSPC || erro == EDQUOT)
        Falhar(MensagemDiscoCheio(texto_.substr(0, texto_.rfind('/'))));
    Falhar("Erro ao gravar o arquivo " + texto_ + Motivo(erro));
}

void Gravacao::escrever(const char* dados, int tamanho)
{
    // write may take fewer bytes than asked: of 1000 bytes, 600 written leaves 400 for the next
    // turn. An interrupted call is repeated, and a result of 0 is treated as a full disk, which
    // keeps the loop from spinning.
    while (tamanho > 0) {
        const ssize_t escritos = write(fd_, dados, size_t(tamanho));
        if (escritos < 0 && errno == EINTR)
            continue;
        if (escritos <= 0)
            falharGravacao(escritos < 0 ? errno : ENOSPC);
        dados += escritos;
        tamanho -= int(escritos);
    }
}

void Gravacao::confirmar(uint32_t dataHora)
{
    // MomentoDos gives -1 for an invalid date, and the file then keeps the time of writing. The
    // date is set after the last write, which would otherwise replace it; UTIME_OMIT leaves the
    // access time alone.
    const int64_t momento = pacote::MomentoDos(dataHora);
    if (momento >= 0) {
        const timespec tempos[2] = {{0, UTIME_OMIT}, {time_t(momento), 0}};
        futimens(fd_, tempos);
    }
    // Some file systems report a failed write only at close, so the result is checked before the
    // old file is replaced. fd_ is cleared first, because the descriptor must not be closed again
    // by the destructor.
    const int fechado = close(fd_);
    fd_ = -1;
    if (fechado != 0)
        falharGravacao(errno);
    // rename replaces the name in one step, and replaces a link rather than writing through it.
    if (renameat(pasta_, provisorio_.c_str(), pasta_, nome_.c_str()) != 0)
        Falhar("Erro ao criar o arquivo " + texto_ + Motivo(errno));
    // Set only after the rename. Until then the destructor and the handler both remove the hidden
    // file; a signal just after the rename finds no such name and does no harm.
    confirmado_ = true;
    g_pastaProvisoria = -1;
}

void InstalarLimpezaSinais()
{
    struct sigaction acao {};
    // Uses only calls allowed inside a signal handler. The signal stays blocked while its handler
    // runs, so raise takes effect on return, with the default action restored: the program then
    // ends by the signal itself and its parent sees that.
    acao.sa_handler = [](int sinal) {
        const int pasta = g_pastaProvisoria;
        if (pasta >= 0)
            unlinkat(pasta, g_nomeProvisorio, 0);
        signal(sinal, SIG_DFL);
        raise(sinal);
    };
    sigemptyset(&acao.sa_mask);
    for (int sinal : {SIGINT, SIGTERM, SIGHUP})
        sigaction(sinal, &acao, nullptr);
}

} // namespace destino
