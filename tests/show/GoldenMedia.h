#pragma once
// Fixture media for the golden frames: every picture of the catalogue and the
// glyph sheet, painted here from nothing but their place in the list, so the
// frames change only when the show's drawing changes, never when the art does.
//
// Each picture is an asymmetric pattern with fully transparent holes and a
// half-transparent band, so that blits, colour keys, alpha blending, flips
// and channel swaps all leave their mark in the frames.
#include <string>
#include <vector>

namespace golden {

// Writes the pictures (as PNG, under the names the catalogue loads) and the
// glyph sheet into `folder`.
void writeFixtureMedia(const std::string& folder, const std::vector<std::string>& pictureFiles,
                       const std::string& glyphSheetFile);

}  // namespace golden
