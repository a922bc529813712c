/*
 * Turns the command line into a RenderOptions, or into one line of text that tells the user what
 * is wrong. The work goes in two passes: a getopt_long loop stores each option as it is met,
 * checking its value alone, and the checks after the loop then judge options against each other,
 * which needs all of them read. The first error ends the call. The table of long options serves
 * both getopt_long and the error texts, so a new option needs its code, its table row, its case
 * and its usage line. getopt's globals carry state between the steps, so two calls must not
 * overlap.
 */
#include "tools/render/RenderOptions.h"

#include "media/MediaManifest.h"
#include "tools/render/FlashReport.h"

#include <getopt.h>

#include <cerrno>
#include <cstdlib>
#include <limits>
#include <vector>

// CMake names it (tools/render/CMakeLists.txt); a build without it looks
// below the working folder, as the demo does.
#ifdef MURKWEN_RENDER_MEDIA_DIR
const char* const defaultRenderMediaFolder = MURKWEN_RENDER_MEDIA_DIR;
#else
const char* const defaultRenderMediaFolder = media::folder;
#endif

namespace {

// Whole decimal number in [low, high]; false on anything else ("", "12x", "-",
// signs on unsigned values, overflow).
bool parseWhole(const std::string& text, long long low, long long high, long long& value) {
    // No long long has more than 19 digits, so longer text is refused unread; padding with zeros
    // counts towards the 19.
    if (text.empty() || text.size() > 19) return false;
    for (size_t i = 0; i < text.size(); ++i) {
        // A minus sign passes only in front and with something after it. "-5" is therefore read as
        // -5 and refused by the range when `low` is 0, while "-" alone fails as a non-digit.
        const bool sign = i == 0 && text[i] == '-' && text.size() > 1;
        if (!sign && (text[i] < '0' || text[i] > '9')) return false;
    }
    // strtoll sets errno on overflow but never clears it, so an older error would otherwise refuse
    // a good number.
    errno = 0;
    // The loop has already ruled out leading blanks, a plus sign and trailing text, all of which
    // strtoll would accept. `value` is written even when the range check below then fails, so
    // callers use it only after true.
    value = std::strtoll(text.c_str(), nullptr, 10);
    return errno == 0 && value >= low && value <= high;
}

// getopt_long's codes for the long options without a short form.
enum Code {
    // Counting from 256 keeps these codes apart from every character getopt_long can return: 'h',
    // ':' and '?'.
    fpsCode = 256, fromCode, toCode, seedCode, everyCode, mediaCode, y4mCode, framesCode, wavCode,
    contactSheetCode, chaptersCode, scaleCode, chromaCode, warningCardCode, flashReportCode, gentleCode, quietCode,
};

// With a null flag pointer, getopt_long returns the last column as its result. The all-null row
// ends the table for getopt_long and for the loops in nameOf and unknownOption, so it must stay
// last.
const option longOptions[] = {
    {"fps", required_argument, nullptr, fpsCode},
    {"from", required_argument, nullptr, fromCode},
    {"to", required_argument, nullptr, toCode},
    {"seed", required_argument, nullptr, seedCode},
    {"every", required_argument, nullptr, everyCode},
    {"media", required_argument, nullptr, mediaCode},
    {"y4m", required_argument, nullptr, y4mCode},
    {"frames", required_argument, nullptr, framesCode},
    {"wav", required_argument, nullptr, wavCode},
    {"contact-sheet", required_argument, nullptr, contactSheetCode},
    {"chapters", required_argument, nullptr, chaptersCode},
    {"scale", required_argument, nullptr, scaleCode},
    {"chroma", required_argument, nullptr, chromaCode},
    {"warning-card", no_argument, nullptr, warningCardCode},
    {"flash-report", no_argument, nullptr, flashReportCode},
    {"gentle", no_argument, nullptr, gentleCode},
    {"quiet", no_argument, nullptr, quietCode},
    {"help", no_argument, nullptr, 'h'},
    {nullptr, 0, nullptr, 0},
};

// The option as the user wrote it, without an "=value": "--speed" of "--speed=2".
std::string writtenName(const char* argument) {
    const std::string text = argument;
    // Without an '=', find gives npos and substr keeps the whole text.
    return text.substr(0, text.find('='));
}

// One option's value into `options`; an error line, or "" when it fits.
std::string takeValue(int code, const std::string& name, const std::string& value, RenderOptions& options) {
    long long number = 0;
    // Times and --every are stored as int, so this bound is what makes the int casts below
    // lossless.
    const long long maxTime = std::numeric_limits<int>::max();
    switch (code) {
    case fpsCode:
        if (!parseWhole(value, 1, 1000, number)) return "--fps needs a whole number from 1 to 1000, got '" + value + "'";
        options.fps = int(number);
        return "";
    case fromCode:
    case toCode:
        if (!parseWhole(value, 0, maxTime, number))
            return name + " needs a whole number of milliseconds from 0, got '" + value + "'";
        (code == fromCode ? options.fromMs : options.toMs) = int(number);
        return "";
    case seedCode:
        if (!parseWhole(value, 0, std::numeric_limits<unsigned>::max(), number))
            return "--seed needs a whole number from 0 to 4294967295, got '" + value + "'";
        options.seed = unsigned(number);
        return "";
    case everyCode:
        if (!parseWhole(value, 1, maxTime, number)) return "--every needs a whole number from 1, got '" + value + "'";
        options.every = int(number);
        return "";
    case scaleCode:
        if (value != "1" && value != "2" && value != "4") return "--scale needs 1, 2 or 4, got '" + value + "'";
        // The test above leaves a single digit, so its distance from '0' is the number: "4" gives
        // 4.
        options.scale = value[0] - '0';
        return "";
    case chromaCode:
        if (value != "420" && value != "444") return "--chroma needs 420 or 444, got '" + value + "'";
        options.chroma444 = value == "444";
        return "";
    default:
        break;
    }
    // Only the options that take a path get this far; the cases above have all returned. An empty
    // path means "no such output" in RenderOptions, so storing one would drop the request without
    // a word.
    if (value.empty()) return name + " needs a non-empty value";
    switch (code) {
    case mediaCode: options.mediaFolder = value; break;
    case y4mCode: options.y4mPath = value; break;
    case framesCode: options.framesFolder = value; break;
    case wavCode: options.wavPath = value; break;
    case contactSheetCode: options.contactSheetPath = value; break;
    case chaptersCode: options.chaptersPath = value; break;
    }
    return "";
}

// "--fps" for fpsCode: the option's full name, however it was abbreviated.
std::string nameOf(int code) {
    for (const option* o = longOptions; o->name; ++o)
        if (o->val == code) return std::string("--") + o->name;
    // Reached only for a code without a row in the table; 'h' has one and gives "--help".
    return "-" + std::string(1, char(code));
}

// The line for an argument getopt_long refused: an unknown name, an
// abbreviation that fits several options, or a value given to a flag.
std::string unknownOption(const char* argument) {
    // The value is cut off first, so that "--quiet=1" compares equal to "--quiet" and gets the
    // "takes no value" text.
    const std::string name = writtenName(argument);
    if (name.rfind("--", 0) != 0) return "unknown option '" + (optopt > 0 ? "-" + std::string(1, char(optopt)) : name) + "'";
    int fits = 0;
    for (const option* o = longOptions; o->name; ++o) {
        const std::string full = std::string("--") + o->name;
        if (full == name) return name + " takes no value";
        // Counts the options that begin with what was typed. "--fr" fits --from and --frames, so
        // fits is 2 and the answer is "ambiguous"; "--speed" fits none and is unknown.
        fits += full.compare(0, name.size(), name) == 0;
    }
    if (fits > 1) return "ambiguous option '" + name + "': give more of its name";
    return "unknown option '" + name + "'";
}

}  // namespace

