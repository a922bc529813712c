#include "tools/render/RenderJob.h"

#include "media/MediaManifest.h"
#include "process/QuitSignal.h"
#include "show/OffscreenPlayer.h"
#include "show/Script.h"
#include "tools/render/ChapterFile.h"
#include "tools/render/ShowContactSheet.h"
#include "tools/render/FlashReport.h"
#include "tools/render/FrameSchedule.h"
#include "tools/render/MediaCheck.h"
#include "tools/output/OutputFile.h"
#include "tools/render/PngOutput.h"
#include "tools/render/ProgressBar.h"
#include "tools/render/SameFile.h"
#include "tools/render/WarningCard.h"
#include "tools/render/WavExport.h"
#include "tools/render/Y4mWriter.h"

#include <SDL.h>
#include <fcntl.h>
#include <sys/stat.h>
#ifdef _WIN32
#include <io.h>
#else
#include <poll.h>
#endif

#include <algorithm>
#include <initializer_list>
#include <cerrno>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

int fail(const std::string& error, int status = 1) {
    std::fprintf(stderr, "murkwen-render: %s\n", error.c_str());
    return status;
}

// A line saying which two outputs are one file, or "" when each has its own.
// Standard output counts when it is a regular file (the shell's "> FILE")
// and the video stream or the flash report goes there.
std::string sharedOutputs(const RenderOptions& options, std::FILE* standardOutput) {
    struct Named {
        std::string what;  // the option and its path, as the user wrote them
        FileIdentity file;
    };
    std::vector<Named> outputs;
    const auto add = [&](const char* option, const std::string& path) {
        if (!path.empty() && path != "-") outputs.push_back({std::string(option) + " '" + path + "'", identifyPath(path)});
    };
    add("--y4m", options.y4mPath);
    add("--frames", options.framesFolder);
    add("--wav", options.wavPath);
    add("--contact-sheet", options.contactSheetPath);
    add("--chapters", options.chaptersPath);
    if (standardOutput && (options.y4mPath == "-" || options.flashReport))
        outputs.push_back({"standard output", identifyRegularDescriptor(fileno(standardOutput))});
    for (size_t a = 0; a < outputs.size(); ++a)
        for (size_t b = a + 1; b < outputs.size(); ++b)
            if (outputs[a].file.sameAs(outputs[b].file))
                return outputs[a].what + " and " + outputs[b].what + " are one file: give each output its own";
    return "";
}

// Whether the flash report could be printed on standard output at the end:
// a line saying why not, or "". Known before minutes of drawing: closed,
// open for reading only, or a pipe or socket whose reader has gone. (A full
// disk shows only when the table is written.)
std::string reportOutputProblem(std::FILE* standardOutput) {
    if (!standardOutput) return "cannot print the flash report: standard output is closed";
    const int fd = fileno(standardOutput);
#ifdef _WIN32
    // Windows tells neither a descriptor's access mode nor a pipe's reader
    // without writing: only a descriptor with no file behind it is seen.
    if (_get_osfhandle(fd) < 0) return "cannot print the flash report: standard output is closed";
    return "";
#else
    const int flags = fcntl(fd, F_GETFL);
    if (flags < 0 || (flags & O_ACCMODE) == O_RDONLY)
        return "cannot print the flash report: standard output is not open for writing";
    pollfd state = {fd, POLLOUT, 0};
    if (poll(&state, 1, 0) == 1 && (state.revents & (POLLERR | POLLHUP | POLLNVAL)))
        return "cannot print the flash report: standard output has no reader";
    return "";
#endif
}

// A run stopped by SIGINT, SIGTERM or SIGHUP: says what, if anything, was
// written (the frame pictures already finished, the start of a stream to a
// pipe or device) and returns the status a shell gives for the signal.
int interrupted(long long picturesWritten, const std::string& framesFolder,
                std::initializer_list<const OutputFile*> outputs) {
    std::string written;
    if (picturesWritten > 0)
        written = std::to_string(picturesWritten) + (picturesWritten == 1 ? " frame picture" : " frame pictures") +
                  " in '" + framesFolder + "'";
    for (const OutputFile* output : outputs) {
        if (!output->writesInPlace()) continue;
        if (!written.empty()) written += ", ";
        written += output->path() == "-" ? "the start of standard output" : "the start of '" + output->path() + "'";
    }
    if (written.empty()) written = "nothing written";
    else written = "only these were written: " + written;
    std::fprintf(stderr, "murkwen-render: interrupted; %s\n", written.c_str());
    return 128 + quitSignal();
}

