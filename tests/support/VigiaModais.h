#pragma once
// Keeps a window test from hanging on a modal window nobody answers: a message box still open after a few
// seconds (no `RespostaCaixas` in the test, or one that let it through) or any other modal dialog still open
// after two minutes fails the test and is closed, instead of the program waiting for its ctest timeout.

/// Starts watching the modal windows (the test main does it once the application exists).
void VigiarJanelasModais();
/// Sets how long a message box and another modal window may stay open unanswered, in milliseconds (for the
/// helper's own tests; the defaults are 10 s and 120 s).
void DefinirPrazosModais(int caixaMs, int dialogoMs);
