#include "ConstrutoresRelatorio.h"

#include "ModeloRelatorio.h"

#include <QMutex>
#include <QMutexLocker>

#include <map>

namespace {

struct Registro {
    ConstrutorRelatorio construtor;
    std::optional<ListaDeRelatorio> lista;
};

// Filled at start-up, before any report is asked for; read afterwards, from any thread. A map: the entry handed out
// stays where it is when another report is registered.
std::map<int, Registro>& registros()
{
    static std::map<int, Registro> r;
    return r;
}

QMutex& trava()
{
    static QMutex m;
    return m;
}

const Registro* registroDe(Relatorio r)
{
    QMutexLocker bloqueio(&trava());
    const auto it = registros().find(int(r));
    return it == registros().end() ? nullptr : &it->second;
}

} // namespace

void RegistrarConstrutorRelatorio(Relatorio r, ConstrutorRelatorio construtor, std::optional<ListaDeRelatorio> lista)
{
    QMutexLocker bloqueio(&trava());
    if (!construtor)
        registros().erase(int(r));
    else
        registros()[int(r)] = Registro{std::move(construtor), std::move(lista)};
}

bool ConstrutorRegistrado(Relatorio r) { return registroDe(r) != nullptr; }

ConstrutorRelatorio ConstrutorDe(Relatorio r)
{
    const Registro* registro = registroDe(r);
    if (!registro)
        throw ErroRelatorio(QStringLiteral("O relatório \"%1\" não está disponível nesta instalação.")
                                .arg(DefinicaoDe(r).titulo));
    return registro->construtor;
}

const ListaDeRelatorio* ListaRegistrada(Relatorio r)
{
    const Registro* registro = registroDe(r);
    return registro && registro->lista ? &*registro->lista : nullptr;
}
