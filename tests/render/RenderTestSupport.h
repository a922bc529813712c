#pragma once
// Helpers for the capture tool's tests: fixture media and a way to run the
// built executable.
#include "support/Files.h"

#include <string>
#include <vector>

namespace rendertest {

using testsupport::readFile;

// What a run of murkwen-render left behind.
struct RunResult {
    int status;          // exit status; -1 when it did not exit normally
    std::string output;  // standard output, bytes
    std::string errors;  // standard error, text
};

// Something the child does just before it becomes murkwen-render (close a
// standard stream, set a limit); only async-signal-safe calls.
using ChildSetUp = void (*)();

// Runs the built murkwen-render with the arguments, in `folder`.
RunResult runRender(const std::vector<std::string>& arguments, const std::string& folder = "/tmp",
                    ChildSetUp inChild = nullptr);

// Starts murkwen-render in `folder` without waiting; its output goes to
// /dev/null. Returns the child's process id.
int startRender(const std::vector<std::string>& arguments, const std::string& folder,
                ChildSetUp inChild = nullptr);

// Waits for a child started by startRender; its exit status, or minus the
// number of the signal that ended it.
int waitRender(int pid);

// A fresh empty folder, /tmp/murkwen-render-TAG-XXXXXX, removed when the
// tests end.
std::string makeFolder(const std::string& tag);

bool fileExists(const std::string& path);

// The names in a folder, sorted, "." and ".." left out.
std::vector<std::string> listFolder(const std::string& folder);

// An Ogg Vorbis track of `seconds` at 44100 Hz, stereo: a 441 Hz tone on the
// left channel and silence on the right, so a swapped or mixed channel shows.
void writeToneOgg(const std::string& path, double seconds);

// A w x h opaque PNG filled with one colour (0xRRGGBB).
void writeSolidPng(const std::string& path, int w, int h, unsigned rgb);

// A 1 x 1 PNG, wholly transparent: a picture that draws nothing.
void writeClearPng(const std::string& path);

}  // namespace rendertest
