#pragma once
// An output that appears whole or not at all, and never replaces what the
// user named with something else.
//
// A new path, or one that holds a regular file, is written under a
// temporary name in the same folder ("NAME.partial-XXXXXX") and renamed into
// place by commit(); a file that is replaced keeps its permissions. A file
// never committed is removed when the object goes, so an error or Ctrl+C
// leaves no half-written output behind, and a fatal signal removes it too
// (TemporaryFiles.h).
//
// A path that already holds something else is written in place: a device
// (/dev/null, a terminal), a named pipe (its reader gets the bytes) or a
// listening Unix stream socket. Renaming over them would swap a device node
// or a pipe for a plain file. A symbolic link is followed: its target is
// written, the link stays. The name "-" writes to standard output.
//
// Every write, the flush and the close are checked: a full disk or device
// fails with a message naming the file and the reason.
#include <cstdio>
#include <string>

class OutputFile {
public:
    OutputFile() = default;
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;
    ~OutputFile();

    // Opens the temporary file or the path itself (or takes `standardOutput`
    // for "-"; null there means standard output is closed). On failure
    // returns false and sets `error` to a line naming the file and the reason.
    bool open(const std::string& path, std::string& error, std::FILE* standardOutput = nullptr);

    // Writes the bytes; false (with `error`) when the system refuses.
    bool write(const void* data, size_t size, std::string& error);

    // Flushes and closes, renaming a temporary file into place. False (with
    // `error`) on failure, in which case the temporary file is removed.
    bool commit(std::string& error);

    // Removes the temporary file now, if any.
    void discard();

    const std::string& path() const { return finalPath; }

    // True once opened on standard output, a device, a pipe or a socket:
    // whatever was written there has been read or shown, whatever follows.
    bool writesInPlace() const { return inPlace; }

private:
    // `error` for the system's latest failure on this output.
    void systemError(std::string& error, int number) const;

    std::FILE* stream = nullptr;  // open while writing
    std::string finalPath;        // name the file gets when complete, as the user gave it
    std::string targetPath;       // the file that name leads to, links followed
    std::string temporaryPath;    // name while writing; empty when written in place
    int temporarySlot = -1;       // where a signal handler finds temporaryPath
    bool toStandardOutput = false;
    bool inPlace = false;
};
