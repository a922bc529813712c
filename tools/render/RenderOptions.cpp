#include "tools/render/RenderOptions.h"

#include <cerrno>
#include <cstdlib>
#include <limits>

namespace {

// Whole decimal number in [low, high]; false on anything else ("", "12x", "-",
// signs on unsigned values, overflow).
bool parseWhole(const std::string& text, long long low, long long high, long long& value) {
    if (text.empty() || text.size() > 19) return false;
    for (size_t i = 0; i < text.size(); ++i) {
        const bool sign = i == 0 && text[i] == '-' && text.size() > 1;
        if (!sign && (text[i] < '0' || text[i] > '9')) return false;
    }
    errno = 0;
    value = std::strtoll(text.c_str(), nullptr, 10);
    return errno == 0 && value >= low && value <= high;
}

}  // namespace

const char* renderUsage() {
    return "usage: murkwen-render [options] (--y4m FILE | --frames DIR | --wav FILE | --contact-sheet FILE | --flash-report)...\n"
           "Plays the demo on a fixed-step clock, off-screen, and writes what a viewer sees and hears.\n"
           "  --fps N              frames per second (1-1000, default 60)\n"
           "  --from MS, --to MS   demo time range written, [from, to) (default 0 to 190000)\n"
           "  --seed N             seed that places the eyes (default fixed: same arguments, same bytes)\n"
           "  --media DIR          media folder (default: Media)\n"
           "  --y4m FILE           frames as a YUV4MPEG2 stream, 4:2:0; FILE '-' is standard output\n"
           "  --frames DIR         frames as PNG files DIR/frame-NNNNNN.png (N = frame number)\n"
           "  --every K            with --frames: only every K-th frame of the range (default 1)\n"
           "  --wav FILE           the music of the range, aligned to the frames\n"
           "  --contact-sheet FILE one frame from the middle of each scene on a PNG grid\n"
           "  --flash-report       measure the range's flashing and regular patterns, print a table per scene;\n"
           "                       exit status 3 when a second has more than three flashes or a pattern is a risk\n"
           "  --gentle             the gentle mode: random pictures held, motion slowed, no fast flashing\n"
           "  --quiet              no progress bar\n"
           "  --help               this text\n";
}

std::string parseRenderOptions(int argc, const char* const* argv, RenderOptions& options) {
    bool everyGiven = false;
    for (int i = 1; i < argc; ++i) {
        const std::string name = argv[i];
        if (name == "--help" || name == "-h") {
            options.help = true;
            continue;
        }
        if (name == "--quiet" || name == "--flash-report" || name == "--gentle") {
            (name == "--quiet" ? options.quiet : name == "--gentle" ? options.gentle : options.flashReport) = true;
            continue;
        }
        if (name.rfind("--", 0) != 0) return "unexpected argument '" + name + "'";
        if (i + 1 >= argc) return name + " needs a value";
        const std::string value = argv[++i];
        long long number = 0;
        const long long maxTime = std::numeric_limits<int>::max();
        if (name == "--fps") {
            if (!parseWhole(value, 1, 1000, number))
                return "--fps needs a whole number from 1 to 1000, got '" + value + "'";
            options.fps = int(number);
        } else if (name == "--from" || name == "--to") {
            if (!parseWhole(value, 0, maxTime, number))
                return name + " needs a whole number of milliseconds from 0, got '" + value + "'";
            (name == "--from" ? options.fromMs : options.toMs) = int(number);
        } else if (name == "--seed") {
            if (!parseWhole(value, 0, std::numeric_limits<unsigned>::max(), number))
                return "--seed needs a whole number from 0 to 4294967295, got '" + value + "'";
            options.seed = unsigned(number);
        } else if (name == "--every") {
            if (!parseWhole(value, 1, maxTime, number))
                return "--every needs a whole number from 1, got '" + value + "'";
            options.every = int(number);
            everyGiven = true;
        } else if (name == "--media" || name == "--y4m" || name == "--frames" || name == "--wav" ||
                   name == "--contact-sheet") {
            if (value.empty()) return name + " needs a non-empty value";
            if (name == "--media") options.mediaFolder = value;
            if (name == "--y4m") options.y4mPath = value;
            if (name == "--frames") options.framesFolder = value;
            if (name == "--wav") options.wavPath = value;
            if (name == "--contact-sheet") options.contactSheetPath = value;
        } else {
            return "unknown option '" + name + "'";
        }
    }
    if (options.help) return "";
    if (options.fromMs >= options.toMs) return "--from must lie before --to";
    if (everyGiven && options.framesFolder.empty()) return "--every applies to --frames only";
    if (options.y4mPath.empty() && options.framesFolder.empty() && options.wavPath.empty() &&
        options.contactSheetPath.empty() && !options.flashReport)
        return "nothing to write: give --y4m, --frames, --wav, --contact-sheet or --flash-report";
    if (options.flashReport && options.y4mPath == "-")
        return "--flash-report prints on standard output: --y4m cannot write there too";
    const std::string outputs[] = {options.y4mPath, options.wavPath, options.contactSheetPath};
    for (int a = 0; a < 3; ++a)
        for (int b = a + 1; b < 3; ++b)
            if (!outputs[a].empty() && outputs[a] == outputs[b] && outputs[a] != "-")
                return "two outputs share the file '" + outputs[a] + "'";
    if (options.wavPath == "-" || options.contactSheetPath == "-")
        return "only --y4m can write to standard output";
    return "";
}
