#pragma once
#include <cstdint>
#include <memory>
#include <string>

namespace wc {

struct AppOptions;
class ScriptPlayer;

// Plays the script to its end at its fixed frame time, with no window.
void RunHeadless(ScriptPlayer& player);
// Opens the window and plays until it closes (or until the script, if any, ends).
int RunWindowed(const AppOptions& options, std::unique_ptr<ScriptPlayer> player, std::uint32_t seed,
                const std::string& scene);

} // namespace wc
