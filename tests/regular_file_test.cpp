// The demo's own picture loader: the same pixels as IMG_Load from a regular
// file, nothing (and no wait) from anything else, nothing once told to give
// up, and never a picture cut short (the decoder's complaint on standard
// error).
#include "media/MediaManifest.h"
#include "process/RegularFile.h"
#include "shell/PictureFile.h"
#include "support/BuildPaths.h"
#include "support/TestSupport.h"

#include <SDL_image.h>
#include <sys/stat.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

bool samePixels(SDL_Surface* a, SDL_Surface* b) {
    if (a->w != b->w || a->h != b->h || a->format->BitsPerPixel != b->format->BitsPerPixel ||
        a->format->Rmask != b->format->Rmask || a->format->Amask != b->format->Amask)
        return false;
    for (int y = 0; y < a->h; ++y)
        if (std::memcmp(static_cast<Uint8*>(a->pixels) + y * a->pitch, static_cast<Uint8*>(b->pixels) + y * b->pitch,
                        size_t(a->w) * a->format->BytesPerPixel) != 0)
            return false;
    return true;
}

}  // namespace

TEST(RegularFile, PicturesLoadAsIMG_LoadGivesThem) {
    testsupport::ensureSdl();
    for (const char* name : media::pictureFiles) {
        const std::string path = std::string(buildpaths::mediaDir) + "/" + name;
        SDL_Surface* expected = IMG_Load(path.c_str());
        ASSERT_NE(expected, nullptr) << path;
        SDL_Surface* loaded = loadRegularPictureFile(path.c_str());
        ASSERT_NE(loaded, nullptr) << path;
        EXPECT_TRUE(samePixels(loaded, expected)) << path;
        SDL_FreeSurface(loaded);
        SDL_FreeSurface(expected);
    }
}

TEST(RegularFile, AnythingButARegularFileCountsAsMissingAtOnce) {
    testsupport::ensureSdl();
    const std::string folder = testsupport::makeTempDir("regular");
    ASSERT_EQ(mkfifo((folder + "/pipe.png").c_str(), 0600), 0);
    for (const std::string& path : {folder + "/pipe.png", folder, std::string("/dev/zero"), folder + "/missing.png"}) {
        EXPECT_EQ(openRegularFile(path.c_str()), nullptr) << path;
        EXPECT_EQ(loadRegularPictureFile(path.c_str()), nullptr) << path;
        EXPECT_FALSE(regularFileReadable(path.c_str())) << path;
    }
    EXPECT_TRUE(regularFileReadable((std::string(buildpaths::mediaDir) + "/castle.png").c_str()));
}

TEST(RegularFile, GivingUpStopsTheDecoding) {
    testsupport::ensureSdl();
    const std::string path = std::string(buildpaths::mediaDir) + "/castle.png";
    EXPECT_EQ(loadRegularPictureFile(path.c_str(), [] { return true; }), nullptr);
    SDL_Surface* loaded = loadRegularPictureFile(path.c_str(), [] { return false; });
    EXPECT_NE(loaded, nullptr);
    SDL_FreeSurface(loaded);
}

// A quit request that comes while a picture is being read: the picture is
// finished (or never begun), and nothing is printed. Cut short under the
// decoder, it made libpng print "IDAT: CRC error".
TEST(RegularFile, GivingUpWhileReadingPrintsNothing) {
    testsupport::ensureSdl();
    static int asked;
    // Each call a later moment: before the file is opened, then while it is read.
    for (const int patience : {0, 1, 2, 5, 50}) {
        static int limit;
        limit = patience;
        asked = 0;
        const std::string path = std::string(buildpaths::mediaDir) + "/castle.png";
        testing::internal::CaptureStderr();
        SDL_Surface* loaded = loadRegularPictureFile(path.c_str(), [] { return asked++ >= limit; });
        const std::string printed = testing::internal::GetCapturedStderr();
        EXPECT_EQ(printed, "") << "giving up after " << patience << " questions";
        if (loaded) {
            SDL_Surface* expected = IMG_Load(path.c_str());
            ASSERT_NE(expected, nullptr);
            EXPECT_TRUE(samePixels(loaded, expected)) << "a picture given is whole";
            SDL_FreeSurface(expected);
            SDL_FreeSurface(loaded);
        }
    }
}
