#pragma once
// The state of the Caps Lock and Num Lock keys for the status bar: asked of the
// X server where the program runs on one, else followed from the key presses.

#include <optional>

struct EstadoTravas {
    bool maiusculas = false;
    bool numeros = false;
};

/// The keyboard's lock state from the display server; empty where it cannot be asked (Wayland, no display).
std::optional<EstadoTravas> LerTravasTeclado();
