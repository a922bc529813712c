#pragma once
// One run of murkwen-render: opens every output first (so a bad path fails
// before any drawing), plays the show from demo time 0 up to the last frame
// needed, writes the frames of the range as they pass, then renames every
// finished file into place. On any error, or on Ctrl+C, no output appears
// under its final name.
#include "tools/render/RenderOptions.h"

#include <cstdio>

// Returns the process's exit status: 0 when every output was written, 1 when
// one could not be (the reason is printed on standard error), 130 when
// interrupted. `videoOut` receives the y4m stream when its path is "-".
int runRenderJob(const RenderOptions& options, std::FILE* videoOut);
