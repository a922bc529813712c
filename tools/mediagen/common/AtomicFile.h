#pragma once
// Writing a finished file in one step, through the tools' OutputFile: the
// bytes go to a temporary name in the same folder, which is renamed over the
// final name only once everything has been written and flushed (a device or
// a named pipe standing at the path is written in place instead). A failure
// never leaves a half-written file under the final name.
#include <string>
#include <vector>

namespace mediagen {

// Writes `bytes` to `path`. Throws std::runtime_error with the path and the
// system's reason on any failure (the temporary file is removed then).
void writeFileAtomically(const std::string& path, const std::vector<unsigned char>& bytes);

// Creates `folder` (and its parents) if missing. Throws when that fails or
// when the path exists but is not a folder.
void ensureFolder(const std::string& folder);

}  // namespace mediagen
