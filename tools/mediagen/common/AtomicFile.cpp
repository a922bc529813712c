/*
 * Writes files and creates folders, turning each reported failure into a std::runtime_error.
 */
#include "common/AtomicFile.h"

#include "tools/output/OutputFile.h"

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <sys/stat.h>

namespace mediagen {

namespace {

std::runtime_error systemError(const std::string& what, const std::string& path) {
    return std::runtime_error("cannot " + what + " " + path + ": " + std::strerror(errno));
}

}  // namespace

void writeFileAtomically(const std::string& path, const std::vector<unsigned char>& bytes) {
    OutputFile file;
    std::string error;
    // The chain stops at the first failing step, so a failed write is never committed.
    if (!file.open(path, error) || !file.write(bytes.data(), bytes.size(), error) || !file.commit(error))
        throw std::runtime_error(error);
}

void ensureFolder(const std::string& folder) {
    struct stat info {};
    if (stat(folder.c_str(), &info) == 0) {
        if (!S_ISDIR(info.st_mode)) throw std::runtime_error(folder + " exists and is not a folder");
        return;
    }
    const size_t slash = folder.find_last_of('/');
    // Parents come first: for a/b/c, a and then a/b are made. A slash at position 0 is the root,
    // which ends the recursion.
    if (slash != std::string::npos && slash > 0) ensureFolder(folder.substr(0, slash));
    // EEXIST is accepted because another process may create the folder after the stat above.
    if (mkdir(folder.c_str(), 0755) != 0 && errno != EEXIST) throw systemError("create the folder", folder);
}

}  // namespace mediagen
