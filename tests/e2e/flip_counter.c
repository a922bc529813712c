/* Counts the demo's frames from outside the program: preloaded over SDL's
 * flip, it appends one newline per flip to the file named by
 * MURKWEN_FLIP_LOG, so a test can count frames with `wc -l` whatever the
 * program's own code looks like. Without the variable it only passes through. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

typedef struct SDL_Surface SDL_Surface;

int SDL_Flip(SDL_Surface* screen) {
    static int (*realFlip)(SDL_Surface*);
    static int log = -2;
    if (!realFlip) realFlip = (int (*)(SDL_Surface*))dlsym(RTLD_NEXT, "SDL_Flip");
    if (log == -2) {
        const char* path = getenv("MURKWEN_FLIP_LOG");
        log = path ? open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644) : -1;
    }
    const int result = realFlip ? realFlip(screen) : -1;
    if (log >= 0 && write(log, "\n", 1) != 1) log = -1;
    return result;
}
