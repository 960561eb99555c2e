#pragma once
// libgomp reads its wait policy once, in its own initialiser before main, and by default its
// idle threads spin: on a busy processor they take the time the work needs. A process that wants
// them to sleep must have OMP_WAIT_POLICY in its environment when it starts, so the launcher and
// the benchmarks set it and start the program again. libc only: the launcher links nothing else.
#include <string>

namespace quendal {

// `name` in the folder of this process's executable; empty if that cannot be read.
std::string besideThisExecutable(const char *name);

// Replaces this process by `program` with the same `argv`, its idle OpenMP threads waiting
// passively unless the environment already chooses a policy. Returns only if the exec failed
// (errno tells why).
void execWithPassiveWait(const char *program, char *const argv[]);

// At the start of main: starts this executable again with the passive policy when the
// environment chooses none; returns when one is chosen or the exec failed.
void restartWithPassiveWait(char *const argv[]);

} // namespace quendal
