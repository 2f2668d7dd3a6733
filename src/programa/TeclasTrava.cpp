#include "TeclasTrava.h"

#include <QGuiApplication>

#include <dlfcn.h>

namespace {

// The few calls of Xlib's keyboard extension, bound at run time so that the program needs no X11 library to start.
struct Xkb {
    using FnAtomo = unsigned long (*)(void*, const char*, int);
    using FnIndicador = int (*)(void*, unsigned long, int*, int*, void*, int*);
    FnAtomo atomo = nullptr;
    FnIndicador indicador = nullptr;
    Xkb()
    {
        void* biblioteca = dlopen("libX11.so.6", RTLD_LAZY | RTLD_LOCAL);
        if (!biblioteca)
            return;
        atomo = reinterpret_cast<FnAtomo>(dlsym(biblioteca, "XInternAtom"));
        indicador = reinterpret_cast<FnIndicador>(dlsym(biblioteca, "XkbGetNamedIndicator"));
    }
};

} // namespace

std::optional<EstadoTravas> LerTravasTeclado()
{
    auto* app = qobject_cast<QGuiApplication*>(QGuiApplication::instance());
    if (!app)
        return std::nullopt;
    auto* x11 = app->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !x11->display())
        return std::nullopt;
    static const Xkb xkb;
    if (!xkb.atomo || !xkb.indicador)
        return std::nullopt;
    void* tela = x11->display();
    auto ligado = [&](const char* nome, bool& estado) {
        int ativo = 0;
        if (!xkb.indicador(tela, xkb.atomo(tela, nome, 0), nullptr, &ativo, nullptr, nullptr))
            return false;
        estado = ativo != 0;
        return true;
    };
    EstadoTravas e;
    if (!ligado("Caps Lock", e.maiusculas) || !ligado("Num Lock", e.numeros))
        return std::nullopt;
    return e;
}
