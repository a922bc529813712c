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
// or a pipe for a plain file. The name "-" writes to standard output.
//
// A symbolic link as the last name is followed by this code: its target is
// written (whole, by the rename), the link stays. Opening the link for
// writing instead (O_TRUNC through it, the kernel following it) would cut the
// target short at once and leave it half-written by a failed run. Following
// a link here skips the check the kernel makes on the way (protected
// symlinks), so the same rule is applied here, whatever the system's own
// setting: a link in a sticky folder that anyone may write to (/tmp) is
// followed only when it belongs to the user running the tool or to the
// folder's owner; another user's link there could lead the rename to replace
// any file the user may write to. A link that leads nowhere is refused too,
// rather than creating a file wherever it points. Both fail with a message.
// Links among the folders of the path are the kernel's to follow, under its
// own rules.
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
