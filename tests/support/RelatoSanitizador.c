/* Linked into every program of a sanitizer build. GCC's UndefinedBehaviorSanitizer writes its reports to stderr
 * even when a log path is set, and a test that runs a program often keeps that program's output to itself: each
 * report is also written to a file in the folder that MEDIRIX_RELATOS_SANITIZADOR names, which the test run
 * checks at its end (AddressSanitizer writes its own reports there through its log_path). */
#define _GNU_SOURCE
#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

/* Weak, so that a program built without the sanitizers (a statically linked one) still links with this file. */
__attribute__((weak)) void __ubsan_get_current_report_data(const char** tipo, const char** mensagem,
                                                           const char** arquivo, unsigned* linha, unsigned* coluna,
                                                           char** endereco);

void __ubsan_on_report(void)
{
    const char* pasta = getenv("MEDIRIX_RELATOS_SANITIZADOR");
    if (!pasta || !*pasta || !__ubsan_get_current_report_data)
        return;
    const char *tipo = "", *mensagem = "", *arquivo = "";
    unsigned linha = 0, coluna = 0;
    char* endereco = NULL;
    __ubsan_get_current_report_data(&tipo, &mensagem, &arquivo, &linha, &coluna, &endereco);
    char nome[4096];
    snprintf(nome, sizeof nome, "%s/ubsan.%ld", pasta, (long)getpid());
    const int fd = open(nome, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0)
        return;
    char texto[8192];
    const int n = snprintf(texto, sizeof texto, "%s: %s:%u:%u: %s: %s\n", program_invocation_name,
                           arquivo ? arquivo : "?", linha, coluna, tipo ? tipo : "", mensagem ? mensagem : "");
    if (n > 0)
        (void)!write(fd, texto, (size_t)(n < (int)sizeof texto ? n : (int)sizeof texto - 1));
    close(fd);
}
