// The Windows form of the temporary files. Windows has no signal that ends a
// process without a way back: Ctrl+C reaches the tools as a quit request
// (process/QuitSignalWindows.cpp), after which the tool discards its
// temporaries itself, so nothing is kept for a handler to remove and
// removeTemporariesOn does nothing.
#include "tools/output/TemporaryFiles.h"

#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <random>

int createTemporary(std::string& pattern, int& slot) {
    slot = -1;
    const size_t at = pattern.size() >= 6 ? pattern.size() - 6 : std::string::npos;
    if (at == std::string::npos || pattern.compare(at, 6, "XXXXXX") != 0) {
        errno = EINVAL;
        return -1;
    }
    static const char letters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::random_device entropy;
    std::minstd_rand pick(entropy());
    // As mkstemp: a fresh name, created by this call alone (O_EXCL).
    for (int attempt = 0; attempt < 100; ++attempt) {
        for (size_t i = at; i < pattern.size(); ++i) pattern[i] = letters[pick() % (sizeof letters - 1)];
        const int fd = _open(pattern.c_str(), _O_RDWR | _O_CREAT | _O_EXCL | _O_BINARY | _O_NOINHERIT,
                             _S_IREAD | _S_IWRITE);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    errno = EEXIST;
    return -1;
}

void forgetTemporary(int) {}

void removeTemporariesOn(std::initializer_list<int>) {}
