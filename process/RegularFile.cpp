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

SDL_RWops* openRegularFile(const char* path) {
    // Without O_NONBLOCK, opening a pipe waits for a writer; on a regular
    // file the flag changes nothing.
    const int fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_BINARY);
    if (fd < 0) return nullptr;
    struct stat info;
    std::FILE* file = nullptr;
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || !(file = fdopen(fd, "rb"))) {
        close(fd);
        return nullptr;
    }
    SDL_RWops* stream = SDL_RWFromFP(file, /*autoclose=*/SDL_TRUE);
    if (!stream) std::fclose(file);
    return stream;
}
