// murkwen-mediagen: writes the demo's media (pictures, glyph sheet, music)
// into a folder, or a contact sheet of a media folder. The application icon
// is no media file: it is written only when asked for with --only icons, and
// neither is the web page's link-preview card (--only card) nor the native
// warning card (--only warning).
//
//   murkwen-mediagen OUTDIR [--only pictures|music|icons|card|warning]
//   murkwen-mediagen --contact-sheet MEDIADIR OUTPUT.png
//   murkwen-mediagen --analyse-music TRACK.ogg
//
// Exit status 0 on success; 1 with one "murkwen-mediagen: ..." line on
// standard error when anything cannot be made or written; 2 on bad usage.
#include "Arguments.h"
#include "common/AtomicFile.h"
#include "media/MediaManifest.h"
#include "music/Analysis.h"
#include "music/Music.h"
#include "music/OggReader.h"
#include "pictures/Card.h"
#include "pictures/Icon.h"
#include "pictures/Pictures.h"
#include "pictures/WarningCard.h"
#include "process/StandardStreams.h"
#include "tools/output/TemporaryFiles.h"

#include <csignal>
#include <cstdio>
#include <cstring>
#include <exception>
#include <string>

namespace {

int usage() {
    std::fprintf(stderr,
                 "usage: murkwen-mediagen OUTDIR [--only pictures|music|icons|card|warning]\n"
                 "       murkwen-mediagen --contact-sheet MEDIADIR OUTPUT.png\n"
                 "       murkwen-mediagen --analyse-music TRACK.ogg\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    reopenClosedStandardStreams();
    // Ctrl+C, a closed terminal, kill or a core-dump request: the file being
    // written is removed before the process goes. A reader of standard error
    // that went away, or a file-size limit, makes the write fail instead, and
    // the failure is reported like any other.
    removeTemporariesOn({SIGHUP, SIGINT, SIGTERM, SIGQUIT});
    std::signal(SIGPIPE, SIG_IGN);
    std::signal(SIGXFSZ, SIG_IGN);
    mediagen::Request request;
    if (!mediagen::parseArguments(argc, argv, request)) return usage();
    try {
        if (request.mode == mediagen::Request::Mode::contactSheet) {
            mediagen::writeContactSheet(request.operands[0], request.operands[1]);
            return 0;
        }
        if (request.mode == mediagen::Request::Mode::analyseMusic) {
            const mediagen::MusicFigures figures =
                mediagen::analyseMusic(mediagen::readOggVorbis(request.track), mediagen::murkwenSong());
            std::fputs(mediagen::describeFigures(figures).c_str(), stdout);
            return 0;
        }
        const std::string& folder = request.operands[0];
        mediagen::ensureFolder(folder);
        if (request.pictures) mediagen::writePictures(folder);
        if (request.music) mediagen::writeMusic(folder + "/" + media::musicFile);
        if (request.icons) mediagen::writeIcons(folder);
        if (request.card) mediagen::writeCard(folder);
        if (request.warning) mediagen::writeWarningCard(folder);
        return 0;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "murkwen-mediagen: %s\n", error.what());
        return 1;
    }
}
