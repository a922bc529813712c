#pragma once
// One run of murkwen-render: opens every output first (so a bad path fails
// before any drawing), plays the show from demo time 0 up to the last frame
// needed, writes the frames of the range as they pass, then renames every
// finished file into place. On any error, or on Ctrl+C, no output appears
// under its final name (frame pictures already finished stay, and what went
// to a pipe or device has gone). The caller installs the quit signals
// (process/QuitSignal.h) that end a run early.
#include "tools/render/RenderOptions.h"

#include <cstdio>

// Returns the process's exit status: 0 when every output was written, 1 when
// one could not be (the reason is printed on standard error), 2 when two
// outputs are one file or the media folder lacks what the run needs (before
// anything is written; see MediaCheck.h, SameFile.h), 128 + the
// signal's number when interrupted (130 for Ctrl+C), flashFailure when the
// flash report finds a second over three flashes or a pattern risk (every
// output is still written). `videoOut` is standard output: it receives the
// y4m stream when its path is "-", or the flash report; null when standard
// output is closed.
constexpr int flashFailure = 3;
int runRenderJob(const RenderOptions& options, std::FILE* videoOut);
