#pragma once
// The media generator's command line (see main.cpp for its forms), parsed
// with getopt_long: options may come before or after the paths, as
// --only=music or --only music.
#include <string>
#include <vector>

namespace mediagen {

// What one run does, from its arguments.
struct Request {
    enum class Mode { media, contactSheet, analyseMusic } mode = Mode::media;
    bool pictures = true, music = true, icons = false, card = false, warning = false;  // the parts of the media run
    std::vector<std::string> operands;                  // the paths, in order
    std::string track;                                  // --analyse-music's file
};

// False on any misuse: an unknown option, an option given twice, modes
// mixed, a wrong number of paths, or an output folder that looks like an
// option. Prints nothing; the caller shows the usage.
bool parseArguments(int argc, char** argv, Request& request);

}  // namespace mediagen
