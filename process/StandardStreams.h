#pragma once
// A program started with standard input, output or error closed would hand
// those numbers to the next files or sockets it opens: a tool's messages
// would then land in an output file, the demo's progress lines and a picture
// library's warnings in the X server's connection, which then waits forever
// for a reply that never comes. Each closed one is opened on /dev/null
// instead, and the program is told which were closed, so that a tool can
// refuse to write a stream to a standard output that is not there.
struct ClosedStreams {
    bool input = false;   // descriptor 0 was closed
    bool output = false;  // descriptor 1 was closed
    bool errors = false;  // descriptor 2 was closed
};

// Call first thing in main(), before anything opens a file or a socket.
ClosedStreams reopenClosedStandardStreams();
