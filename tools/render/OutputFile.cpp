/*
 * Carries an output from open through write to commit, with discard as the shared clean-up for
 * failures and the destructor. A null stream makes write and commit refuse, and an empty temporary
 * name means there is nothing to delete. Standard output takes the same path but is only flushed,
 * never closed or renamed.
 */
#include "tools/render/OutputFile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

OutputFile::~OutputFile() { discard(); }

bool OutputFile::open(const std::string& path, std::string& error, std::FILE* standardOutput) {
    finalPath = path;
    if (path == "-") {
        toStandardOutput = true;
        stream = standardOutput ? standardOutput : stdout;
        return true;
    }
    std::string pattern = path + ".partial-XXXXXX";
    // mkstemp overwrites the X's in place, so `pattern` holds the real name afterwards.
    const int fd = mkstemp(pattern.data());
    if (fd < 0) {
        error = "cannot write '" + path + "': " + std::strerror(errno);
        return false;
    }
    // mkstemp creates the file for its owner alone; give it the permissions
    // an ordinary new file would get.
    const mode_t mask = umask(0);
    // The mask can be read only by setting it, so the old value goes straight back. With a mask of
    // 022 the file gets 0644.
    umask(mask);
    fchmod(fd, 0666 & ~mask);
    // Recorded before fdopen, so that discard can remove the file if that call fails.
    temporaryPath = pattern;
    stream = fdopen(fd, "wb");
    if (!stream) {
        error = "cannot write '" + path + "': " + std::strerror(errno);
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
    // The stream buffers, so a full disk may show only at the flush in commit.
    if (size != 0 && std::fwrite(data, 1, size, stream) != size) {
        error = "cannot write '" + finalPath + "': " + std::strerror(errno);
        return false;
    }
    return true;
}

bool OutputFile::commit(std::string& error) {
    if (!stream) {
        error = "'" + finalPath + "' is not open";
        return false;
    }
    if (toStandardOutput) {
        const bool flushed = std::fflush(stream) == 0;
        stream = nullptr;
        if (!flushed) error = std::string("cannot write to standard output: ") + std::strerror(errno);
        return flushed;
    }
    const bool written = std::fflush(stream) == 0;
    // fclose may change errno, so the reason for a failed flush is kept first.
    const int writeErrno = errno;
    const bool closed = std::fclose(stream) == 0;
    // fclose ends the stream even when it fails; clearing the pointer keeps discard from closing
    // it twice.
    stream = nullptr;
    if (!written || !closed) {
        error = "cannot write '" + finalPath + "': " + std::strerror(written ? errno : writeErrno);
        discard();
        return false;
    }
    if (std::rename(temporaryPath.c_str(), finalPath.c_str()) != 0) {
        error = "cannot write '" + finalPath + "': " + std::strerror(errno);
        discard();
        return false;
    }
    // After the rename the temporary name is gone, so the destructor must find nothing to remove.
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
}
