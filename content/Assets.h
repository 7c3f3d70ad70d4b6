#pragma once
// Where the designer data lives. Builds point at the source tree's assets/ folder; WHEELIE_ASSETS
// overrides it (a packaged game, or tests with broken data).
#include <filesystem>

#include "platform/core/Json.h"

namespace wc {

std::filesystem::path AssetDir();
std::filesystem::path AssetPath(const std::filesystem::path& relative);
// Loads a data file under assets/; errors name the file.
Json LoadAsset(const std::filesystem::path& relative);

} // namespace wc
