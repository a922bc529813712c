#pragma once
// The media a capture needs, checked before anything is written. The show
// draws what it finds and leaves out a picture it cannot load (a player must
// go on), so a capture from a wrong folder would be a video, a WAV or a flash
// report of an almost empty show.
#include "media/MediaCatalogue.h"

#include <string>

// What `folder` lacks of the media table's files for a run that draws
// (`pictures`: every picture and the glyph sheet) or writes the sound
// (`music`): one line naming the missing files (the first few and a count
// when there are many), or "" when nothing is missing. A file counts when it
// is a regular file that can be opened for reading.
std::string missingMedia(const std::string& folder, bool pictures, bool music);

// After loading: a line naming the pictures of `media` (and its glyph
// sheet) that could not be read as pictures, or "" when every one was.
std::string unreadablePictures(const MediaCatalogue& media);

// Whether the music in `folder` is one the show can play
// (media/MusicCheck.h): a line saying why not, or "" when it is.
std::string unplayableMusic(const std::string& folder);
