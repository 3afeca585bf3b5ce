#pragma once
// The debug console: the terminal the program was started from, on when the client's engine
// configuration ("client.cfg") has Console=true in group Zal.

namespace Zal {
class CBase;
}

// Whether the engine instance's configuration asks for the console.
bool debugConsoleConfigured(Zal::CBase* base);

// Titles the terminal "Zal Console" and makes standard output unbuffered, so that the engine's
// answers appear as they are written. Returns 0.
int openDebugConsole();
