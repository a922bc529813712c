#pragma once
// A file that appears under its final name only once it is complete: it is
// written under a temporary name in the same folder ("NAME.partial-XXXXXX")
// and renamed into place by commit(). A file never committed is removed when
// the object goes, so an error or Ctrl+C leaves no half-written output behind.
// The name "-" writes to standard output instead (nothing to rename).
#include <cstdio>
#include <string>

class OutputFile {
public:
    OutputFile() = default;
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;
    ~OutputFile();

    // Opens the temporary file (or takes `standardOutput` for "-"). On failure
    // returns false and sets `error` to a line naming the file and the reason.
    bool open(const std::string& path, std::string& error, std::FILE* standardOutput = nullptr);

    // Writes the bytes; false (with `error`) when the system refuses.
    bool write(const void* data, size_t size, std::string& error);

    // Flushes, closes and renames into place. False (with `error`) on failure,
    // in which case the temporary file is removed.
    bool commit(std::string& error);

    // Removes the temporary file now, if any.
    void discard();

    const std::string& path() const { return finalPath; }

private:
    std::FILE* stream = nullptr;  // open while writing
    std::string finalPath;        // name the file gets when complete
    std::string temporaryPath;    // name while writing; empty for standard output
    bool toStandardOutput = false;
};
