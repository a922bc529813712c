// The Windows form of reopenClosedStandardStreams. A program started without
// standard streams (a GUI program from Explorer, or one whose streams were
// closed) has no file behind stdin, stdout or stderr; each such one is
// opened on NUL, as /dev/null elsewhere. The streams are looked at, not
// descriptors 0 to 2: SDL's WinMain reopens a GUI program's stdout and
// stderr on files beside it, which then get whatever descriptors are free.
#include "process/StandardStreams.h"

#include <io.h>

#include <cstdio>

namespace {

bool isClosed(std::FILE* stream) {
    const int fd = _fileno(stream);
    return fd < 0 || _get_osfhandle(fd) < 0;
}

}  // namespace

ClosedStreams reopenClosedStandardStreams() {
    std::FILE* const streams[3] = {stdin, stdout, stderr};
    bool closed[3];
    for (int i = 0; i < 3; ++i) closed[i] = isClosed(streams[i]);
    for (int i = 0; i < 3; ++i)
        if (closed[i]) std::freopen("NUL", i == 0 ? "r" : "w", streams[i]);
    return ClosedStreams{closed[0], closed[1], closed[2]};
}
