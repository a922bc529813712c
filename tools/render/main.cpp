// murkwen-render: captures the demo to video frames, PNG pictures and sound,
// deterministically. See RenderOptions.cpp for the arguments.
#include "tools/render/RenderJob.h"
#include "tools/render/RenderOptions.h"

#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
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

    // Standard output belongs to the video stream alone: whatever else prints
    // there (the catalogue's progress line) goes to standard error instead,
    // or nowhere with --quiet.
    std::fflush(stdout);
    const int videoFd = dup(STDOUT_FILENO);
    const int elsewhere = options.quiet ? open("/dev/null", O_WRONLY) : STDERR_FILENO;
    dup2(elsewhere >= 0 ? elsewhere : STDERR_FILENO, STDOUT_FILENO);
    std::FILE* videoOut = fdopen(videoFd, "wb");
    // A reader that goes away makes writing fail with an error, not kill us.
    std::signal(SIGPIPE, SIG_IGN);

    // Nothing is shown: SDL only decodes pictures here.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    if (SDL_Init(SDL_INIT_VIDEO) < 0) {
        std::fprintf(stderr, "murkwen-render: cannot start SDL: %s\n", SDL_GetError());
        return 1;
    }
    const int status = runRenderJob(options, videoOut);
    std::fclose(videoOut);
    SDL_Quit();
    return status;
}
