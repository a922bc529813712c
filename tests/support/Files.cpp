/*
 * Makes scratch folders and notes each path in one process-wide list, whose destructor deletes
 * them at normal exit; also reads files whole.
 */
#include "support/Files.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace testsupport {

namespace {
struct MadeFolders {
    std::vector<std::string> paths;
    ~MadeFolders() {
        for (const auto& p : paths) {
            // With an error code remove_all reports failure instead of throwing, so one stubborn
            // folder does not keep the rest.
            std::error_code ignored;
            std::filesystem::remove_all(p, ignored);
        }
    }
};
MadeFolders& madeFolders() {
    static MadeFolders folders;
    return folders;
}
}  // namespace

std::string makeTempDir(const std::string& tag) {
    std::string pattern = "/tmp/murkwen-" + tag + "-XXXXXX";
    // mkdtemp overwrites the six X's in place, so pattern then holds the real path.
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed for " + pattern);
    madeFolders().paths.push_back(pattern);
    return pattern;
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace testsupport
