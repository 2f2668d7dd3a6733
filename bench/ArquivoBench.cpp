// Backup and restore of 200 MB of mixed files (database-like pages, text, already-compressed
// bytes) by the archive engine on every core, against gzip -6, pigz -6 -p N (N = the cores) and
// gunzip on the same files in the same run. Times are wall-clock medians; the CPU seconds (own
// process, or the gzip children) are counters too, because other work on the machine stretches
// wall-clock time.
//
// Then the backup of a live database of 200,000 functions with its folder (the consistent copy
// included) against `sqlite3 .backup` followed by `gzip -6` on the same file.
//
// MEDIRIX_BENCH_MB changes the amount of data (default 200).

#include "BackupBase.h"
#include "BaseBancada.h"
#include "CompressorParalelo.h"
#include "Global.h"
#include "ModuloDados.h"
#include "SnapshotBase.h"
#include "TbsBackup.h"

#include <QCoreApplication>

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <random>
#include <thread>
#include <vector>

namespace {

// ---- The data set ------------------------------------------------------------------

struct Tipo {
    // Name of the kind; it serves as folder name, file name prefix and key of Conjunto::arquivos,
    // and the constructor picks the generator by comparing it.
    const char* pasta;
    int arquivos;
    // The shares in Tipos add up to 100 (50 + 30 + 20), which is what makes the files together
    // come to the requested size.
    int porcentagem; // share of the total
};
const Tipo Tipos[] = {{"paginas", 4, 50}, {"texto", 6, 30}, {"comprimido", 4, 20}};

// Each 4096-byte page is the page number in 8 digits followed by 40 to 59 records of 75 bytes.
// With 40 records the text ends at 8 + 40 * 75 = 3008 and the other 1088 bytes stay zero; from 55
// records on (8 + 4125 = 4133) the text is cut at the page's end. The record number runs on across
// pages and starts at 0 again in each call.
QByteArray Paginas(qint64 tamanho, std::mt19937& g)
{
    // 4 KiB pages of fixed-width records (codes, names, dates, amounts), the free space zeroed.
    static const char* nomes[] = {"CADASTRO DE CLIENTES", "EMISSAO DE NOTA FISCAL", "CONSULTA SALDO", "RELATORIO MENSAL",
                                  "ARQUIVO DE PRODUTOS", "TABELA DE PRECOS", "INCLUSAO DE PEDIDO", "BAIXA DE TITULOS"};
    static const char* tipos[] = {"ALI", "AIE", "EE", "SE", "CE"};
    QByteArray b;
    b.reserve(tamanho);
    int registro = 0;
    while (b.size() < tamanho) {
        QByteArray pagina(4096, '\0');
        const int ocupados = 40 + int(g() % 20);
        QByteArray corpo = QByteArray::number(b.size() / 4096).rightJustified(8, '0');
        for (int r = 0; r < ocupados; ++r, ++registro) {
            char linha[80];
            std::snprintf(linha, sizeof linha, "%06d%-3s%-40s%02u/%02u/20%02u%12.2f%4u", registro, tipos[g() % 5],
                          nomes[g() % 8], unsigned(1 + g() % 28), unsigned(1 + g() % 12), unsigned(g() % 25),
                          double(g() % 10000000) / 100.0, unsigned(g() % 50));
            corpo += linha;
        }
        // Replaces as many bytes as it puts in, so the page keeps its 4096 bytes and the file's
        // pages stay aligned.
        pagina.replace(0, qMin<qsizetype>(corpo.size(), 4096), corpo.left(4096));
        b += pagina;
    }
    // The loop adds whole pages, so the last one may go past the wanted size and is cut here.
    return b.left(tamanho);
}

QByteArray Texto(qint64 tamanho, std::mt19937& g)
{
    static const char* palavras[] = {
        "o", "a", "de", "do", "da", "em", "para", "com", "que", "projeto", "funcao", "pontos", "contagem", "sistema",
        "arquivo", "usuario", "dados", "processo", "entrada", "saida", "consulta", "complexidade", "baixa", "media",
        "alta", "aplicacao", "melhoria", "desenvolvimento", "estimativa", "custo", "prazo", "equipe", "fase",
        "relatorio", "tabela", "registro", "campo", "tipo", "elemento", "referenciado", "logico", "interno",
        "externo", "transacao", "ajuste", "fator", "caracteristica", "geral", "manutencao", "backup", "copia",
        "restauracao", "versao", "cliente", "fornecedor", "pedido", "nota", "fiscal", "valor", "total"};
    QByteArray b;
    // The loop can pass `tamanho` by the last word and its punctuation; the extra room avoids a
    // reallocation for that.
    b.reserve(tamanho + 200);
    int naLinha = 0;
    while (b.size() < tamanho) {
        b += palavras[g() % (sizeof palavras / sizeof *palavras)];
        // The limit is drawn again after each word, between 8 and 15, so a line can end at its 9th
        // word and ends at the 16th at the latest.
        if (++naLinha > 8 + int(g() % 8)) {
            b += ".\n";
            naLinha = 0;
        } else {
            b += ' ';
        }
    }
    return b.left(tamanho);
}

// Random bits stand for compressed data, because neither has redundancy left for a compressor to
// find.
QByteArray Comprimido(qint64 tamanho, std::mt19937& g)
{
    QByteArray b(tamanho, '\0');
    // Writes whole 4-byte words only; when the size is not a multiple of 4, the last one to three
    // bytes keep the zero they were created with.
    for (qint64 i = 0; i + 4 <= tamanho; i += 4) {
        const quint32 v = g();
        std::memcpy(b.data() + i, &v, 4);
    }
    return b;
}

// The temporary folder and the files generated in it. They live as long as this object, and the
// work folders made by Trabalho without a base lie in the same folder.
struct Conjunto {
    QTemporaryDir pasta;
    // Sum of the bytes really generated, a little under the requested size; the speeds of the
    // mixed-file benchmarks are computed from it.
    qint64 total = 0;
    std::map<QString, QStringList> arquivos; // by kind

