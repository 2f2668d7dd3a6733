#pragma once
// The group rows: which user has which role ("Liderança", "Análise") in a project.

#include <QString>

class TfdmApf;

/// True for "Liderança" and "Análise" exactly.
bool PapelValido(const QString& papel);
/// True when the project with the application and project codes exists.
bool ProjetoRegistrado(TfdmApf& dm, const QString& aplicacao, const QString& projeto);
/// True, with the user's name, when a user has the code (a code that is not a number has none).
bool LocalizarUsuario(TfdmApf& dm, const QString& codigo, QString& nome);
/// Inserts a group row, or updates the role of the row with the three codes; raises ErroBanco (a second role
/// for the same user and project fails on the key).
void GravarGrupo(TfdmApf& dm, const QString& aplicacao, const QString& projeto, const QString& usuario,
                 const QString& papel, bool inclusao);
/// Deletes the group row with the three codes.
void ExcluirGrupo(TfdmApf& dm, const QString& aplicacao, const QString& projeto, const QString& usuario);
