#pragma once
// The picture scaled sharply into the video surface, by a ScreenFit of kind
// sharp (shell/ScreenFit.h): each screen pixel is its picture pixel, or a
// blend of two neighbouring ones along each axis where it falls on their
// edge. Both surfaces are 32 bits a pixel with 8-bit channels; the result is
// the same for any order of the channels. The rest of the video surface is
// left as it is (black, from the start).
#include "shell/ScreenFit.h"

#include <SDL.h>

#include <vector>

class SharpScale {
public:
    explicit SharpScale(const ScreenFit& fit);

    // Draws `picture` (640 x 480) into `video` at the fit's place. Locks
    // `video` when SDL asks.
    void draw(SDL_Surface* picture, SDL_Surface* video);

private:
    // Picture row `row` scaled across into one of the two row buffers.
    const Uint32* scaledRow(const SDL_Surface* picture, int row);

    SDL_Rect place;                  // the picture's area on the video surface
    std::vector<SharpStep> columns;  // one per screen column of the area
    std::vector<SharpStep> rows;     // one per screen row of the area
    std::vector<Uint32> buffers[2];  // picture rows scaled across, `place.w` pixels each
    int bufferRow[2] = {-1, -1};     // the picture row each buffer holds; -1: none
};
