#include "process/StandardStreams.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

ClosedStreams reopenClosedStandardStreams() {
    bool closed[3];
    for (int fd = 0; fd < 3; ++fd) closed[fd] = fcntl(fd, F_GETFD) == -1 && errno == EBADF;
    // open() takes the lowest free number, so the closed ones fill up in order.
    for (int fd = 0; fd < 3; ++fd)
        if (closed[fd] && open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY) != fd) break;
    return ClosedStreams{closed[0], closed[1], closed[2]};
}
