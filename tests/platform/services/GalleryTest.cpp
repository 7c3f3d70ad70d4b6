// The gallery on a desktop: albums are folders under the pictures folder; a name already taken keeps
// its picture and the new one gets a number.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "platform/services/Gallery.h"

namespace wc {
namespace {

// Saves small made-up pictures through Gallery and checks the paths it returns, the names it
// refuses and the folder it falls back to. SetUp clears a path named after the process id and
// points XDG_PICTURES_DIR at it without creating it, so Gallery has to make the folders itself and
// nothing lands in the user's own pictures. TearDown restores the variable, even after a test has
// unset it, and removes the folder.
class GalleryTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() / ("wc-gallery-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir_);
        if (const char* old = std::getenv("XDG_PICTURES_DIR")) old_ = old;
        ::setenv("XDG_PICTURES_DIR", dir_.c_str(), 1);
    }
    void TearDown() override {
        // An empty old_ means the variable was unset or empty before the test; both end as unset.
        if (old_.empty()) ::unsetenv("XDG_PICTURES_DIR");
        else ::setenv("XDG_PICTURES_DIR", old_.c_str(), 1);
        std::filesystem::remove_all(dir_);
    }
    static RgbImage Picture() {
        RgbImage image;
        image.width = 4;
        image.height = 2;
        // Three bytes for each pixel: 4 * 2 * 3 = 24 bytes, all 200, so the buffer agrees with
        // width and height.
        image.pixels.assign(4 * 2 * 3, 200);
        return image;
    }
    std::filesystem::path dir_;
    std::string old_;
};

TEST_F(GalleryTest, PicturesGoIntoTheAlbumAndASecondOfTheSameNameKeepsTheFirst) {
    const auto first = Gallery::SaveImageToGallery(Picture(), "ZUNO", "Screenshot_2026-01-01_10-00-00.png");
    const auto second = Gallery::SaveImageToGallery(Picture(), "ZUNO", "Screenshot_2026-01-01_10-00-00.png");
    const auto third = Gallery::SaveImageToGallery(Picture(), "ZUNO", "Screenshot_2026-01-01_10-00-00.png");
    ASSERT_TRUE(first && second && third);
    EXPECT_EQ(*first, dir_ / "ZUNO" / "Screenshot_2026-01-01_10-00-00.png");
    EXPECT_EQ(*second, dir_ / "ZUNO" / "Screenshot_2026-01-01_10-00-00 (2).png");
    EXPECT_EQ(*third, dir_ / "ZUNO" / "Screenshot_2026-01-01_10-00-00 (3).png");
    for (const auto& f : {*first, *second, *third}) EXPECT_GT(std::filesystem::file_size(f), 0u);
}

TEST_F(GalleryTest, NamesThatWouldLeaveTheAlbumOrEmptyPicturesAreRefused) {
    // Separators and dot names would resolve to another folder, and an empty name leaves no file
    // to write.
    for (const char* name : {"../escape.png", "a/b.png", "", "..", "."})
        EXPECT_FALSE(Gallery::SaveImageToGallery(Picture(), "ZUNO", name)) << name;
    EXPECT_FALSE(Gallery::SaveImageToGallery(Picture(), "../up", "x.png"));
    EXPECT_FALSE(Gallery::SaveImageToGallery(RgbImage{}, "ZUNO", "empty.png"));
    EXPECT_FALSE(std::filesystem::exists(dir_.parent_path() / "escape.png"));
}

TEST_F(GalleryTest, WithoutTheVariableThePicturesFolderIsInTheHome) {
    ::unsetenv("XDG_PICTURES_DIR");
    const char* home = std::getenv("HOME");
    if (!home) GTEST_SKIP() << "no HOME";
    EXPECT_EQ(Gallery::PicturesFolder(), std::filesystem::path(home) / "Pictures");
}

} // namespace
} // namespace wc
