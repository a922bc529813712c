// murkwen-render: captures the demo to video frames, PNG pictures and sound,
// deterministically. See RenderOptions.cpp for the arguments.
#include "process/StandardStreams.h"
#include "process/QuitSignal.h"
#include "tools/output/TemporaryFiles.h"
#include "tools/render/RenderJob.h"
#include "tools/render/RenderOptions.h"

#include <SDL.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    const ClosedStreams closed = reopenClosedStandardStreams();
    RenderOptions options;
    const std::string error = parseRenderOptions(argc, argv, options);
    if (!error.empty()) {
        std::fprintf(stderr, "murkwen-render: %s\n%s", error.c_str(), renderUsage());
        return 2;
    }
    if (options.help) {
        std::fputs(renderUsage(), stdout);
        return 0;
    }

    // Ctrl+C, kill and a closed terminal end the run between frames, or cut
    // short a write that waits for a pipe's reader. SIGQUIT still dumps core,
    // after removing the temporary files. A reader that goes away, or a
    // file-size limit, makes a write fail with a message instead of killing.
    installQuitSignalHandler(true);
    removeTemporariesOn({SIGQUIT});
    std::signal(SIGPIPE, SIG_IGN);
    std::signal(SIGXFSZ, SIG_IGN);

    // Standard output belongs to the video stream (or the flash report)
    // alone: the show prints nothing. A closed one was reopened on
    // /dev/null, which counts as none.
    std::FILE* videoOut = closed.output ? nullptr : stdout;

    // Nothing is shown: SDL only decodes pictures here.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    if (SDL_Init(SDL_INIT_VIDEO) < 0) {
        std::fprintf(stderr, "murkwen-render: cannot start SDL: %s\n", SDL_GetError());
        return 1;
    }
    const int status = runRenderJob(options, videoOut);
    SDL_Quit();
    return status;
}
