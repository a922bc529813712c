// The Windows form of reopenClosedStandardStreams. A program started without
// standard streams (a GUI program from Explorer, or one whose streams were
// closed) has no handle behind descriptors 0 to 2, or no descriptor at all;
// each such one is opened on NUL, as /dev/null elsewhere.
#include "process/StandardStreams.h"

#include <fcntl.h>
#include <io.h>

#include <cstdio>

namespace {

bool isClosed(int fd) { return _get_osfhandle(fd) < 0; }

}  // namespace

ClosedStreams reopenClosedStandardStreams() {
    bool closed[3];
    for (int fd = 0; fd < 3; ++fd) closed[fd] = isClosed(fd);
    std::FILE* const streams[3] = {stdin, stdout, stderr};
    for (int fd = 0; fd < 3; ++fd)
        if (closed[fd]) std::freopen("NUL", fd == 0 ? "r" : "w", streams[fd]);
    return ClosedStreams{closed[0], closed[1], closed[2]};
}
