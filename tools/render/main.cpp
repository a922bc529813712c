// murkwen-render: captures the demo to video frames, PNG pictures and sound,
// deterministically. See RenderOptions.cpp for the arguments.
#include "process/StandardStreams.h"
#include "process/QuitSignal.h"
#include "tools/output/TemporaryFiles.h"
#include "tools/render/RenderJob.h"
#include "tools/render/RenderOptions.h"

#include <SDL.h>
#ifdef _WIN32
// A console program with its own main: SDL's WinMain (which would also send
// standard output to a file) is not wanted here.
#undef main
#include <fcntl.h>
#include <io.h>
#include <stdlib.h>
#endif

#include <csignal>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    const ClosedStreams closed = reopenClosedStandardStreams();
#ifdef _WIN32
    // The stream on standard output is bytes: in text mode every LF of a
    // y4m header or a frame would become CR LF.
    _setmode(_fileno(stdout), _O_BINARY);
#endif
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
#ifndef _WIN32
    removeTemporariesOn({SIGQUIT});
    std::signal(SIGPIPE, SIG_IGN);
    std::signal(SIGXFSZ, SIG_IGN);
#endif

    // Standard output belongs to the video stream (or the flash report)
    // alone: the show prints nothing. A closed one was reopened on
    // /dev/null, which counts as none.
    std::FILE* videoOut = closed.output ? nullptr : stdout;

    // Nothing is shown: SDL only decodes pictures here.
#ifdef _WIN32
    _putenv_s("SDL_VIDEODRIVER", "dummy");
    _putenv_s("SDL_AUDIODRIVER", "dummy");
#else
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
#endif
    if (SDL_Init(SDL_INIT_VIDEO) < 0) {
        std::fprintf(stderr, "murkwen-render: cannot start SDL: %s\n", SDL_GetError());
        return 1;
    }
    const int status = runRenderJob(options, videoOut);
    SDL_Quit();
    return status;
}
