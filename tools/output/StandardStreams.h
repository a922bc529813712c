#pragma once
// A tool started with standard input, output or error closed would hand
// those numbers to the next files it opens: its messages would then land in
// an output file. Each closed one is opened on /dev/null instead, and the
// tool is told which were closed, so that it can refuse to write a stream
// to a standard output that is not there.
struct ClosedStreams {
    bool input = false;   // descriptor 0 was closed
    bool output = false;  // descriptor 1 was closed
    bool errors = false;  // descriptor 2 was closed
};

// Call first thing in main(), before anything opens a file.
ClosedStreams reopenClosedStandardStreams();
