#pragma once
// Two outputs that name one file: the later one to finish would replace the
// earlier one's whole file (a WAV over the video), however differently the
// two paths are written ("same" and "./same", a link, a hard link).
#include <sys/types.h>

#include <string>

// The file a path names, as far as it can be told before anything is
// written: an existing file by its device and inode (links followed); a path
// that names nothing yet by its folder's device and inode and its last name.
struct FileIdentity {
    bool known = false;  // false: not even the folder can be reached (opening the output will say why)
    dev_t device = 0;    // of the file, or of its folder when it does not exist yet
    ino_t inode = 0;
    std::string name;    // the last name of a file that does not exist yet; empty for one that does

    bool sameAs(const FileIdentity& other) const {
        return known && other.known && device == other.device && inode == other.inode && name == other.name;
    }
};

FileIdentity identifyPath(const std::string& path);

// The open descriptor's file, when it is a regular file (standard output
// sent to a file by the shell); unknown for anything else.
FileIdentity identifyRegularDescriptor(int fd);