const char* renderUsage() {
    // Static because the caller gets a pointer into this string: it is built on the first call and
    // lives until the program ends. It is put together at run time since it quotes the show's
    // length and the default media folder.
    static const std::string text = std::string() + "usage: murkwen-render [options] (--y4m FILE | --frames DIR | --wav FILE | --contact-sheet FILE | --chapters FILE | --flash-report)...\n"
           "Plays the demo on a fixed-step clock, off-screen, and writes what a viewer sees and hears.\n"
           "  --fps N              frames per second (1-1000, default 60)\n"
           "  --from MS, --to MS   demo time range written, [from, to) (default 0 to " + std::to_string(script::showEnd) + ": the music and its tail)\n"
           "  --seed N             seed that places the eyes (default fixed: same arguments, same bytes)\n"
           "  --media DIR          media folder (default: " + defaultRenderMediaFolder + ")\n"
           "  --y4m FILE           frames as a YUV4MPEG2 stream, 4:2:0; FILE '-' is standard output\n"
           "  --scale N            with --y4m: each pixel as an N x N block, N 1, 2 or 4 (default 1)\n"
           "  --chroma 420|444     with --y4m: colour per 2 x 2 pixels (420, default) or per pixel (444)\n"
           "  --frames DIR         frames as PNG files DIR/frame-NNNNNN.png (N = frame number)\n"
           "  --every K            with --frames: only every K-th frame of the range (default 1)\n"
           "  --wav FILE           the music of the range, aligned to the frames\n"
           "  --contact-sheet FILE one frame from the middle of each scene on a PNG grid\n"
           "  --chapters FILE      the title and a chapter per scene of the range, as an ffmpeg metadata file\n"
           "  --warning-card       the y4m, the WAV and the chapters begin with a 4 s flashing warning, silent\n"
           "  --flash-report       measure the range's flashing and regular patterns, print a table per scene;\n"
           "                       exit status 3 when a second has more than three flashes or a pattern is a risk\n"
           "  --gentle             the gentle mode: random pictures held, motion slowed, no fast flashing\n"
           "  --quiet              no progress bar\n"
           "  --help               this text\n";
    return text.c_str();
}

