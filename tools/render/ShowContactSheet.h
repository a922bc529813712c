#pragma once
// The show's contact sheet: one frame from the middle of each of the fifteen
// scenes, scaled down on a five-by-three grid, each labelled with its scene
// number, the script's title for it and the demo time of the frame. (The
// media generator draws the other contact sheet, of the media files.)
#include "show/Script.h"
#include "tools/output/OutputFile.h"

#include <SDL.h>

#include <string>

// cairo.h's own name for its surfaces: the header needs no cairo to be read
// (the Windows build has none; see WithoutCairo.cpp).
typedef struct _cairo_surface cairo_surface_t;

class ShowContactSheet {
public:
    static constexpr int columns = 5;
    static constexpr int rows = 3;
    static constexpr int thumbWidth = 256;   // pixels: 640 scaled by 0.4
    static constexpr int thumbHeight = 192;  // pixels: 480 scaled by 0.4
    static constexpr int gap = 8;            // pixels between and around cells
    static constexpr int labelHeight = 36;   // pixels below each picture

    // The last scene never ends; the sheet takes its middle as if it ended
    // here, milliseconds: where captures ended by default when the sheet was
    // first drawn, kept so that the README's sheet stays as it is.
    static constexpr int lastSceneEnd = 190000;

    ShowContactSheet();
    ~ShowContactSheet();
    ShowContactSheet(const ShowContactSheet&) = delete;
    ShowContactSheet& operator=(const ShowContactSheet&) = delete;

    // Where scene `scene` (1-15) ends on the sheet's terms, milliseconds.
    static int endOf(int scene) { return scene == script::sceneCount ? lastSceneEnd : script::endOf(scene); }

    // Demo time at whose frame (the first at or after it) scene `scene` (1-15)
    // is taken: its middle, but 10 ms later for the title page, whose
    // middle frame at the default 60 frames a second is one of those where
    // the logo drops out (one in eleven, at random): the next one shows it.
    static int frameTimeOf(int scene) { return (script::startOf(scene) + endOf(scene)) / 2 + (scene == 4 ? 10 : 0); }

    // Lays a scaled copy of the screen into the scene's cell with its label;
    // `demoTime` is the frame's time in milliseconds.
    void place(int scene, SDL_Surface* screen, int demoTime);

    bool write(OutputFile& file, std::string& error);

private:
    cairo_surface_t* sheet;  // the whole grid, RGB24
};
