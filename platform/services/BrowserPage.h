#pragma once
// What only the browser page can do for the device services: hand a file to the player as a download
// (the browser's form of a picture saved to the gallery) and open an address in a new tab. Only the
// browser build has these; the desktop keeps folders and an opener program.
#include <filesystem>
#include <string_view>

namespace wc::BrowserPage {

void OfferDownload(const std::filesystem::path& file, std::string_view mimeType);
bool OpenInNewTab(std::string_view url);

} // namespace wc::BrowserPage
