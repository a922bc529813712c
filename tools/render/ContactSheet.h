#pragma once
// One frame from the middle of each of the fifteen scenes, scaled down on a
// five-by-three grid, each labelled with its scene number, what the scene
// shows and the demo time of the frame.
#include "tools/output/OutputFile.h"

#include <SDL.h>
#include <cairo.h>

#include <string>

// The script's scenes as the capture labels them: scene i (1-15) runs from
// demo time `start` (included) to the next scene's start (excluded). The last
// scene never ends; the contact sheet takes its middle from the default range
// end, 190000 ms.
struct SceneSpan {
    int start;          // milliseconds
    int end;            // milliseconds
    const char* title;  // a few words for the label
};
extern const SceneSpan sceneSpans[15];

class ContactSheet {
public:
    static constexpr int columns = 5;
    static constexpr int rows = 3;
    static constexpr int thumbWidth = 256;   // pixels: 640 scaled by 0.4
    static constexpr int thumbHeight = 192;  // pixels: 480 scaled by 0.4
    static constexpr int gap = 8;            // pixels between and around cells
    static constexpr int labelHeight = 36;   // pixels below each picture

    ContactSheet();
    ~ContactSheet();
    ContactSheet(const ContactSheet&) = delete;
    ContactSheet& operator=(const ContactSheet&) = delete;

    // Demo time at whose frame (the first at or after it) scene `scene` (1-15) is taken.
    static int middleOf(int scene) { return (sceneSpans[scene - 1].start + sceneSpans[scene - 1].end) / 2; }

    // Lays a scaled copy of the screen into the scene's cell with its label;
    // `demoTime` is the frame's time in milliseconds.
    void place(int scene, SDL_Surface* screen, int demoTime);

    bool write(OutputFile& file, std::string& error);

private:
    cairo_surface_t* sheet;  // the whole grid, RGB24
};