    Conjunto()
    {
        const qint64 mb = qEnvironmentVariableIntValue("MEDIRIX_BENCH_MB") > 0 ? qEnvironmentVariableIntValue("MEDIRIX_BENCH_MB") : 200;
        // A fixed seed, shared by all files in turn, gives repeated runs the same data to
        // compress; changing the order or sizes in Tipos changes the files that follow.
        std::mt19937 g(20240601);
        for (const Tipo& t : Tipos) {
            const QString dir = pasta.filePath(QStringLiteral("dados/") + t.pasta);
            QDir().mkpath(dir);
            // Multiplies before dividing, so little is lost to rounding. With 200 MB, each page
            // file gets 209715200 * 50 / 100 / 4 = 26214400 bytes, and each text file 209715200 *
            // 30 / 100 / 6 = 10485760.
            const qint64 porArquivo = mb * 1024 * 1024 * t.porcentagem / 100 / t.arquivos;
            for (int i = 0; i < t.arquivos; ++i) {
                // The kind in the file name keeps names unique across folders, which the gzip and
                // pigz benchmarks need: they write all their results into one flat folder.
                const QString nome = dir + QStringLiteral("/%1%2.dat").arg(QLatin1String(t.pasta)).arg(i);
                // Sizes vary a little so chunk and file ends do not line up.
                const qint64 tamanho = porArquivo - 3333 * i;
                QByteArray dados = QLatin1String(t.pasta) == QLatin1String("paginas") ? Paginas(tamanho, g)
                                   : QLatin1String(t.pasta) == QLatin1String("texto") ? Texto(tamanho, g)
                                                                                       : Comprimido(tamanho, g);
                QFile f(nome);
                f.open(QIODevice::WriteOnly);
                f.write(dados);
                total += dados.size();
                arquivos[QLatin1String(t.pasta)] << nome;
            }
        }
    }
    // The files of all kinds in one list, in the map's key order, so every tool gets them in the
    // same sequence.
    QStringList Todos() const
    {
        QStringList r;
        for (const auto& [tipo, lista] : arquivos)
            r += lista;
        return r;
    }
};

// Builds the data set on the first call and keeps it until the process ends. A run filtered to the
// live-database benchmarks does not reach this call and so does not pay for the files.
Conjunto& Dados()
{
    static Conjunto conjunto;
    return conjunto;
}

// A tree of many small files (a program folder, a document folder): 12,000 files of 1 to 40 KB, text and pages, in
// 120 folders. Per-file work shows here, not in the 200 MB of large files.
struct Miudos {
    QTemporaryDir pasta;
    QString raiz;
    qint64 total = 0;
    QStringList todos;

