/*
 * Writes a picture into an album folder without replacing what is there. SaveImageToGallery checks
 * both names, finds the pictures folder, creates the album, picks a free file name and only then
 * encodes the PNG. Each step that fails ends the save with nullopt, so a returned path means that
 * SavePng reported success.
 */
#include "platform/services/Gallery.h"

#include <cstdlib>
#include <string>
#include <system_error>

#include "platform/core/Log.h"
#include "platform/services/BrowserPage.h"

namespace wc {
namespace {

// Both slash kinds are refused on every platform, and so is an embedded NUL, which would cut the
// name short once it reached a C path call.
bool IsPlainName(std::string_view name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos &&
           name.find('\\') == std::string_view::npos && name.find('\0') == std::string_view::npos;
}

// "Screenshot.png" -> "Screenshot (2).png" for n = 2.
std::filesystem::path Numbered(const std::filesystem::path& file, int n) {
    return file.parent_path() / (file.stem().string() + " (" + std::to_string(n) + ")" + file.extension().string());
}

} // namespace

std::optional<std::filesystem::path> Gallery::PicturesFolder() {
    // A variable that is set but empty counts as unset and falls through to the next choice.
    if (const char* pictures = std::getenv("XDG_PICTURES_DIR"); pictures && *pictures) return std::filesystem::path(pictures);
    if (const char* home = std::getenv("HOME"); home && *home) return std::filesystem::path(home) / "Pictures";
    return std::nullopt;
}

std::optional<std::filesystem::path> Gallery::SaveImageToGallery(const RgbImage& image, std::string_view album,
                                                                 std::string_view fileName) {
    if (!IsPlainName(album) || !IsPlainName(fileName)) {
        Log::Error("galeria: nome inválido \"" + std::string(album) + "/" + std::string(fileName) + "\"");
        return std::nullopt;
    }
    const auto pictures = PicturesFolder();
    if (!pictures) {
        Log::Error("galeria: sem pasta de imagens (nem XDG_PICTURES_DIR nem HOME)");
        return std::nullopt;
    }
    const std::filesystem::path folder = *pictures / std::string(album);
    std::error_code ec;
    // An album folder that already exists is not an error here; ec is set only when the folder
    // cannot be made.
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        Log::Error("galeria: não foi possível criar " + folder.string() + ": " + ec.message());
        return std::nullopt;
    }
    std::filesystem::path file = folder / std::string(fileName);
    // Two pictures in the same second share a name: the second must not replace the first.
    for (int n = 2; std::filesystem::exists(file, ec); ++n) file = Numbered(folder / std::string(fileName), n);
    if (!ScreenCapture::SavePng(image, file)) return std::nullopt;
#ifdef __EMSCRIPTEN__
    // A page's files vanish with it: the browser hands the picture to the player as a download.
    BrowserPage::OfferDownload(file, "image/png");
#endif
    return file;
}

} // namespace wc
