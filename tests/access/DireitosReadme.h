#pragma once
// The README's block of rights for a workstation role, as statements a test runs on its private server.

#include <QFile>
#include <QRegularExpression>
#include <QStringList>

// The statements of the README's block of rights for another role, with that role's name replaced.
inline QStringList ComandosDireitosDoReadme(const QString& papel, QString& senhaPapel)
{
    QFile f(QStringLiteral(MEDIRIX_README));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QString readme = QString::fromUtf8(f.readAll());
    const qsizetype inicio = readme.indexOf(QStringLiteral("<!-- pg-grant -->"));
    if (inicio < 0)
        return {};
    const qsizetype abre = readme.indexOf(QStringLiteral("```sh\n"), inicio);
    const qsizetype fecha = readme.indexOf(QStringLiteral("\n```"), abre + 6);
    const QString bloco = readme.mid(abre + 6, fecha - abre - 6);
    QStringList comandos;
    const QRegularExpression criar(QStringLiteral("-c \"(CREATE ROLE analista LOGIN PASSWORD '([^']*)')\""));
    const auto m = criar.match(bloco);
    if (!m.hasMatch())
        return {};
    senhaPapel = m.captured(2);
    comandos << m.captured(1);
    const qsizetype sql = bloco.indexOf(QStringLiteral("<<'SQL'\n"));
    const qsizetype fim = bloco.indexOf(QStringLiteral("\nSQL"), sql);
    for (const QString& c : bloco.mid(sql + 8, fim - sql - 8).split(QLatin1Char(';'), Qt::SkipEmptyParts))
        if (!c.trimmed().isEmpty())
            comandos << c.trimmed();
    // The tests' tables belong to the server's superuser instead of SYSDBA.
    for (QString& c : comandos)
        c.replace(QRegularExpression(QStringLiteral("\\banalista\\b")), papel).replace(QStringLiteral("\"SYSDBA\""), QStringLiteral("postgres"));
    return comandos;
}