    Miudos()
    {
        raiz = pasta.filePath("arvore");
        std::mt19937 g(20270104);
        for (int i = 0; i < 12000; ++i) {
            const QString dir = raiz + QStringLiteral("/p%1").arg(i % 120);
            if (i < 120)
                QDir().mkpath(dir);
            const qint64 tamanho = 1024 + qint64(g() % (39 * 1024));
            const QByteArray dados = i % 3 ? Texto(tamanho, g) : Paginas(tamanho, g);
            const QString nome = dir + QStringLiteral("/f%1.dat").arg(i);
            QFile f(nome);
            f.open(QIODevice::WriteOnly);
            f.write(dados);
            total += dados.size();
            todos << nome;
        }
    }
};

Miudos& Arvore()
{
    static Miudos m;
    return m;
}

// ---- Measuring -----------------------------------------------------------------------

double CpuFilhos()
{
    // RUSAGE_CHILDREN counts children that have ended and been waited for. Rodar waits for each
    // process before returning, so the difference between two readings covers exactly the tools
    // run in between.
    rusage u{};
    getrusage(RUSAGE_CHILDREN, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// User plus system time of all threads of this process; with several cores busy it grows faster
// than the wall clock.
double CpuProprio()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// What the final tables need of one benchmark: `tempos` and `cpus` collect every run, `segundos`
// and `cpu` are their medians so far, and `bytes` is the output size of the latest run.
struct Resultado {
    double segundos = 0, cpu = 0;
    qint64 bytes = 0;
    std::vector<double> tempos, cpus;
};

// Takes a copy because sorting would disturb the caller's order of runs. Five values give the
// third smallest; four give the mean of the second and third; none gives 0.
double Mediana(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const size_t m = v.size() / 2;
    return v.size() % 2 ? v[m] : (v[m - 1] + v[m]) / 2;
}
// Filled by Medir under the name it receives and read by Resumo and ResumoBase under the same
// names. It is global because each repetition calls the benchmark function anew, and the medians
// need the runs of all of them.
std::map<std::string, Resultado> Resultados;

// Runs `trabalho`, which returns its output size in bytes, and records wall and CPU time. `filhos`
// selects whose CPU time counts: the child processes for external tools, this process for the
// engine. `entrada` is the input size in bytes; a negative value means the mixed files.
template <typename F>
void Medir(benchmark::State& state, const std::string& nome, bool filhos, F&& trabalho, qint64 entrada = -1)
{
    if (entrada < 0)
        Dados(); // the data set is made before the clock starts
    for (auto _ : state) {
        // The CPU readings enclose the wall-clock readings, so taking them does not add to the
        // measured time.
        const double cpu0 = filhos ? CpuFilhos() : CpuProprio();
        const auto t0 = std::chrono::steady_clock::now();
        const qint64 bytes = trabalho();
        const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        const double cpu = (filhos ? CpuFilhos() : CpuProprio()) - cpu0;
        // The benchmarks that use Medir are registered with UseManualTime, so the library reports
        // this value and not its own clock.
        state.SetIterationTime(s);
        Resultado& r = Resultados[nome];
        r.tempos.push_back(s);
        r.cpus.push_back(cpu);
        r.segundos = Mediana(r.tempos);
        r.cpu = Mediana(r.cpus);
        r.bytes = bytes;
        state.counters["cpu_s"] = cpu;
        state.counters["saida_MB"] = double(bytes) / 1048576.0;
    }
    // The rate is based on input bytes, not on output, so tools that compress differently remain
    // comparable.
    state.SetBytesProcessed(state.iterations() * (entrada < 0 ? Dados().total : entrada));
}

// Runs a program to its end with its standard output going to the file `saida`, replacing what was
// there. True only when it started, ended normally and returned 0.
bool Rodar(const QString& programa, const QStringList& argumentos, const QString& saida)
{
    QProcess p;
    p.setStandardOutputFile(saida);
    p.start(programa, argumentos);
    // -1 waits without a time limit; the default of 30 seconds could cut off a large file.
    return p.waitForFinished(-1) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// An empty work folder below `base` (the folder of the mixed files when none is given).
QString Trabalho(const QString& nome, const QTemporaryDir* base = nullptr)
{
    const QString dir = (base ? *base : Dados().pasta).filePath(nome);
    // Removing the results of an earlier repetition keeps TamanhoPasta from counting them again.
    QDir(dir).removeRecursively();
    QDir().mkpath(dir);
    return dir;
}

// Adds up the files directly in the folder, without descending into subfolders; the tools measured
// here write flat folders.
qint64 TamanhoPasta(const QString& dir)
{
    qint64 soma = 0;
    for (const QFileInfo& f : QDir(dir).entryInfoList(QDir::Files))
        soma += f.size();
    return soma;
}

// Writes one archive and returns its size. A failure ends the whole program, so a broken backup
// cannot show up as a fast one.
qint64 Backup(const QStringList& arquivos, const QString& destino)
{
    TbsBackup c;
    c.SetCompressionLevel(clDefault);
    c.SetArchivePath(QFileInfo(destino).absolutePath());
    c.SetArchiveName(QFileInfo(destino).fileName());
    if (!c.BackupFiles(arquivos))
        std::abort();
    return QFileInfo(destino).size();
}

// ---- Benchmarks ------------------------------------------------------------------------

void BM_BackupMedirix(benchmark::State& state)
{
    // The folder is prepared before Medir starts its clock. The archive is left in place, as
    // BM_RestoreMedirix reads it.
    const QString arquivo = Trabalho("arquivo") + "/backup.qxk";
    Medir(state, "backup", false, [&] { return Backup(Dados().Todos(), arquivo); });
}

// One gzip process per file, one after another. The .gz files stay in "gz", where BM_Gunzip takes
// its input.
void BM_Gzip6(benchmark::State& state)
{
    Medir(state, "gzip", true, [&] {
        const QString dir = Trabalho("gz");
        for (const QString& f : Dados().Todos())
            if (!Rodar("gzip", {"-6", "-c", f}, dir + "/" + QFileInfo(f).fileName() + ".gz"))
                std::abort();
        return TamanhoPasta(dir);
    });
}

// The cores this process may run on (taskset -c 0,1 gives 2), as the engine's pool counts them.
int Nucleos()
{
    return CompressorParalelo::NucleosDisponiveis();
}

// A shell pipeline, its output thrown away; false when it fails.
bool RodarShell(const QString& comando)
{
    QProcess p;
    p.start(QStringLiteral("sh"), {QStringLiteral("-c"), comando});
    return p.waitForFinished(-1) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

QString Citado(const QString& caminho) { return QLatin1Char('\'') + caminho + QLatin1Char('\''); }

// The mixed files as tar names them: relative to the data folder, one a line.
QString ListaTar()
{
    const QString lista = Dados().pasta.filePath("lista-tar.txt");
    QFile f(lista);
    if (!f.exists() && f.open(QIODevice::WriteOnly)) {
        const QDir raiz(Dados().pasta.path());
        for (const QString& a : Dados().Todos())
            f.write((raiz.relativeFilePath(a) + "\n").toUtf8());
    }
    return lista;
}

// What a user would run instead: one tar stream of the files through pigz on the allowed cores.
void BM_TarPigz6(benchmark::State& state)
{
    Medir(state, "tarpigz", true, [&] {
        const QString saida = Trabalho("tarpigz") + "/backup.tar.gz";
        if (!RodarShell(QStringLiteral("tar -cf - -C %1 -T %2 | pigz -6 -p %3 > %4")
                            .arg(Citado(Dados().pasta.path()), Citado(ListaTar()))
                            .arg(Nucleos())
                            .arg(Citado(saida))))
            std::abort();
        return QFileInfo(saida).size();
    });
}

// The same tree restored over itself: every file exists already.
void BM_RestoreSobreExistente(benchmark::State& state)
{
    const QString dir = Trabalho("sobre");
    if (!QFileInfo::exists(Dados().pasta.filePath("arquivo/backup.qxk")))
        Backup(Dados().Todos(), Trabalho("arquivo") + "/backup.qxk");
    {
        TbsBackupRestauracao c;
        c.SetArchivePath(Dados().pasta.filePath("arquivo"));
        c.SetArchiveName("backup.qxk");
        c.SetRestorePath(rpRelative);
        if (!c.RestoreFiles(dir))
            std::abort();
    }
    Medir(state, "sobre", false, [&] {
        TbsBackupRestauracao c;
        c.SetArchivePath(Dados().pasta.filePath("arquivo"));
        c.SetArchiveName("backup.qxk");
        c.SetRestorePath(rpRelative);
        c.SetRestoreOption(roOverride);
        if (!c.RestoreFiles(dir))
            std::abort();
        return Dados().total;
    });
}

void BM_PigzTarSobreExistente(benchmark::State& state)
{
    const QString dir = Trabalho("tarsobre");
    const QString arquivo = Dados().pasta.filePath("tarpigz/backup.tar.gz");
    const QString comando = QStringLiteral("pigz -dc %1 | tar -xf - -C %2").arg(Citado(arquivo), Citado(dir));
    if (!QFileInfo::exists(arquivo)
        && !RodarShell(QStringLiteral("mkdir -p %1 && tar -cf - -C %2 -T %3 | pigz -6 > %4")
                           .arg(Citado(QFileInfo(arquivo).path()), Citado(Dados().pasta.path()), Citado(ListaTar()),
                                Citado(arquivo))))
        std::abort();
    if (!RodarShell(comando))
        std::abort();
    Medir(state, "tarsobre", true, [&] {
        if (!RodarShell(comando))
            std::abort();
        return Dados().total;
    });
}

// The files go one by one, each spread over all cores, so the parallelism lies inside a file.
void BM_Pigz6(benchmark::State& state)
{
    Medir(state, "pigz", true, [&] {
        const QString dir = Trabalho("pigz");
        for (const QString& f : Dados().Todos())
            if (!Rodar("pigz", {"-6", "-p", QString::number(Nucleos()), "-c", f},
                       dir + "/" + QFileInfo(f).fileName() + ".gz"))
                std::abort();
        return TamanhoPasta(dir);
    });
}

QString ArquivoArvore() { return Arvore().pasta.filePath("backup.qxk"); }
QString TarArvore() { return Arvore().pasta.filePath("arvore.tar.gz"); }

void BM_BackupArvore(benchmark::State& state)
{
    Medir(state, "arvore", false, [&] { return Backup(Arvore().todos, ArquivoArvore()); }, Arvore().total);
}

void BM_TarPigzArvore(benchmark::State& state)
{
    const QString comando = QStringLiteral("tar -cf - -C %1 arvore | pigz -6 -p %2 > %3")
                                .arg(Citado(Arvore().pasta.path()))
                                .arg(Nucleos())
                                .arg(Citado(TarArvore()));
    Medir(state, "tararvore", true, [&] {
        if (!RodarShell(comando))
            std::abort();
        return QFileInfo(TarArvore()).size();
    }, Arvore().total);
}

void BM_RestoreArvoreSobre(benchmark::State& state)
{
    if (!QFileInfo::exists(ArquivoArvore()))
        Backup(Arvore().todos, ArquivoArvore());
    const QString dir = Arvore().pasta.filePath("sobre");
    const auto restaurar = [&] {
        TbsBackupRestauracao c;
        c.SetArchivePath(Arvore().pasta.path());
        c.SetArchiveName("backup.qxk");
        c.SetRestorePath(rpRelative);
        c.SetRestoreOption(roOverride);
        if (!c.RestoreFiles(dir))
            std::abort();
        return Arvore().total;
    };
    restaurar(); // the tree every measured run overwrites
    Medir(state, "arvoresobre", false, restaurar, Arvore().total);
}

void BM_PigzTarArvoreSobre(benchmark::State& state)
{
    if (!QFileInfo::exists(TarArvore())
        && !RodarShell(QStringLiteral("tar -cf - -C %1 arvore | pigz -6 > %2").arg(Citado(Arvore().pasta.path()), Citado(TarArvore()))))
        std::abort();
    const QString dir = Arvore().pasta.filePath("tarsobre");
    QDir().mkpath(dir);
    const QString comando = QStringLiteral("pigz -dc %1 | tar -xf - -C %2").arg(Citado(TarArvore()), Citado(dir));
    if (!RodarShell(comando))
        std::abort();
    Medir(state, "tararvoresobre", true, [&] {
        if (!RodarShell(comando))
            std::abort();
        return Arvore().total;
    }, Arvore().total);
}

// Needs the archive that BM_BackupMedirix leaves in "arquivo", so that benchmark has to have run
// earlier in the same process.
void BM_RestoreMedirix(benchmark::State& state)
{
    Medir(state, "restore", false, [&] {
        TbsBackupRestauracao c;
        c.SetArchivePath(Dados().pasta.filePath("arquivo"));
        c.SetArchiveName("backup.qxk");
        c.SetRestorePath(rpRelative);
        const QString dir = Trabalho("restaurado");
        if (!c.RestoreFiles(dir))
            std::abort();
        // Reports the known size of the original files; the restored folder is not measured.
        return Dados().total;
    });
}

// Needs the files BM_Gzip6 leaves in "gz" in the same process.
void BM_Gunzip(benchmark::State& state)
{
    Medir(state, "gunzip", true, [&] {
        const QString dir = Trabalho("descomprimido");
        // completeBaseName drops only the last suffix, so "texto0.dat.gz" is written as
        // "texto0.dat".
        for (const QFileInfo& gz : QDir(Dados().pasta.filePath("gz")).entryInfoList(QDir::Files))
            if (!Rodar("gunzip", {"-c", gz.absoluteFilePath()}, dir + "/" + gz.completeBaseName()))
                std::abort();
        return TamanhoPasta(dir);
    });
}

// ---- The live database ----------------------------------------------------------------

constexpr int FuncoesBaseViva = 200000; // half data, half transactional

// The program folder of the workstation with its database of 200,000 functions, connected.
struct BaseViva {
    // Declared before `dm` so that it is destroyed after it: the folder is removed only once the
    // module using the database in it is gone.
    QTemporaryDir pasta;
    TfdmApf dm;
    QString arquivo;
    qint64 tamanho = 0;

    BaseViva()
    {
        arquivo = PrepararBaseBancada(pasta.path(), dm);
        // PovoarBancada takes the number per nature, hence the half: 100,000 data and 100,000
        // transactional functions.
        PovoarBancada(dm, false, FuncoesBaseViva / 2);
        tamanho = QFileInfo(arquivo).size();
    }
};

// Built on first use and kept to the end of the process, which also keeps valid the global dmApf
// that PrepararBaseBancada points at its `dm`.
BaseViva& Viva()
{
    static BaseViva base;
    return base;
}

void BM_BackupBaseViva(benchmark::State& state)
{
    // Fetched before Medir, so that creating 200,000 functions stays out of the measured time.
    BaseViva& b = Viva();
    Medir(
        state, "base", false,
        [&] {
            ServicoBackup servico(b.dm);
            QString caminho, erro;
            // The work folder lies beside the database. With `b.tamanho` as the input size too,
            // this benchmark runs without generating the mixed files.
            if (!servico.Gravar(EspecificacoesBase(uGlobal.PastaBaseDados), Trabalho("base", &b.pasta), "viva.qxk", false, caminho,
                                erro))
                std::abort();
            return QFileInfo(caminho).size();
        },
        b.tamanho);
}

// The consistent copy alone, the part of BM_BackupBaseViva that is not compression.
void BM_CopiaConsistente(benchmark::State& state)
{
    BaseViva& b = Viva();
    // The temporary SnapshotBase lives until the end of the full expression, so the size is read
    // while the object still exists.
    Medir(
        state, "copia", false, [&] { return QFileInfo(SnapshotBase(b.dm).Copia()).size(); }, b.tamanho);
}

// The counterpart of BM_BackupBaseViva in two child processes, copy and then compression; both
// count in the time and in the children's CPU seconds.
void BM_Sqlite3BackupGzip6(benchmark::State& state)
{
    BaseViva& b = Viva();
    Medir(
        state, "sqlite3", true,
        [&] {
            const QString dir = Trabalho("sqlite3", &b.pasta);
            const QString copia = dir + "/Medirix.db";
            // The dot command is a single argument with the path in quotes for the shell's own
            // parser. gzip starts only if the copy succeeded.
            if (!Rodar("sqlite3", {b.arquivo, ".backup '" + copia + "'"}, QProcess::nullDevice()) ||
                !Rodar("gzip", {"-6", "-c", copia}, copia + ".gz"))
                std::abort();
            return QFileInfo(copia + ".gz").size();
        },
        b.tamanho);
}

// Archive and gzip sizes of each kind of data on its own.
void BM_TamanhoPorTipo(benchmark::State& state)
{
    for (auto _ : state) {
        // Separates the kinds, because the total would hide a kind that compresses badly. The
        // ratio is archive bytes over summed gzip bytes: 90 MB against 100 MB gives 0.9, and below
        // 1 the archive is smaller.
        for (const auto& [tipo, lista] : Dados().arquivos) {
            const QString dir = Trabalho("tipo-" + tipo);
            const qint64 arquivo = Backup(lista, dir + "/backup.qxk");
            qint64 gz = 0;
            for (const QString& f : lista) {
                Rodar("gzip", {"-6", "-c", f}, dir + "/x.gz");
                gz += QFileInfo(dir + "/x.gz").size();
            }
            state.counters["razao_" + tipo.toStdString()] = double(arquivo) / double(gz);
        }
    }
}

BENCHMARK(BM_BackupMedirix)->Iterations(1)->Repetitions(5)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Gzip6)->Iterations(1)->Repetitions(5)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Pigz6)->Iterations(1)->Repetitions(5)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TarPigz6)->Iterations(1)->Repetitions(5)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RestoreSobreExistente)->Iterations(1)->Repetitions(5)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PigzTarSobreExistente)->Iterations(1)->Repetitions(5)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BackupArvore)->Iterations(1)->Repetitions(5)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TarPigzArvore)->Iterations(1)->Repetitions(5)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RestoreArvoreSobre)->Iterations(1)->Repetitions(5)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PigzTarArvoreSobre)->Iterations(1)->Repetitions(5)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RestoreMedirix)->Iterations(1)->Repetitions(5)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Gunzip)->Iterations(1)->Repetitions(5)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TamanhoPorTipo)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BackupBaseViva)->Iterations(1)->Repetitions(5)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CopiaConsistente)->Iterations(1)->Repetitions(5)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Sqlite3BackupGzip6)->Iterations(1)->Repetitions(5)->UseManualTime()->Unit(benchmark::kMillisecond);

