#pragma once
// Every media file the show loads, by name inside the media folder, as the
// media table (media/MediaTable.def) lists them: the demo's catalogue loads
// the pictures in this order, the media generator paints them under these
// names, the build lists them as its outputs, and the players load the
// glyph sheet and the music by these names. Plain data, without SDL, so the
// generator can read it too.

namespace media {

// The media folder's name: the build generates the media into a folder of
// this name, the package installs them into one, the native demo looks for
// it below its working directory and the web program keeps its fetched
// files in one of its own file system.
constexpr const char* folder = "Media";

// The catalogue's pictures, in their order of loading.
enum class Picture {
#define MEDIA_PICTURE(identifier, file) identifier,
#include "media/MediaTable.def"
};

// Indexed by Picture.
constexpr const char* pictureFiles[] = {
#define MEDIA_PICTURE(identifier, file) file,
#include "media/MediaTable.def"
};

constexpr int pictureCount = int(sizeof pictureFiles / sizeof pictureFiles[0]);

constexpr const char* fileOf(Picture picture) { return pictureFiles[static_cast<int>(picture)]; }

// The font's glyph sheet, loaded by each font for itself.
constexpr const char* glyphSheetFile =
#define MEDIA_GLYPH_SHEET(identifier, file) file
#include "media/MediaTable.def"
    ;

// The music track, Ogg Vorbis.
constexpr const char* musicFile =
#define MEDIA_MUSIC(identifier, file) file
#include "media/MediaTable.def"
    ;

// Every file of the media folder, in the table's order: the pictures, the
// glyph sheet, the music. What a player that fetches its media (the web
// page) has to fetch.
constexpr const char* allFiles[] = {
#define MEDIA_PICTURE(identifier, file) file,
#define MEDIA_GLYPH_SHEET(identifier, file) file,
#define MEDIA_MUSIC(identifier, file) file,
#include "media/MediaTable.def"
};

constexpr int fileCount = int(sizeof allFiles / sizeof allFiles[0]);

}  // namespace media
