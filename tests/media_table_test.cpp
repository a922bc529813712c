// The media table and what is made from it: the build's list of media files
// (read from the table by CMake, not by the compiler) and the catalogue's
// handles, loaded in the table's order, each from its own file, also when
// several threads decode them.
#include "media/MediaCatalogue.h"
#include "media/MediaManifest.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <mutex>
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
    catalogue.folder = "folder";
    catalogue.loadPictures();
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

// Decoded on several threads at once: each handle still holds its own file,
// each file is read once, the first alone before the rest (the image
// library sets itself up on its first call), and a picture that cannot be
// read stays missing.
std::mutex asking;
std::vector<std::string> asked;
int concurrentAtFirst = 0;  // calls under way when the first one ended
std::atomic<int> underWay{0};
SDL_Surface* pictureOfItsIndex(const char* path) {
    const int now = ++underWay;
    {
        const std::lock_guard<std::mutex> lock(asking);
        asked.push_back(path);
        if (asked.size() == 1) concurrentAtFirst = now;
    }
    const std::string name = std::string(path).substr(std::string("folder/").size());
    int index = 0;
    while (index < media::pictureCount && name != media::pictureFiles[index]) ++index;
    --underWay;
    if (name == "bat.png") return nullptr;
    return testsupport::makeSurface(index + 1, 1, 32, 0x00FF0000, 0x0000FF00, 0x000000FF, 0);
}

class ParallelDecoding : public ::testing::TestWithParam<int> {};

TEST_P(ParallelDecoding, EachHandleHoldsItsOwnFile) {
    testsupport::ensureSdl();
    asked.clear();
    MediaCatalogue catalogue;
    catalogue.loader = pictureOfItsIndex;
    catalogue.folder = "folder";
    catalogue.loadPictures(GetParam());
    ASSERT_EQ(asked.size(), size_t(media::pictureCount));
    EXPECT_EQ(asked.front(), std::string("folder/") + media::pictureFiles[0]);
    EXPECT_EQ(concurrentAtFirst, 1);
    std::sort(asked.begin(), asked.end());
    EXPECT_EQ(std::adjacent_find(asked.begin(), asked.end()), asked.end()) << "a file read twice";

    int order = 0;
#define MEDIA_PICTURE(identifier, file)                                                 \
    ++order;                                                                            \
    if (std::string(file) == "bat.png") {                                               \
        EXPECT_EQ(catalogue.identifier, nullptr);                                       \
    } else {                                                                            \
        ASSERT_NE(catalogue.identifier, nullptr) << #identifier;                        \
        EXPECT_EQ(catalogue.identifier->w, order) << #identifier " holds another file"; \
        SDL_FreeSurface(catalogue.identifier);                                          \
    }
#include "media/MediaTable.def"
}

INSTANTIATE_TEST_SUITE_P(Decoders, ParallelDecoding, ::testing::Values(1, 2, 4, 40));

}  // namespace
