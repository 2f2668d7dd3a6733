#pragma once
// A throw-away program folder with a connected data module, on the embedded
// store or on the private PostgreSQL server, for the tests of every subsystem.

#include "Dialeto.h"

#include <QSqlDatabase>
#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

class TfdmApf;
class ServidorPostgres;

/// Leaves the current test when a store cannot be had: a visible skip on a developer's machine without
/// PostgreSQL, a failure where CI is set (there the server must run, or half of the suite would vanish).
#define SEM_BASE_DISPONIVEL(motivo)                                                                        \
    do {                                                                                                   \
        if (qEnvironmentVariableIsSet("CI"))                                                               \
            FAIL() << "Base indisponível: " << qPrintable(motivo);                                         \
        GTEST_SKIP() << "Base indisponível: " << qPrintable(motivo);                                       \
    } while (0)

class BaseDeTeste {
public:
    BaseDeTeste();
    ~BaseDeTeste();

    /// Prepares the folders and settings and connects `dmApf`; false with the reason when the store is missing.
    bool abrir(TipoBase tipo, QString& motivo, bool criarTabelas = true);
    TfdmApf& dm() { return *dm_; }
    /// The program folder, with a trailing separator.
    QString pasta() const;
    /// Extra lines for the settings file before connecting (e.g. "[Preferences]\nLeftTop=S").
    void acrescentarIni(const QByteArray& texto) { iniExtra_ += texto; }
    /// Makes the next `abrir` use the database of `outra` (a second program folder on one database); the database
    /// stays `outra`'s, which drops it.
    void usarBaseDe(const BaseDeTeste& outra);
    /// Makes `abrir` create the database on `servidor` instead of the shared test server (which must outlive this).
    void usarServidor(ServidorPostgres* servidor) { servidor_ = servidor; }
    /// A second connection of its own (named `nome`) to the same database, as another workstation would hold.
    QSqlDatabase segundaConexao(const QString& nome) const;
    /// Runs statements on a second connection opened and closed for them, as another station's save would;
    /// empty when all ran, else the failing statement with the store's text.
    QString executarEmOutraEstacao(const QStringList& comandos) const;

private:
    QTemporaryDir dir_;
    std::unique_ptr<TfdmApf> dm_;
    QString basePg_;
    QString baseCompartilhada_;  ///< PostgreSQL database of another folder
    QString pastaCompartilhada_; ///< SQLite database folder of another folder
    QByteArray iniExtra_;
    ServidorPostgres* servidor_ = nullptr;
    ServidorPostgres* servidor(QString* motivo = nullptr) const;
};

/// Test-name suffix for a store parameter.
std::string NomeBase(const ::testing::TestParamInfo<TipoBase>& info);

/// Fixture of tests that run once per store.
class TesteBase : public ::testing::TestWithParam<TipoBase> {
protected:
    void SetUp() override;
    TfdmApf& dm() { return base_.dm(); }
    BaseDeTeste base_;
};

#define INSTANCIAR_NAS_DUAS_BASES(fixture)                                                                   \
    INSTANTIATE_TEST_SUITE_P(Bases, fixture, ::testing::Values(TipoBase::SQLite, TipoBase::PostgreSQL), NomeBase)
