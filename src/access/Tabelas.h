#pragma once
// TTabelas: the base of the record objects of the access tables. It holds the
// data module whose connection its statements use and the query of the last
// read; the derived object says which rows it reads and writes.

#include <QSqlQuery>
#include <QString>
#include <memory>

class TfdmApf;

class TTabelas {
public:
    TTabelas();
    virtual ~TTabelas();
    TTabelas(const TTabelas&) = delete;
    TTabelas& operator=(const TTabelas&) = delete;

    /// Sets the data module (and so the database name "dbnApf") the statements run on.
    void DefinirBase(TfdmApf& dm);
    /// The database name of the query; empty before DefinirBase.
    QString NomeBase() const { return nomeBase_; }

protected:
    /// The data module; throws std::logic_error before DefinirBase.
    TfdmApf& base() const;
    /// Runs a select with bound values and keeps it as the object's query; true when it has a first row.
    bool abrir(const QString& sql, const QVariantList& valores);
    /// The kept query, positioned on its first row after a successful abrir.
    QSqlQuery& consulta() const { return *consulta_; }

private:
    TfdmApf* dm_ = nullptr;
    QString nomeBase_;
    std::unique_ptr<QSqlQuery> consulta_;
};
