#include "process/RegularFile.h"

#include <SDL_image.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <new>

namespace {

// What a stream over one regular file reads from.
struct FileStream {
    std::FILE* file;  // open for reading
    GiveUp giveUp;    // null, or true once reads should fail
};

FileStream& streamOf(SDL_RWops* context) { return *static_cast<FileStream*>(context->hidden.unknown.data1); }

// SDL 1.2's whence values are those of fseek.
int SDLCALL seekStream(SDL_RWops* context, int offset, int whence) {
    std::FILE* file = streamOf(context).file;
    if (std::fseek(file, offset, whence) != 0) return -1;
    return int(std::ftell(file));
}

// SDL_image's PNG reader does not look at what a read returns: a given-up
// read hands it zeros, which fail the chunk's checksum, and the picture
// fails to load (libpng says so on standard error).
int SDLCALL readStream(SDL_RWops* context, void* into, int size, int count) {
    const FileStream& stream = streamOf(context);
    if (stream.giveUp && stream.giveUp()) {
        if (size > 0 && count > 0) std::memset(into, 0, size_t(size) * size_t(count));
        return -1;
    }
    return int(std::fread(into, size_t(size), size_t(count), stream.file));
}

int SDLCALL writeStream(SDL_RWops*, const void*, int, int) { return -1; }

int SDLCALL closeStream(SDL_RWops* context) {
    FileStream* stream = &streamOf(context);
    const int closed = std::fclose(stream->file);
    delete stream;
    SDL_FreeRW(context);
    return closed == 0 ? 0 : -1;
}

}  // namespace

SDL_RWops* openRegularFile(const char* path, GiveUp giveUp) {
    // Without O_NONBLOCK, opening a pipe waits for a writer; on a regular
    // file the flag changes nothing.
    const int fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return nullptr;
    struct stat info;
    std::FILE* file = nullptr;
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || !(file = fdopen(fd, "rb"))) {
        close(fd);
        return nullptr;
    }
    FileStream* stream = new (std::nothrow) FileStream{file, giveUp};
    SDL_RWops* context = stream ? SDL_AllocRW() : nullptr;
    if (!context) {
        delete stream;
        std::fclose(file);
        return nullptr;
    }
    context->seek = seekStream;
    context->read = readStream;
    context->write = writeStream;
    context->close = closeStream;
    context->hidden.unknown.data1 = stream;
    return context;
}

SDL_Surface* loadRegularPictureFile(const char* path, GiveUp giveUp) {
    SDL_RWops* stream = openRegularFile(path, giveUp);
    if (!stream) return nullptr;
    // IMG_Load passes the file's extension along: it decides only for the
    // formats that have no signature.
    const char* dot = std::strrchr(path, '.');
    return IMG_LoadTyped_RW(stream, /*freesrc=*/1, const_cast<char*>(dot ? dot + 1 : nullptr));
}