// Each against what a user would run instead, on the same allowed cores.
void ResumoPares()
{
    const Resultado& b = Resultados["backup"];
    const Resultado &t = Resultados["tarpigz"], &so = Resultados["sobre"], &ts = Resultados["tarsobre"];
    if (b.segundos > 0 && t.segundos > 0)
        std::printf("200 MB: backup %.2f s, tar | pigz -6 -p %d %.2f s: %.2fx  alvo <= 0.9\n", b.segundos, Nucleos(),
                    t.segundos, b.segundos / t.segundos);
    const Resultado &ba = Resultados["arvore"], &ta = Resultados["tararvore"], &ra = Resultados["arvoresobre"],
                    &pa = Resultados["tararvoresobre"];
    if (ba.segundos > 0 && ta.segundos > 0)
        std::printf("árvore de %lld arquivos: backup %.2f s, tar | pigz -6 -p %d %.2f s: %.2fx  alvo <= 0.9\n",
                    qlonglong(Arvore().todos.size()), ba.segundos, Nucleos(), ta.segundos, ba.segundos / ta.segundos);
    if (ra.segundos > 0 && pa.segundos > 0)
        std::printf("árvore: restauração sobre ela %.2f s, pigz -dc | tar -xf - %.2f s: %.2fx  alvo <= 1.2\n",
                    ra.segundos, pa.segundos, ra.segundos / pa.segundos);
    if (so.segundos > 0 && ts.segundos > 0)
        std::printf("200 MB: restauração sobre os arquivos %.2f s, pigz -dc | tar -xf - %.2f s: %.2fx  alvo <= 1.2\n",
                    so.segundos, ts.segundos, so.segundos / ts.segundos);
}

