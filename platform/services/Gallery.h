#pragma once
// The device's picture gallery, as a desktop has one: albums are folders under the pictures folder
// ($XDG_PICTURES_DIR, else ~/Pictures), pictures are PNG files in them.
#include <filesystem>
#include <optional>
#include <string_view>

#include "platform/render/ScreenCapture.h"

namespace wc {

class Gallery {
public:
    // The pictures folder; nullopt when neither the variable nor a home folder is known.
    static std::optional<std::filesystem::path> PicturesFolder();

    // Saves `image` as `fileName` in the album, creating the folders. A file of that name already there
    // is kept: the new picture gets " (2)", " (3)" ... before the extension instead. Album and file
    // names are single path parts (no separators, not "." or ".."), so a name can never write outside
    // the album. Returns the file written, or nullopt with a logged reason.
    static std::optional<std::filesystem::path> SaveImageToGallery(const RgbImage& image, std::string_view album,
                                                                   std::string_view fileName);
};

} // namespace wc