std::string parseRenderOptions(int argc, const char* const* argv, RenderOptions& options) {
    // getopt_long wants writable pointers and may reorder them: it gets a copy.
    std::vector<char*> arguments;
    for (int i = 0; i < argc; ++i) arguments.push_back(const_cast<char*>(argv[i]));
    // An argv array ends with a null pointer by convention; argc does not count it.
    arguments.push_back(nullptr);
    // An option given with its default value looks the same in `options` as one never given. These
    // flags tell them apart, so "--every 1" without --frames is still refused.
    bool everyGiven = false, scaleGiven = false, chromaGiven = false;
    // "+": stop at the first argument that is no option (reported below);
    // ":": a missing value is reported as ':' rather than printed by getopt.
    optind = 0;  // start afresh (glibc), whatever an earlier call left
    opterr = 0;
    for (;;) {
        // Any unambiguous start of a long name is accepted too: "--med" returns mediaCode.
        const int code = getopt_long(argc, arguments.data(), "+:h", longOptions, nullptr);
        if (code == -1) break;
        if (code == ':') return nameOf(optopt) + " needs a value";
        if (code == '?') return unknownOption(arguments[optind - 1]);
        switch (code) {
        // Only noted here, so a bad option after --help is still reported as an error.
        case 'h': options.help = true; break;
        case quietCode: options.quiet = true; break;
        case gentleCode: options.gentle = true; break;
        case flashReportCode: options.flashReport = true; break;
        case warningCardCode: options.warningCard = true; break;
        default: {
            // nameOf supplies the full name, so a bad value after "--ev" is reported under
            // "--every". An option given twice keeps its last value.
            const std::string error = takeValue(code, nameOf(code), optarg, options);
            if (!error.empty()) return error;
            everyGiven |= code == everyCode;
            scaleGiven |= code == scaleCode;
            chromaGiven |= code == chromaCode;
        }
        }
    }
    // Parsing stops at the first non-option without reordering, so optind indexes the caller's
    // argv just as it does the copy.
    if (optind < argc) return "unexpected argument '" + std::string(argv[optind]) + "'";
    // Must come before the checks below: --help alone names no output and would otherwise end as
    // "nothing to write".
    if (options.help) return "";
    // The end is excluded, so equal times would make an empty range. A --from at or past
    // script::showEnd fails here too unless --to is given, because toMs then keeps its default.
    if (options.fromMs >= options.toMs) return "--from must lie before --to";
#ifdef MURKWEN_RENDER_WITHOUT_CAIRO
    // The Windows build: its cross-built libraries have no cairo to draw with.
    if (!options.framesFolder.empty() || !options.contactSheetPath.empty() || options.warningCard)
        return "--frames, --contact-sheet and --warning-card are not in this build of murkwen-render "
               "(it has no cairo to draw them)";
#endif
    if (everyGiven && options.framesFolder.empty()) return "--every applies to --frames only";
    if (scaleGiven && options.y4mPath.empty()) return "--scale applies to --y4m only";
    if (chromaGiven && options.y4mPath.empty()) return "--chroma applies to --y4m only";
    if (options.warningCard && options.y4mPath.empty() && options.wavPath.empty() && options.chaptersPath.empty())
        return "--warning-card applies to --y4m, --wav and --chapters only";
    if (options.y4mPath.empty() && options.framesFolder.empty() && options.wavPath.empty() &&
        options.contactSheetPath.empty() && options.chaptersPath.empty() && !options.flashReport)
        return "nothing to write: give --y4m, --frames, --wav, --contact-sheet, --chapters or --flash-report";
    if (options.flashReport && options.fps < FlashReport::lowestFps)
        return "--flash-report cannot judge flashes at " + std::to_string(options.fps) +
               " frames a second: give --fps " + std::to_string(FlashReport::lowestFps) + " or more";
    // The table and the video stream would be mixed in one output.
    if (options.flashReport && options.y4mPath == "-")
        return "--flash-report prints on standard output: --y4m cannot write there too";
    // The frames folder is left out, as it names a folder and not a file. The comparison is by
    // spelling alone: "out" and "./out" count as different here, and telling such paths apart
    // takes the file identities of SameFile.h.
    const std::string outputs[] = {options.y4mPath, options.wavPath, options.contactSheetPath, options.chaptersPath};
    for (int a = 0; a < 4; ++a)
        for (int b = a + 1; b < 4; ++b)
            if (!outputs[a].empty() && outputs[a] == outputs[b] && outputs[a] != "-")
                return "two outputs share the file '" + outputs[a] + "'";
    // Two outputs both given as "-" are passed over by the loop above, so that they get this more
    // exact message.
    if (options.wavPath == "-" || options.contactSheetPath == "-" || options.chaptersPath == "-")
        return "only --y4m can write to standard output";
    return "";
}
