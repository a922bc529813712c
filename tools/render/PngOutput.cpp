/*
 * Streams Cairo's PNG encoding straight into an OutputFile through a write callback; committing
 * the file is left to the caller.
 */
#include "tools/render/PngOutput.h"

#include <cairo.h>

namespace {

struct WriteTarget {
    OutputFile* file;
    std::string* error;
};

cairo_status_t writeChunk(void* closure, const unsigned char* data, unsigned int length) {
    auto* target = static_cast<WriteTarget*>(closure);
    return target->file->write(data, length, *target->error) ? CAIRO_STATUS_SUCCESS : CAIRO_STATUS_WRITE_ERROR;
}

}  // namespace

cairo_surface_t* cairoViewOf(SDL_Surface* screen) {
    return cairo_image_surface_create_for_data(static_cast<unsigned char*>(screen->pixels), CAIRO_FORMAT_RGB24,
                                               screen->w, screen->h, screen->pitch);
}

bool writeCairoPng(cairo_surface_t* image, OutputFile& file, std::string& error) {
    WriteTarget target{&file, &error};
    const cairo_status_t status = cairo_surface_write_to_png_stream(image, writeChunk, &target);
    // A failed write has already put its reason in error, which is kept over Cairo's general
    // status text. error must be empty on entry, or an encoding failure would show the old text.
    if (status != CAIRO_STATUS_SUCCESS && error.empty())
        error = "cannot encode '" + file.path() + "': " + cairo_status_to_string(status);
    return status == CAIRO_STATUS_SUCCESS;
}

bool writeScreenPng(SDL_Surface* screen, OutputFile& file, std::string& error) {
    cairo_surface_t* view = cairoViewOf(screen);
    const bool ok = writeCairoPng(view, file, error);
    // Frees only the view; the pixels still belong to the SDL surface.
    cairo_surface_destroy(view);
    return ok;
}
