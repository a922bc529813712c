#include "tools/output/OutputFile.h"

#include "tools/output/TemporaryFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#ifdef _WIN32
#include <io.h>
#include <windows.h>
#else
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#define O_BINARY 0
#endif

#include <cerrno>
#include <cstring>
#include <vector>

namespace {

#ifdef _WIN32
// Windows: links are not followed here (they are rare there and need
// privileges to make), nor are there Unix sockets; the rename replaces an
// existing file through MoveFileEx, since rename() refuses to.
bool followLinks(const std::string& path, std::string& target, std::string&) {
    target = path;
    return true;
}

int connectSocket(const std::string&) {
    errno = ENOTSUP;
    return -1;
}

bool replaceFile(const std::string& from, const std::string& to) {
    if (MoveFileExA(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) return true;
    errno = GetLastError() == ERROR_ACCESS_DENIED ? EACCES : EIO;
    return false;
}
#define S_ISSOCK(mode) false
#define O_NOCTTY 0
#define O_CLOEXEC _O_NOINHERIT
#else
bool replaceFile(const std::string& from, const std::string& to) { return std::rename(from.c_str(), to.c_str()) == 0; }

// The folder that holds `path`'s last name: "." for a bare name.
std::string folderOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// The file that `path` leads to: each symbolic link in its last component is
// replaced by the link's target (relative to the link's folder), so that a
// rename replaces the target rather than the link. Two links are not
// followed, and `refusal` says why: one that leads nowhere, and one the
// kernel's protected-symlinks rule would not follow (see OutputFile.h). False
// with `refusal` set, or with errno on a failure of the system.
bool followLinks(const std::string& path, std::string& target, std::string& refusal) {
    target = path;
    for (int hops = 0; hops < 40; ++hops) {
        struct stat info;
        if (lstat(target.c_str(), &info) != 0) {
            if (errno != ENOENT) return false;
            if (hops == 0) return true;  // a new file
            refusal = "it is a symbolic link to '" + target + "', which does not exist";
            return false;
        }
        if (!S_ISLNK(info.st_mode)) return true;
        const std::string folder = folderOf(target);
        struct stat folderInfo;
        if (stat(folder.c_str(), &folderInfo) != 0) return false;
        const bool shared = (folderInfo.st_mode & S_ISVTX) && (folderInfo.st_mode & S_IWOTH);
        if (shared && info.st_uid != geteuid() && info.st_uid != folderInfo.st_uid) {
            refusal = "it is a symbolic link in the shared folder '" + folder +
                      "' (sticky, writable by all) that belongs to neither you nor the folder's owner; "
                      "such a link is not followed";
            return false;
        }
        std::vector<char> link(size_t(info.st_size > 0 ? info.st_size : 4095) + 1);
        const ssize_t length = readlink(target.c_str(), link.data(), link.size());
        if (length < 0) return false;
        if (size_t(length) == link.size()) {  // the link changed while we looked
            errno = ENAMETOOLONG;
            return false;
        }
        const std::string to(link.data(), size_t(length));
        const size_t slash = target.find_last_of('/');
        target = to[0] == '/' || slash == std::string::npos ? to : target.substr(0, slash + 1) + to;
    }
    errno = ELOOP;
    return false;
}

// A connection to the Unix stream socket listening at `path`; -1 with errno.
int connectSocket(const std::string& path) {
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof address.sun_path) {
        errno = ENAMETOOLONG;
        return -1;
    }
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    if (connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        const int failure = errno;
        close(fd);
        errno = failure;
        return -1;
    }
    return fd;
}
#endif

}  // namespace

OutputFile::~OutputFile() { discard(); }

void OutputFile::systemError(std::string& error, int number) const {
    error = toStandardOutput ? std::string("cannot write to standard output: ")
                             : "cannot write '" + finalPath + "': ";
    error += std::strerror(number);
}

bool OutputFile::open(const std::string& path, std::string& error, std::FILE* standardOutput) {
    finalPath = path;
    if (path == "-") {
        toStandardOutput = true;
        if (!standardOutput) {
            error = "cannot write to standard output: it is closed";
            return false;
        }
        stream = standardOutput;
        inPlace = true;
        return true;
    }
    std::string refusal;
    if (!followLinks(path, targetPath, refusal)) {
        if (refusal.empty()) systemError(error, errno);
        else error = "cannot write '" + path + "': " + refusal;
        return false;
    }
    struct stat info;
    const bool exists = stat(targetPath.c_str(), &info) == 0;
    if (!exists && errno != ENOENT) {
        systemError(error, errno);
        return false;
    }
    if (exists && S_ISDIR(info.st_mode)) {
        error = "cannot write '" + path + "': it is a folder";
        return false;
    }

    int fd;
    if (exists && !S_ISREG(info.st_mode)) {
        fd = S_ISSOCK(info.st_mode) ? connectSocket(targetPath)
                                    : ::open(targetPath.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC | O_BINARY);
        if (fd < 0) {
            systemError(error, errno);
            return false;
        }
        inPlace = true;
    } else {
        std::string pattern = targetPath + ".partial-XXXXXX";
        fd = createTemporary(pattern, temporarySlot);
        if (fd < 0) {
            systemError(error, errno);
            return false;
        }
        temporaryPath = pattern;
#ifndef _WIN32
        // mkstemp creates the file for its owner alone: a replaced file keeps
        // its permissions, a new one gets those of any new file.
        mode_t mode = exists ? info.st_mode & 07777 : 0;
        if (!exists) {
            mode = umask(0);
            umask(mode);
            mode = 0666 & ~mode;
        }
        if (fchmod(fd, mode) != 0) {
            systemError(error, errno);
            close(fd);
            discard();
            return false;
        }
#endif
    }
    stream = fdopen(fd, "wb");
    if (!stream) {
        systemError(error, errno);
        close(fd);
        discard();
        return false;
    }
    return true;
}

bool OutputFile::write(const void* data, size_t size, std::string& error) {
    if (!stream) {
        error = "'" + finalPath + "' is not open";
        return false;
    }
    if (size != 0 && std::fwrite(data, 1, size, stream) != size) {
        systemError(error, errno);
        return false;
    }
    return true;
}

bool OutputFile::commit(std::string& error) {
    if (!stream) {
        error = "'" + finalPath + "' is not open";
        return false;
    }
    // The first failure is the one worth reporting. No fsync: the rename
    // already shows every reader a whole file or none, and syncing each of
    // thousands of frame pictures would cost tens of milliseconds apiece.
    int failure = std::fflush(stream) == 0 ? 0 : errno;
    if (toStandardOutput) {
        stream = nullptr;
        if (failure) systemError(error, failure);
        return failure == 0;
    }
    if (std::fclose(stream) != 0 && !failure) failure = errno;
    stream = nullptr;
    if (!failure && !temporaryPath.empty() && !replaceFile(temporaryPath, targetPath))
        failure = errno;
    if (failure) {
        systemError(error, failure);
        discard();
        return false;
    }
    forgetTemporary(temporarySlot);
    temporarySlot = -1;
    temporaryPath.clear();
    return true;
}

void OutputFile::discard() {
    if (stream && !toStandardOutput) std::fclose(stream);
    stream = nullptr;
    if (!temporaryPath.empty()) {
        std::remove(temporaryPath.c_str());
        temporaryPath.clear();
    }
    forgetTemporary(temporarySlot);
    temporarySlot = -1;
}
