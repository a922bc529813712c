#pragma once
// PNG decoding with stb_image, the one way the browser build decodes a
// picture: in the decoding worker (Decoder.cpp) as the page's pictures
// arrive, and in the program itself for a file read from its file system
// (IMG_Load). Grey pictures become RGB, grey with alpha RGBA, as SDL_image
// makes them.
struct DecodedPicture {
    unsigned char* pixels = nullptr;  // height packed rows of width pixels of `channels` bytes; null: undecodable
    int width = 0, height = 0;        // pixels
    int channels = 0;                 // 3 (RGB) or 4 (RGBA)
};

DecodedPicture decodePicture(const unsigned char* bytes, int length);
DecodedPicture decodePictureFile(const char* path);
void freeDecodedPicture(DecodedPicture& picture);
