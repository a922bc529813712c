// murkwen: starts the demo's program, murkwen-demo, which lies beside it.
//
// Before its main() runs, the demo's program spends tens of milliseconds
// (far more on a loaded machine) loading and linking its eighty-odd
// libraries, when no handler of its own can exist yet: a Ctrl+C, SIGTERM or
// SIGHUP then would kill it instead of ending it with status 1. This small
// program, which needs only the C library and so runs its first line within
// a fraction of a millisecond, holds those signals back and replaces itself
// with the demo (same process, same arguments and environment); the demo
// takes any that arrived meanwhile as soon as its handler is in place. That
// fraction of a millisecond after the exec is the only time a quit signal
// still kills: no program can act before its first line.
#include "process/StandardStreams.h"
#include "process/QuitSignal.h"

#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>

namespace {

constexpr const char* programName = "murkwen-demo";

// The folder this program was started from, with a trailing '/', into
// `folder`; false when it cannot be told.
bool ownFolder(const char* argv0, char (&folder)[PATH_MAX]) {
    ssize_t length = readlink("/proc/self/exe", folder, sizeof folder - 1);
    if (length <= 0) {
        // No /proc: the path it was started by, when that names a folder.
        if (!argv0 || !std::strchr(argv0, '/') || std::strlen(argv0) >= sizeof folder) return false;
        length = ssize_t(std::strlen(argv0));
        std::memcpy(folder, argv0, size_t(length));
    }
    folder[length] = '\0';
    *(std::strrchr(folder, '/') + 1) = '\0';
    return true;
}

}  // namespace

int main(int, char** argv) {
    holdQuitSignals();
    reopenClosedStandardStreams();
    char path[PATH_MAX];
    if (!ownFolder(argv[0], path) || std::strlen(path) + std::strlen(programName) >= sizeof path) {
        std::fprintf(stderr, "murkwen: cannot tell which folder %s lies in\n", programName);
        return 1;
    }
    std::strcat(path, programName);
    execv(path, argv);
    std::fprintf(stderr, "murkwen: cannot start %s: %s\n", path, std::strerror(errno));
    return 1;
}
