#include "host/platform/ConsoleAttach.h"

#include <cstdio>
#include <io.h>
#include <iostream>
#include <windows.h>

namespace tavrin::host {
namespace {

// Points a standard stream at the console; when that fails the descriptor falls back to a copy of stdout's.
void redirectToConsole(std::FILE* stream, int descriptor) {
    if (std::freopen("CONOUT$", "w", stream) == nullptr) {
        ::_dup2(::_fileno(stdout), descriptor);
    }
}

} // namespace

void attachConsole() {
    const bool attached = ::AttachConsole(ATTACH_PARENT_PROCESS) != 0;
    // Started from the desktop without a debugger: no console window appears.
    if (!attached && !(::IsDebuggerPresent() && ::AllocConsole())) {
        return;
    }
    // Attaching alone leaves the C runtime's streams of a windowed program unconnected, so both cases
    // redirect.
    redirectToConsole(stdout, 1);
    redirectToConsole(stderr, 2);
    std::ios::sync_with_stdio();
}

} // namespace tavrin::host
