// rand() and srand() of the browser build draw the GNU C library's
// sequence, so that the same seed gives the native demo's frames. Linked
// before the C library, these replace its own.
#include "web/platform/GlibcRandom.h"

#include <cstdlib>

namespace {
GlibcRandom generator;
}

extern "C" {
int rand() { return generator.next(); }
void srand(unsigned seed) { generator.reseed(seed); }
}
