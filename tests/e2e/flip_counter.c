/* Counts the demo's frames from outside the program: preloaded over SDL's
 * flip, it appends one line per flip to the file named by MURKWEN_FLIP_LOG,
 * so a test can count frames with `wc -l` whatever the program's own code
 * looks like. Without the variable it only passes through.
 *
 * With MURKWEN_FAKE_DISPLAY_HZ=N it also stands in for a display refreshing
 * N times a second (under SDL's dummy video driver, whose flip never waits):
 * each flip sleeps until the next tick of an N Hz clock, as a flip that
 * waits for the display's refresh does, and its line holds that tick's
 * number, so a test sees which refreshes showed a new frame.
 *
 * With MURKWEN_SKIP_TO_MS=T, SDL_GetTicks reads T ms later from the first
 * flip on: the demo's clock, started before it, jumps to demo time T, so a
 * measurement of a late scene need not wait for it. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>
#include <unistd.h>

typedef struct SDL_Surface SDL_Surface;

static long long nowNs(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1000000000LL + t.tv_nsec;
}

/* Sleeps until the first tick of the `hz` clock after now; its number. */
static long long waitForTick(double hz) {
    const double periodNs = 1e9 / hz;
    const long long tick = (long long)(nowNs() / periodNs) + 1;
    const long long at = (long long)(tick * periodNs);
    struct timespec until = {(time_t)(at / 1000000000LL), (long)(at % 1000000000LL)};
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, NULL) == EINTR) {
    }
    return tick;
}

static unsigned skipMs;  /* added to SDL_GetTicks once `skipping` */
static int skipping;

unsigned SDL_GetTicks(void) {
    static unsigned (*realTicks)(void);
    if (!realTicks) realTicks = (unsigned (*)(void))dlsym(RTLD_NEXT, "SDL_GetTicks");
    return (realTicks ? realTicks() : 0) + (skipping ? skipMs : 0);
}

int SDL_Flip(SDL_Surface* screen) {
    static int (*realFlip)(SDL_Surface*);
    static int log = -2;
    static double hz = 0;
    if (!realFlip) realFlip = (int (*)(SDL_Surface*))dlsym(RTLD_NEXT, "SDL_Flip");
    if (log == -2) {
        const char* path = getenv("MURKWEN_FLIP_LOG");
        log = path ? open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644) : -1;
        const char* rate = getenv("MURKWEN_FAKE_DISPLAY_HZ");
        hz = rate ? atof(rate) : 0;
        const char* skip = getenv("MURKWEN_SKIP_TO_MS");
        skipMs = skip ? (unsigned)strtoul(skip, NULL, 10) : 0;
    }
    skipping = 1;
    const int result = realFlip ? realFlip(screen) : -1;
    char line[32] = "\n";
    int length = 1;
    if (hz > 0) length = snprintf(line, sizeof line, "%lld\n", waitForTick(hz));
    if (log >= 0 && write(log, line, (size_t)length) != length) log = -1;
    return result;
}