void ResumoBase()
{
    // operator[] creates an empty entry for a benchmark that was filtered out; its zero time then
    // skips the table. References into a std::map stay valid when more entries are added.
    const Resultado &m = Resultados["base"], &s = Resultados["sqlite3"];
    // Returns before Viva() is called, so a run without these benchmarks does not build the large
    // database just for the summary.
    if (m.segundos == 0 || s.segundos == 0)
        return;
    const double mb = double(Viva().tamanho) / 1048576.0;
    std::printf("\nBase viva: %d funções, %.1f MB (mediana de cada medida)\n", FuncoesBaseViva, mb);
    std::printf("%-22s %10s %10s\n", "", "MB/s", "saida MB");
    std::printf("%-22s %10.1f %10.1f\n", "medirix (com a cópia)", mb / m.segundos, double(m.bytes) / 1048576.0);
    std::printf("%-22s %10.1f %10.1f\n", "sqlite3 .backup+gzip", mb / s.segundos, double(s.bytes) / 1048576.0);
    // Time of the tools over time of the engine, so above 1 the engine is faster: 3 s against 2 s
    // prints 1.50x, which just meets the target.
    std::printf("base/sqlite3+gzip: %.2fx  alvo >= 1.5\n", s.segundos / m.segundos);
}

void Resumo()
{
    // Every speed divides the same original size by the given seconds, for restoring as well as
    // for compressing. Passing CPU seconds gives the throughput per second of processor work.
    const auto mbps = [](const Resultado&, double s) { return double(Dados().total) / 1048576.0 / s; };
    const Resultado &b = Resultados["backup"], &g = Resultados["gzip"], &r = Resultados["restore"],
                    &u = Resultados["gunzip"], &p = Resultados["pigz"];
    // All five results are needed; if one is missing, nothing is printed and the data set is not
    // generated.
    if (b.segundos == 0 || g.segundos == 0 || r.segundos == 0 || u.segundos == 0 || p.segundos == 0)
        return;
    std::printf("\nDados: %.1f MB (mediana de cada medida), %d núcleos\n", double(Dados().total) / 1048576.0, Nucleos());
    std::printf("%-10s %10s %10s %10s\n", "", "MB/s", "MB/s CPU", "saida MB");
    for (const auto& [nome, x] : {std::pair{"backup", b}, {"gzip -6", g}, {"pigz -6", p}, {"restore", r}, {"gunzip", u}})
        std::printf("%-10s %10.1f %10.1f %10.1f\n", nome, mbps(x, x.segundos), mbps(x, x.cpu), double(x.bytes) / 1048576.0);
    std::printf("backup/gzip:    %.2fx (CPU %.2fx)\n", g.segundos / b.segundos, g.cpu / b.cpu);
    std::printf("backup/pigz:    %.2fx  alvo >= 1.0\n", p.segundos / b.segundos);
    std::printf("restore/gunzip: %.2fx (CPU %.2fx)  alvo >= 1.2\n", u.segundos / r.segundos, u.cpu / r.cpu);
    // Here lower is better: an archive of 110 MB against 100 MB of gzip output prints 1.100.
    std::printf("tamanho/gzip:   %.3f  alvo <= 1.25\n", double(b.bytes) / double(g.bytes));
}

} // namespace

int main(int argc, char** argv)
{
    // Repetitions of the benchmarks alternate, so that the engine and the tools it is compared with meet the same
    // load of the machine; a flag on the command line still decides.
    std::vector<char*> argumentos(argv, argv + argc);
    char alternar[] = "--benchmark_enable_random_interleaving=true";
    argumentos.insert(argumentos.begin() + 1, alternar);
    argc = int(argumentos.size());
    argv = argumentos.data();
    benchmark::Initialize(&argc, argv);
    QCoreApplication app(argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    Resumo();
    ResumoPares();
    ResumoBase();
    return 0;
}
