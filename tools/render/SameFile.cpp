#include "tools/render/SameFile.h"

#include <sys/stat.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>

#ifdef _WIN32
// Windows gives every file inode 0 (and mingw's ino_t has 16 bits): the
// file's identity there is its full path, letters in one case, as the file
// system compares them. Hard links and 8.3 short names go unseen.
namespace {
std::string fullPathOf(const std::string& path) {
    char full[_MAX_PATH];
    if (!_fullpath(full, path.c_str(), sizeof full)) return "";
    std::string name(full);
    for (char& c : name) c = c == '/' ? '\\' : char(std::tolower(static_cast<unsigned char>(c)));
    return name;
}
}  // namespace

FileIdentity identifyPath(const std::string& path) {
    FileIdentity identity;
    identity.name = fullPathOf(path);
    identity.known = !identity.name.empty();
    return identity;
}

FileIdentity identifyRegularDescriptor(int) {
    return {};  // Windows cannot tell a descriptor's path short of GetFinalPathNameByHandle
}
#else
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
#endif
