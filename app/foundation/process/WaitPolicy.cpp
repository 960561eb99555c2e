#include "app/foundation/process/WaitPolicy.h"

#include <climits>
#include <cstdlib>
#include <unistd.h>

namespace quendal {

namespace {

constexpr char kPolicy[] = "OMP_WAIT_POLICY";

// Sets the passive policy unless one is chosen; true when it set it.
bool choosePassiveWait()
{
    return std::getenv(kPolicy) == nullptr && setenv(kPolicy, "PASSIVE", 0) == 0;
}

} // namespace

std::string besideThisExecutable(const char *name)
{
    char path[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0)
        return {};
    std::string self(path, static_cast<size_t>(length));
    return self.substr(0, self.rfind('/') + 1) + name;
}

void execWithPassiveWait(const char *program, char *const argv[])
{
    choosePassiveWait();
    execv(program, argv);
}

void restartWithPassiveWait(char *const argv[])
{
    if (!choosePassiveWait())
        return;
    execv("/proc/self/exe", argv);
    unsetenv(kPolicy); // not what this process runs with
}

} // namespace quendal
