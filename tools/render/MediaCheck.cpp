/*
 * Checks the media folder in three stages, each giving an empty string on success or one line for
 * the user. The render job runs missingMedia and then unplayableMusic before it opens an output,
 * stopping at the first complaint. unreadablePictures has to wait until the player has begun,
 * since it looks at loaded surfaces and not at files.
 */
#include "tools/render/MediaCheck.h"

#include "media/MediaManifest.h"
#include "media/MusicCheck.h"

#include "process/RegularFile.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

// "a, b and c", or the first five and how many more.
std::string listed(const std::vector<std::string>& names) {
    // Six names are listed in full; seven become five and "and 2 more", so the count left over is
    // never 1.
    const size_t shown = names.size() > 6 ? 5 : names.size();
    std::string text;
    for (size_t i = 0; i < shown; ++i) {
        if (i > 0) text += i + 1 == names.size() ? " and " : ", ";
        text += names[i];
    }
    if (shown < names.size()) text += " and " + std::to_string(names.size() - shown) + " more";
    return text;
}

}  // namespace

std::string missingMedia(const std::string& folder, bool pictures, bool music) {
    // A run that needs neither, such as one writing only chapters, passes without the folder being
    // looked at.
    if (!pictures && !music) return "";
    struct stat info;
    if (stat(folder.c_str(), &info) != 0)
        return "cannot use the media folder '" + folder + "': " + std::strerror(errno) +
               " (give the show's media with --media DIR)";
    if (!S_ISDIR(info.st_mode)) return "the media folder '" + folder + "' is not a folder (give --media DIR)";
    std::vector<std::string> missing;
    const auto check = [&](const char* name) {
        if (!regularFileReadable((folder + "/" + name).c_str())) missing.push_back(name);
    };
    if (pictures) {
        for (const char* name : media::pictureFiles) check(name);
        check(media::glyphSheetFile);
    }
    if (music) check(media::musicFile);
    if (missing.empty()) return "";
    return "the media folder '" + folder + "' lacks " + std::to_string(missing.size()) +
           (missing.size() == 1 ? " file" : " files") + " the show needs (missing or not a readable file): " +
           listed(missing);
}

std::string unreadablePictures(const MediaCatalogue& media) {
    std::vector<std::string> unreadable;
// The table is included with this macro defined, so each picture entry becomes one null test on
// the catalogue field of that name.
#define MEDIA_PICTURE(identifier, file) \
    if (!media.identifier) unreadable.push_back(file);
#include "media/MediaTable.def"
    if (SDL_Surface* sheet = media.loadGlyphSheet()) SDL_FreeSurface(sheet);  // a reference of our own
    else unreadable.push_back(media::glyphSheetFile);
    if (unreadable.empty()) return "";
    return "the media folder '" + media.folder + "' holds " + std::to_string(unreadable.size()) +
           (unreadable.size() == 1 ? " file" : " files") + " that cannot be read as a picture: " + listed(unreadable);
}

std::string unplayableMusic(const std::string& folder) {
    const std::string path = folder + "/" + media::musicFile;
    std::ifstream in(path, std::ios::binary);
    std::vector<unsigned char> bytes;
    std::string why;
    if (!in) {
        why = "it cannot be read";
    } else {
        char block[65536];
        // A short last read sets the fail bit but still has a gcount above 0, so its bytes are
        // kept. The size test stops an oversized file at most one block past the limit.
        while (bytes.size() <= media::largestMusicFile && in.read(block, sizeof block).gcount() > 0)
            bytes.insert(bytes.end(), block, block + in.gcount());
        media::MusicFormat format;
        // A read error is tested first, so that bytes it cut short are not judged as music.
        why = in.bad() ? "it cannot be read"
              : bytes.size() > media::largestMusicFile
                  ? "it is larger than " + std::to_string(media::largestMusicFile >> 20) + " MB"
                  : media::musicProblem(bytes.data(), bytes.size(), format);
    }
    return why.empty() ? "" : "the music '" + path + "' cannot be played: " + why;
}
