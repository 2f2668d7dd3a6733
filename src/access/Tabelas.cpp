/*
 * Binds a record object to a data module it does not own, so that module must outlive it.
 */
#include "Tabelas.h"

#include "ModuloDados.h"

#include <stdexcept>

TTabelas::TTabelas() = default;
TTabelas::~TTabelas() = default;

void TTabelas::DefinirBase(TfdmApf& dm)
{
    dm_ = &dm;
    nomeBase_ = TfdmApf::NomeBase;
}

TfdmApf& TTabelas::base() const
{
    if (!dm_)
        throw std::logic_error("TTabelas sem base de dados");
    return *dm_;
}

bool TTabelas::abrir(const QString& sql, const QVariantList& valores)
{
    // Destroys the previous query, so references taken earlier from consulta() become invalid.
    consulta_ = base().AbrirConsulta(sql, valores);
    return consulta_->next();
}
