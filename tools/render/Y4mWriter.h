#pragma once
// Frames as a YUV4MPEG2 stream, the plain format that video tools read from a
// file or a pipe: one text header, then per frame "FRAME\n" and the Y, U and V
// planes. Colours are converted with the BT.601 studio-range matrix, the
// default these tools assume for this format; chroma is 4:2:0 (one U and one V
// per 2 x 2 pixels, their average), so a plain `ffmpeg -i x.y4m x.mp4` gives a
// video every player accepts.
#include "tools/output/OutputFile.h"

#include <SDL.h>

#include <string>
#include <vector>

// Y, U and V planes of an even-sized 32-bit surface, one after the other:
// width x height luma bytes, then (width/2) x (height/2) bytes each of U and V.
void convertToYuv420(SDL_Surface* surface, std::vector<Uint8>& planes);

class Y4mWriter {
public:
    Y4mWriter(OutputFile& file, int width, int height, int fps);

    // The stream header; call once, before the first frame.
    bool writeHeader(std::string& error);

    // One frame from a surface of the stream's size.
    bool writeFrame(SDL_Surface* surface, std::string& error);

private:
    OutputFile& file;
    int width;   // pixels; even
    int height;  // pixels; even
    int fps;     // frames per second
    std::vector<Uint8> planes;  // scratch space for one converted frame
};
