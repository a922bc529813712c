#pragma once
// The card the native demo shows before the default show when the launcher
// asks for it (MURKWEN_WARNING=1): the warning's words (show/WarningWords.h),
// how long the show is, when the flashing comes, and the keys; light on
// black at the show's size, shown by the same full-screen rule as the show.
// Like the icon, it is no media file and never goes into Media/.
#include <string>

namespace mediagen {

constexpr const char* warningCardFile = "murkwen-warning.png";

// Writes `folder`/murkwen-warning.png, printing one line.
void writeWarningCard(const std::string& folder);

}  // namespace mediagen
