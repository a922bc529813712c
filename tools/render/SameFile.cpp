#include "tools/render/SameFile.h"

#include <sys/stat.h>

#include <cerrno>

namespace {

FileIdentity fromStat(const struct stat& info, const std::string& name) {
    FileIdentity identity;
    identity.known = true;
    identity.device = info.st_dev;
    identity.inode = info.st_ino;
    identity.name = name;
    return identity;
}

}  // namespace

FileIdentity identifyPath(const std::string& path) {
    struct stat info;
    if (stat(path.c_str(), &info) == 0) return fromStat(info, "");
    if (errno != ENOENT) return {};
    // Not there yet (or a link that leads nowhere): its folder and name. A
    // trailing slash names no file an output could be.
    const size_t slash = path.find_last_of('/');
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    if (name.empty() || name == "." || name == ".." || stat(folder.c_str(), &info) != 0) return {};
    return fromStat(info, name);
}

FileIdentity identifyRegularDescriptor(int fd) {
    struct stat info;
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) return {};
    return fromStat(info, "");
}
