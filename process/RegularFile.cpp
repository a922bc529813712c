#include "process/RegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#ifdef _WIN32
// Windows has no named pipes or devices among the files a path names
// (only below \\.\), nor these flags.
#define O_NONBLOCK 0
#define O_CLOEXEC _O_NOINHERIT
#else
#define O_BINARY 0
#endif

#include <cstdio>

namespace {

// A descriptor open for reading on `path`, or -1 when it is missing,
// unreadable or not a regular file.
int openRegularDescriptor(const char* path) {
    // Without O_NONBLOCK, opening a pipe waits for a writer; on a regular
    // file the flag changes nothing.
    const int fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_BINARY);
    if (fd < 0) return -1;
    struct stat info;
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        close(fd);
        return -1;
    }
    return fd;
}

}  // namespace

bool regularFileReadable(const char* path) {
    const int fd = openRegularDescriptor(path);
    if (fd < 0) return false;
    close(fd);
    return true;
}

SDL_RWops* openRegularFile(const char* path) {
    const int fd = openRegularDescriptor(path);
    if (fd < 0) return nullptr;
    std::FILE* file = fdopen(fd, "rb");
    if (!file) {
        close(fd);
        return nullptr;
    }
    SDL_RWops* stream = SDL_RWFromFP(file, /*autoclose=*/SDL_TRUE);
    if (!stream) std::fclose(file);
    return stream;
}
