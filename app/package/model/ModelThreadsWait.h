#pragma once
// The model runtime's idle OpenMP threads wait passively. By default libgomp's idle threads spin
// for milliseconds after every parallel step of a run; on a processor busy with other work the
// spinning takes the time the working thread needs (an assessment took 40–60 times as long). The
// policy cannot be changed once libgomp has started, and it starts before main (libraries the
// executable needs load it), so each executable that runs the model sets it in its
// pre-initialisers, which run before any library's. A policy or spin count given in the
// environment is kept. Header-only: the executables differ in what they link.
#include <cstdlib>

namespace quendal::ModelThreadsWait {

inline void passiveUnlessGiven(int, char **, char **)
{
    if (!std::getenv("OMP_WAIT_POLICY") && !std::getenv("GOMP_SPINCOUNT"))
        ::setenv("OMP_WAIT_POLICY", "PASSIVE", 0);
}

} // namespace quendal::ModelThreadsWait

// Once, in a source file of an executable (never of a shared library).
#define QUENDAL_MODEL_THREADS_WAIT_PASSIVELY()                                                  \
    [[gnu::used, gnu::section(".preinit_array")]] static void (*quendalModelThreadsWait)(int, char **, \
                                                                                         char **) = \
        &quendal::ModelThreadsWait::passiveUnlessGiven
