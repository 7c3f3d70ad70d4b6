/*
 * Every asset path and load goes through AssetDir, which rereads the environment on each call and
 * treats an empty variable as unset.
 */
#include "content/Assets.h"

#include <cstdlib>

#include "platform/core/DataFile.h"

namespace wc {

std::filesystem::path AssetDir() {
    if (const char* dir = std::getenv("WHEELIE_ASSETS"); dir && *dir) return dir;
    return WC_ASSET_DIR;
}

std::filesystem::path AssetPath(const std::filesystem::path& relative) { return AssetDir() / relative; }

Json LoadAsset(const std::filesystem::path& relative) { return LoadJsonFile(AssetPath(relative)); }

} // namespace wc
