// The program the user starts: it starts the application beside it with idle OpenMP threads
// that sleep (see WaitPolicy.h); a policy the user chose stays. Plain C++ with libc alone, so
// it costs next to nothing before the application's own start.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "app/foundation/process/WaitPolicy.h"

int main(int, char **argv)
{
    const std::string app = quendal::besideThisExecutable("quendal-app");
    quendal::execWithPassiveWait(app.c_str(), argv);
    std::fprintf(stderr, "quendal: cannot start the application %s: %s\n", app.empty() ? "(unknown folder)" : app.c_str(),
                 std::strerror(errno));
    return 127;
}
