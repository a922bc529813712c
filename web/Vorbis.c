// stb_vorbis's implementation, compiled once for the browser build.
#include <stb/stb_vorbis.h>
