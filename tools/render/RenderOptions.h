#pragma once
// The command line of murkwen-render: what to capture and where to write it.
#include "show/Script.h"

#include <string>

// The media folder when --media is not given: the one the build fills, or
// in the Debian package the installed one (a path fixed when the tool is
// built, so the working folder does not matter).
extern const char* const defaultRenderMediaFolder;

struct RenderOptions {
    int fps = 60;              // frames per second of demo time
    int fromMs = 0;            // first demo time written, milliseconds (included)
    int toMs = script::showEnd;  // demo time where writing stops, milliseconds (excluded): the music and its tail
    unsigned seed = 20061031;  // stands in for the demo's time-of-day seed; places the eyes
    int every = 1;             // with --frames: write every k-th frame of the range
    int scale = 1;             // with --y4m: each pixel becomes a scale x scale block (1, 2 or 4)
    bool chroma444 = false;    // with --y4m: one U and V per pixel instead of per 2 x 2 pixels
    bool warningCard = false;  // the y4m, the WAV and the chapters begin with the flashing warning
    std::string mediaFolder = defaultRenderMediaFolder;  // pictures, glyph sheet and music
    std::string y4mPath;           // YUV4MPEG2 stream; "-" is standard output; empty: none
    std::string framesFolder;      // PNG frames go here; empty: none
    std::string wavPath;           // the music of the range as 16-bit PCM; empty: none
    std::string contactSheetPath;  // one frame per scene on a grid; empty: none
    std::string chaptersPath;      // title and scenes as an ffmpeg metadata file; empty: none
    bool flashReport = false;      // measure the flashing of the range, print a table on standard output
    bool gentle = false;           // the show's gentle mode (held random choices, softened beams)
    bool quiet = false;            // no progress bar
    bool help = false;             // print the usage text and do nothing else
};

// Fills `options` from the arguments (argv[0] is skipped; the array is not
// changed). Returns an empty string on success, else one line saying what is
// wrong; `options` is then left half-filled and must not be used.
std::string parseRenderOptions(int argc, const char* const* argv, RenderOptions& options);

// The usage text printed by --help and after an argument error.
const char* renderUsage();
