/*
 * Turns the command line into a Request in two steps: the option loop records what was asked for,
 * then a check by mode decides whether the options and the number of paths fit together. A
 * repeated option or an unknown part ends the loop at once, so some fields may already have
 * changed when false comes back.
 */
#include "Arguments.h"

#include <getopt.h>

#include <cstring>

namespace mediagen {

bool parseArguments(int argc, char** argv, Request& request) {
    enum { only = 1, contactSheet, analyseMusic };
    static const option options[] = {
        {"only", required_argument, nullptr, only},
        {"contact-sheet", no_argument, nullptr, contactSheet},
        {"analyse-music", required_argument, nullptr, analyseMusic},
        {nullptr, 0, nullptr, 0},
    };
    opterr = 0;  // the usage says what is wrong
    optind = 0;  // from the first argument, whatever ran before
    bool onlyGiven = false, modeGiven = false;
    for (int option; (option = getopt_long(argc, argv, "", options, nullptr)) != -1;) {
        switch (option) {
            case only:
                if (onlyGiven) return false;
                onlyGiven = true;
                // One --only replaces the default of pictures and music: with icons, both go false
                // and icons goes true. An unknown name leaves all five false.
                request.pictures = std::strcmp(optarg, "pictures") == 0;
                request.music = std::strcmp(optarg, "music") == 0;
                request.icons = std::strcmp(optarg, "icons") == 0;
                request.card = std::strcmp(optarg, "card") == 0;
                request.warning = std::strcmp(optarg, "warning") == 0;
                if (!request.pictures && !request.music && !request.icons && !request.card && !request.warning)
                    return false;
                break;
            case contactSheet:
            case analyseMusic:
                if (modeGiven) return false;
                modeGiven = true;
                request.mode = option == contactSheet ? Request::Mode::contactSheet : Request::Mode::analyseMusic;
                if (option == analyseMusic) request.track = optarg;
                break;
            default:
                return false;
        }
    }
    // getopt_long has moved the options in front by now, so the paths alone remain from optind on.
    request.operands.assign(argv + optind, argv + argc);
    switch (request.mode) {
        case Request::Mode::contactSheet:
            return !onlyGiven && request.operands.size() == 2;
        case Request::Mode::analyseMusic:
            return !onlyGiven && request.operands.empty();
        case Request::Mode::media:
            // A leading dash is refused even after a bare --, which getopt itself would accept.
            return request.operands.size() == 1 && request.operands[0][0] != '-';
    }
    return false;
}

}  // namespace mediagen
