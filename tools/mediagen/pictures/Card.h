#pragma once
// The picture link previews show when the web page is shared: 1200 x 630
// pixels (the shape most sites crop previews to), the castle under the moon
// with the logo and a line on what the page plays. Like the icon, it is no
// media file and never goes into Media/.
#include <string>

namespace mediagen {

constexpr int cardWidth = 1200, cardHeight = 630;  // pixels
constexpr const char* cardFile = "murkwen-card.png";

// Writes `folder`/murkwen-card.png, printing one line.
void writeCard(const std::string& folder);

}  // namespace mediagen
