// What the capture tool draws with cairo, in a build without it (the Windows
// build, whose cross-built libraries have no cairo): PNG frames, the contact
// sheet and the warning card. The options that need them are refused before
// any of these could be reached (RenderOptions.cpp); they fail all the same
// should a caller get here.
#include "tools/render/PngOutput.h"
#include "tools/render/ShowContactSheet.h"
#include "tools/render/WarningCard.h"

namespace {
constexpr const char* absent = "this build of murkwen-render writes no PNG pictures";
}

bool writeCairoPng(cairo_surface_t*, OutputFile&, std::string& error) {
    error = absent;
    return false;
}

bool writeScreenPng(SDL_Surface*, OutputFile&, std::string& error) {
    error = absent;
    return false;
}

cairo_surface_t* cairoViewOf(SDL_Surface*) { return nullptr; }

ShowContactSheet::ShowContactSheet() : sheet(nullptr) {}
ShowContactSheet::~ShowContactSheet() = default;
void ShowContactSheet::place(int, SDL_Surface*, int) {}
bool ShowContactSheet::write(OutputFile&, std::string& error) {
    error = absent;
    return false;
}

// A black card: the card's text is cairo's.
void warning_card::draw(SDL_Surface* surface) { SDL_FillRect(surface, nullptr, 0); }
