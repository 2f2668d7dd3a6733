/*
 * Turns the overwrite rule texts into engine options, through two lists that must keep the same
 * order.
 */
#include "RegrasSobrescrita.h"

QStringList TextosRegras()
{
    return {
        QStringLiteral("1 - Extrair incondicionalmente"),
        QStringLiteral("2 - Atualizar apenas arquivos existentes"),
        QStringLiteral("3 - Não atualizar arquivos existentes"),
        QStringLiteral("4 - Extrair se o arquivo não existir ou se for mais recente"),
        QStringLiteral("5 - Atualizar arquivos existentes e mais recentes"),
    };
}

TZRestoreOption RegraDoTexto(const QString& texto, TZRestoreOption atual)
{
    static const TZRestoreOption regras[] = {roOverride, roUpdate, roNoOverwrite, roNewer, roExistingNewer};
    if (texto.isEmpty())
        return atual;
    // digitValue() gives -1 for a character that is not a digit, so "abc" and "7" both keep atual,
    // while "2 - ..." selects regras[1], roUpdate.
    const int n = texto.at(0).digitValue();
    return n >= 1 && n <= 5 ? regras[n - 1] : atual;
}
