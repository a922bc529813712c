/* Watches a looping demo from outside the program, preloaded over SDL and
 * SDL_mixer: SDL_GetTicks runs MURKWEN_CLOCK_RATE times as fast as real
 * time (counted from its first call), so a test sees a thousand plays of the
 * show in a minute; and every flip, reading of the time of day (the demo
 * reads it for nothing but the seed of each play) and start of the music
 * appends a line ("flip", "seed" or "music", then the fast clock's reading)
 * to the file named by MURKWEN_LOOP_LOG. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

typedef struct SDL_Surface SDL_Surface;
typedef struct Mix_Music Mix_Music;

static double rate = -1;   /* fast clock milliseconds per real millisecond */
static long long firstNs;  /* real time of the first reading */

static long long nowNs(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1000000000LL + t.tv_nsec;
}

unsigned SDL_GetTicks(void) {
    static unsigned (*realTicks)(void);
    if (!realTicks) realTicks = (unsigned (*)(void))dlsym(RTLD_NEXT, "SDL_GetTicks");
    if (rate < 0) {
        const char* asked = getenv("MURKWEN_CLOCK_RATE");
        rate = asked ? atof(asked) : 1;
        firstNs = nowNs();
    }
    const unsigned start = realTicks ? realTicks() : 0;
    return start + (unsigned)((double)(nowNs() - firstNs) / 1e6 * rate);
}

static void note(const char* what) {
    static int log = -2;
    if (log == -2) {
        const char* path = getenv("MURKWEN_LOOP_LOG");
        log = path ? open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644) : -1;
    }
    if (log < 0) return;
    char line[64];
    const int n = snprintf(line, sizeof line, "%s %u\n", what, SDL_GetTicks());
    if (write(log, line, (size_t)n) != n) {
    }
}

int SDL_Flip(SDL_Surface* screen) {
    static int (*realFlip)(SDL_Surface*);
    if (!realFlip) realFlip = (int (*)(SDL_Surface*))dlsym(RTLD_NEXT, "SDL_Flip");
    const int result = realFlip(screen);
    note("flip");
    return result;
}

time_t time(time_t* when) {
    static time_t (*realTime)(time_t*);
    if (!realTime) realTime = (time_t (*)(time_t*))dlsym(RTLD_NEXT, "time");
    note("seed");
    return realTime(when);
}

int Mix_PlayMusic(Mix_Music* music, int loops) {
    static int (*realPlay)(Mix_Music*, int);
    if (!realPlay) realPlay = (int (*)(Mix_Music*, int))dlsym(RTLD_NEXT, "Mix_PlayMusic");
    note("music");
    return realPlay(music, loops);
}
