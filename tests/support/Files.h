#pragma once
// Files for the tests: scratch folders and whole-file reads. Plain C++ and
// the C library, so every test executable can link it.
#include <string>

namespace testsupport {

// A fresh empty folder /tmp/murkwen-TAG-XXXXXX. It is removed with all it
// holds when the test process ends (captures and videos of a few frames are
// megabytes); a test that wants it gone sooner removes it itself.
std::string makeTempDir(const std::string& tag);

// The whole content of a file, bytes; empty when it cannot be read.
std::string readFile(const std::string& path);

}  // namespace testsupport
