#pragma once

namespace tavrin {

// Process-wide protections for a program that holds the session token and the password in memory.
class ProcessHardening {
public:
    // No core dump (nor, on Linux, a ptrace attach by the same user) may copy the process's memory, where
    // the token and the password live in plain form while in use. Call before any secret is loaded.
    static void keepSecretsOutOfCoreDumps();
};

} // namespace tavrin
