#pragma once
// Makes a database match the current table layouts: creates the tables the
// program owns, upgrades four older layouts and renames old complexity words.
// Results are the texts the maintenance screens show; nothing here opens a window.

#include "Catalogo.h"

#include <QString>

class TfdmApf;

/// Holds, while it lives, the server store's lock that lets one workstation at a time create and upgrade tables;
/// a workstation starting beside another waits for it (up to a minute) and then finds the tables made. Does nothing
/// on the embedded store. Throws ErroBanco when the lock cannot be had.
class TravaEstrutura {
public:
    explicit TravaEstrutura(TfdmApf& dm);
    ~TravaEstrutura();
    TravaEstrutura(const TravaEstrutura&) = delete;
    TravaEstrutura& operator=(const TravaEstrutura&) = delete;

private:
    TfdmApf& dm_;
    bool presa_ = false;
};

/// The notice shown after an upgrade changed a table.
extern const QString AvisoReestruturacao;

/// Creates every table of the installation that is missing (a new installation starts with none).
QStringList CriarTabelasInstalacao(TfdmApf& dm);

QString CriarTabelaFase(TfdmApf& dm);
QString CriarTabelaFasePrj(TfdmApf& dm);
QString CriarTabelaCusto(TfdmApf& dm);
QString CriarTabelaParmsN(TfdmApf& dm);
QString CriarTabelaItensN(TfdmApf& dm);
/// The saved estimates.
QString CriarTabelaEstimativa(TfdmApf& dm);
/// The actuals of finished projects and the calibrations of environments, on a database that predates them.
QString CriarTabelaRealizado(TfdmApf& dm);
QString CriarTabelaCalibracao(TfdmApf& dm);
QString CriarTabelaEquipe2(TfdmApf& dm);
/// The history of the changes, created empty on a database that predates it.
QString CriarTabelaHistorico(TfdmApf& dm);

/// Access tables; a failure raises ErroBanco.
void CreateDbUsuario(TfdmApf& dm);
void CreateDbGrupo(TfdmApf& dm);
void CreateDbLogon(TfdmApf& dm);

QString AjustarTabelaEquipe(TfdmApf& dm);
QString AjustarTabelaAmbiente(TfdmApf& dm);
QString AjustarTabelaRecurso(TfdmApf& dm);
QString AjustarTabelaPontosD(TfdmApf& dm);

/// Appends one column (catalogue definition) to an existing table, keeping its rows.
bool AdicionarCampo(TfdmApf& dm, const QString& tabela, const Coluna& coluna);
/// Gives an existing column the catalogue type, keeping the rows.
bool AlterarCampo(TfdmApf& dm, const QString& tabela, const Coluna& coluna);

/// The files of the catalogue tables the database lacks ("Fase.db", ...), in catalogue order.
QStringList TabelasAusentes(TfdmApf& dm);
/// On the server store, the rights the workstation uses that the connected role lacks on the existing catalogue
/// tables, one entry per table ("APLICATI (INSERT, UPDATE)"); empty on the embedded store.
QStringList PermissoesAusentes(TfdmApf& dm);
/// On the server store, run by the owner of the user table: installs the functions through which any other role
/// reads and writes the access tables (owned by the owner, SECURITY DEFINER, each checking the password or the
/// supervisor's authority it needs) and keeps the security marker row out of reach of direct writes. Does nothing
/// on the embedded store or for another role.
void ProtegerTabelasAcesso(TfdmApf& dm);
/// True on the server store when the connected role may not change the user table itself: the user rows, the
/// group rows' inclusions and changes and the security marker are then read and written only through the functions
/// ProtegerTabelasAcesso installs.
bool AcessoPorFuncoes(TfdmApf& dm);
/// The names of those functions (a role without direct rights on the user table needs EXECUTE on each).
const QStringList& FuncoesAcesso();
/// The whole start-up check; true when an upgrade changed a table (the caller shows the notice).
bool VerificarEstrutura(TfdmApf& dm);
/// Deletes the process-structure links whose transactional or data function no longer exists (and nothing else).
void EliminarLigacoesOrfas(TfdmApf& dm);
/// Renames "Simples"/"Complexa" to "Baixa"/"Alta" in the four function tables.
void MigrarComplexidades(TfdmApf& dm);
