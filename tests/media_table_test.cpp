// The media table and what is made from it: the build's list of media files
// (read from the table by CMake, not by the compiler) and the catalogue's
// handles, loaded in the table's order, each from its own file.
#include "media/MediaCatalogue.h"
#include "media/MediaManifest.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(MediaTable, TheBuildListsTheFilesTheProgramLoads) {
    std::string program;
    for (const char* file : media::allFiles) program += std::string(program.empty() ? "" : ",") + file;
    EXPECT_EQ(std::string(MURKWEN_MEDIA_FILES), program);
}

// Every picture the loader is asked for, and a picture one pixel wider for
// each: the n-th file read is n pixels wide.
std::vector<std::string> requested;
SDL_Surface* numberedPicture(const char* path) {
    requested.push_back(path);
    return testsupport::makeSurface(int(requested.size()), 1, 32, 0x00FF0000, 0x0000FF00, 0x000000FF, 0);
}

TEST(MediaTable, TheCatalogueLoadsEachPictureInTheTablesOrderIntoItsOwnHandle) {
    testsupport::ensureSdl();
    requested.clear();
    MediaCatalogue catalogue;
    catalogue.loader = numberedPicture;
    catalogue.loadPictures("folder");
    std::vector<std::string> expected;
    for (const char* file : media::pictureFiles) expected.push_back(std::string("folder/") + file);
    EXPECT_EQ(requested, expected);

    int order = 0;
#define MEDIA_PICTURE(identifier, file)                                          \
    ++order;                                                                     \
    ASSERT_NE(catalogue.identifier, nullptr) << #identifier;                     \
    EXPECT_EQ(catalogue.identifier->w, order) << #identifier " holds another file";
#include "media/MediaTable.def"
}

}  // namespace
