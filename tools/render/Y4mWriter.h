#pragma once
// Frames as a YUV4MPEG2 stream, the plain format that video tools read from a
// file or a pipe: one text header, then per frame "FRAME\n" and the Y, U and V
// planes. Colours are converted with the BT.601 studio-range matrix, the
// default these tools assume for this format; chroma is 4:2:0 (one U and one V
// per 2 x 2 pixels, their average), so a plain `ffmpeg -i x.y4m x.mp4` gives a
// video every player accepts.
//
// Two opt-in forms keep the single-pixel specks of the flashing scenes that
// 4:2:0 averages away: 4:4:4 (a U and V per pixel), and whole-pixel scaling,
// where each pixel becomes an N x N block; at N = 2 or 4 a 4:2:0 chroma
// sample then covers one source pixel only, so nothing is averaged.
#include "tools/output/OutputFile.h"

#include <SDL.h>

#include <string>
#include <vector>

// Y, U and V planes of an even-sized 32-bit surface, one after the other:
// width x height luma bytes, then (width/2) x (height/2) bytes each of U and V.
void convertToYuv420(SDL_Surface* surface, std::vector<Uint8>& planes);

// Y, U and V planes of a 32-bit surface at full resolution, each width x height.
void convertToYuv444(SDL_Surface* surface, std::vector<Uint8>& planes);

class Y4mWriter {
public:
    // `width` x `height` is the surface's size; the stream's is `scale` times
    // that (1, 2 or 4), with 4:4:4 chroma when `chroma444`.
    Y4mWriter(OutputFile& file, int width, int height, int fps, int scale = 1, bool chroma444 = false);

    // The stream header; call once, before the first frame.
    bool writeHeader(std::string& error);

    // One frame from a surface of the stream's size.
    bool writeFrame(SDL_Surface* surface, std::string& error);

private:
    OutputFile& file;
    int width;   // pixels; even
    int height;  // pixels; even
    int fps;     // frames per second
    int scale;   // each surface pixel is a scale x scale block in the stream
    bool chroma444;  // a U and V per stream pixel, else per 2 x 2
    std::vector<Uint8> planes;  // scratch space for one converted frame
    std::vector<Uint8> scaled;  // the planes at the stream's size, when scale > 1
};