bool prepareFolder(const std::string& folder, std::string& error) {
#ifdef _WIN32
    const int made = mkdir(folder.c_str());
#else
    const int made = mkdir(folder.c_str(), 0777);
#endif
    if (made != 0 && errno != EEXIST) {
        error = "cannot create the folder '" + folder + "': " + std::strerror(errno);
        return false;
    }
    struct stat info;
    if (stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
        error = "'" + folder + "' is not a folder";
        return false;
    }
    // Try a file now rather than after minutes of drawing.
    OutputFile probe;
    return probe.open(folder + "/frame-probe", error);
}

}  // namespace

int runRenderJob(const RenderOptions& options, std::FILE* videoOut) {
    std::FILE* const reportOut = videoOut;  // standard output, which --y4m - cannot share with the report
    const FrameSchedule schedule{options.fps};
    const long long firstFrame = schedule.firstAtOrAfter(options.fromMs);
    const long long endFrame = schedule.firstAtOrAfter(options.toMs);
    // The warning card's frames lead the y4m stream, the WAV and the chapters.
    const long long cardFrames = options.warningCard ? schedule.firstAtOrAfter(warning_card::durationMs) : 0;
    std::string error;

    // The contact sheet's frames: the first frame at or after each scene's middle.
    long long sheetFrames[script::sceneCount];
    long long lastFrame = endFrame - 1;
    for (int scene = 1; scene <= script::sceneCount; ++scene) {
        sheetFrames[scene - 1] = schedule.firstAtOrAfter(ShowContactSheet::frameTimeOf(scene));
        if (!options.contactSheetPath.empty()) lastFrame = std::max(lastFrame, sheetFrames[scene - 1]);
    }
    const bool drawing = !options.y4mPath.empty() || !options.framesFolder.empty() ||
                         !options.contactSheetPath.empty() || options.flashReport;

    OutputFile video, sound, sheetFile, chapters;
    FlashReport flashReport;
    long long picturesWritten = 0;
    const auto stopped = [&] { return interrupted(picturesWritten, options.framesFolder, {&video, &sound, &sheetFile, &chapters}); };
    // A write cut short by a quit signal (a pipe or device waiting for its
    // reader) is the interruption, not a failure of its own.
    const auto failed = [&](const std::string& why) { return quitSignalled() ? stopped() : fail(why); };

    // The arguments name the files to write and where the media lie; each
    // is checked before anything is opened (status 2, as a bad argument).
    error = sharedOutputs(options, videoOut);
    if (error.empty()) error = missingMedia(options.mediaFolder, drawing, !options.wavPath.empty());
    if (error.empty() && !options.wavPath.empty()) error = unplayableMusic(options.mediaFolder);
    if (!error.empty()) return fail(error, 2);
    if (options.flashReport && !(error = reportOutputProblem(reportOut)).empty()) return fail(error);

    if (!options.y4mPath.empty() && !video.open(options.y4mPath, error, videoOut)) return failed(error);
    if (!options.wavPath.empty() && !sound.open(options.wavPath, error)) return failed(error);
    if (!options.contactSheetPath.empty() && !sheetFile.open(options.contactSheetPath, error)) return failed(error);
    if (!options.chaptersPath.empty() && !chapters.open(options.chaptersPath, error)) return failed(error);
    if (!options.framesFolder.empty() && !prepareFolder(options.framesFolder, error)) return failed(error);

    // The pictures first: one that cannot be read stops the run before any
    // output (a pipe's reader, a device) has been given a byte.
    std::unique_ptr<OffscreenPlayer> capture;
    if (drawing) {
        capture.reset(new OffscreenPlayer(options.mediaFolder));
        capture->switchGentle(options.gentle);
        if (!capture->begin(options.seed))
            return failed(std::string("cannot make the off-screen screen: ") + SDL_GetError());
        error = unreadablePictures(capture->media());
        if (!error.empty()) return fail(error, 2);
    }

    if (!options.wavPath.empty() && !writeMusicWav(options.mediaFolder + "/" + media::musicFile, schedule,
                                                   firstFrame, endFrame, sound, error, cardFrames))
        return failed(error);
    if (!options.chaptersPath.empty()) {
        const std::string text = chapterMetadata(schedule, firstFrame, endFrame, cardFrames, options.gentle);
        if (!chapters.write(text.data(), text.size(), error)) return failed(error);
    }
    if (quitSignalled()) return stopped();

    if (drawing) {
        OffscreenPlayer& show = *capture;
        Y4mWriter y4m(video, OffscreenPlayer::width, OffscreenPlayer::height, options.fps, options.scale,
                      options.chroma444);
        if (!options.y4mPath.empty() && !y4m.writeHeader(error)) return failed(error);
        const long long cardsToWrite = options.y4mPath.empty() ? 0 : cardFrames;
        ProgressBar progress(cardsToWrite + lastFrame + 1, !options.quiet);
        if (cardsToWrite > 0) {
            const std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)> card(
                SDL_CreateRGBSurface(SDL_SWSURFACE, OffscreenPlayer::width, OffscreenPlayer::height, 32, 0xFF0000,
                                     0xFF00, 0xFF, 0),
                SDL_FreeSurface);
            if (!card) return failed(std::string("cannot make the warning card: ") + SDL_GetError());
            warning_card::draw(card.get());
            for (long long k = 0; k < cardsToWrite; ++k) {
                if (quitSignalled()) {
                    progress.finish(k);
                    return stopped();
                }
                if (!y4m.writeFrame(card.get(), error)) return failed(error);
                progress.update(k + 1);
            }
        }
        std::unique_ptr<ShowContactSheet> sheet;
        if (!options.contactSheetPath.empty()) sheet.reset(new ShowContactSheet);
        std::unique_ptr<flash::FlashAnalysis> flashes;
        if (options.flashReport)
            flashes.reset(new flash::FlashAnalysis(OffscreenPlayer::width, OffscreenPlayer::height, options.fps));

        for (long long k = 0; k <= lastFrame; ++k) {
            if (quitSignalled()) {
                progress.finish(cardsToWrite + k);
                return stopped();
            }
            // Before --to (or a scene's middle): within the show's 32-bit demo time.
            const Sint32 demoTime = Sint32(schedule.timeOf(k));
            show.drawFrame(demoTime);
            const bool inRange = k >= firstFrame && k < endFrame;
            if (inRange && !options.y4mPath.empty() && !y4m.writeFrame(show.screen(), error)) return failed(error);
            if (inRange && !options.framesFolder.empty() && (k - firstFrame) % options.every == 0) {
                char name[32];
                std::snprintf(name, sizeof name, "/frame-%06lld.png", k);
                OutputFile png;
                if (!png.open(options.framesFolder + name, error) || !writeScreenPng(show.screen(), png, error) ||
                    !png.commit(error))
                    return failed(error);
                ++picturesWritten;
            }
            if (inRange && flashes) {
                const SDL_Surface* screen = show.screen();
                flashReport.add(flashes->addFrame(static_cast<const std::uint32_t*>(screen->pixels),
                                                  screen->pitch / 4, demoTime));
            }
            if (sheet) {
                for (int scene = 1; scene <= script::sceneCount; ++scene)
                    if (sheetFrames[scene - 1] == k) sheet->place(scene, show.screen(), demoTime);
            }
            progress.update(cardsToWrite + k + 1);
        }
        progress.finish(cardsToWrite + lastFrame + 1);
        if (sheet && !sheet->write(sheetFile, error)) return failed(error);
    }

    if (!options.y4mPath.empty() && !video.commit(error)) return failed(error);
    if (!options.wavPath.empty() && !sound.commit(error)) return failed(error);
    if (!options.contactSheetPath.empty() && !sheetFile.commit(error)) return failed(error);
    if (!options.chaptersPath.empty() && !chapters.commit(error)) return failed(error);
    if (options.flashReport) {
        char heading[160];
        std::snprintf(heading, sizeof heading, "flash report: %s show, %d frames a second, demo time %d to %d ms",
                      options.gentle ? "gentle" : "default", options.fps, options.fromMs, options.toMs);
        const std::string table = flashReport.table(heading);
        if (!reportOut || std::fputs(table.c_str(), reportOut) < 0 || std::fflush(reportOut) != 0)
            return fail("cannot print the flash report on standard output");
        if (!flashReport.passes()) return flashFailure;
    }
    return 0;
}
