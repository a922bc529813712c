#include "common/AtomicFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace mediagen {

namespace {

std::runtime_error systemError(const std::string& what, const std::string& path) {
    return std::runtime_error("cannot " + what + " " + path + ": " + std::strerror(errno));
}

}  // namespace

void writeFileAtomically(const std::string& path, const std::vector<unsigned char>& bytes) {
    // The process id keeps two generators writing into one folder apart.
    const std::string temporary = path + ".tmp" + std::to_string(getpid());
    FILE* file = std::fopen(temporary.c_str(), "wb");
    if (!file) throw systemError("create", temporary);
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    const bool flushed = std::fflush(file) == 0 && fsync(fileno(file)) == 0;
    const int savedErrno = errno;
    const bool closed = std::fclose(file) == 0;
    if (!written || !flushed || !closed) {
        errno = savedErrno ? savedErrno : errno;
        const std::runtime_error error = systemError("write", temporary);
        std::remove(temporary.c_str());
        throw error;
    }
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        const std::runtime_error error = systemError("rename the finished file to", path);
        std::remove(temporary.c_str());
        throw error;
    }
}

void ensureFolder(const std::string& folder) {
    struct stat info {};
    if (stat(folder.c_str(), &info) == 0) {
        if (!S_ISDIR(info.st_mode)) throw std::runtime_error(folder + " exists and is not a folder");
        return;
    }
    const size_t slash = folder.find_last_of('/');
    if (slash != std::string::npos && slash > 0) ensureFolder(folder.substr(0, slash));
    if (mkdir(folder.c_str(), 0755) != 0 && errno != EEXIST) throw systemError("create the folder", folder);
}

}  // namespace mediagen
