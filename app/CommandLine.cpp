/*
 * Fills an AppOptions from the command line and decides whether the game runs at all. An empty
 * result means go on; a number is the exit code to stop with, 0 after help and 2 after a usage
 * error. Options that are not given keep the defaults of AppOptions.
 */
#include <CLI/CLI.hpp>

#include "app/AppOptions.h"

namespace wc {

std::optional<int> ParseCommandLine(int argc, char** argv, AppOptions& o) {
    CLI::App app{"Wheelie City: ride a motorbike through an open city and hold wheelies for money."};
    app.add_flag("--headless", o.headless, "Play without a window or sound (needs --script)");
    app.add_option("--script", o.script, "Play the steps of a JSON script")->check(CLI::ExistingFile);
    app.add_option("--trace", o.trace, "Write the script's trace samples to this file (one JSON line each)");
    app.add_option("--record", o.record, "Record this session's touches and keys as a script");
    app.add_option("--data-dir", o.dataDir, "Folder of the saved state (default ~/.local/share/wheelie-city)");
    app.add_option("--scene", o.scene, "Start in this scene (MainMenu, Game, TestTrack)");
    app.add_option("--seed", o.seed, "Seed of the random numbers (a script's own seed otherwise)");
    app.add_option("--width", o.width, "Window width in pixels")->check(CLI::Range(160, 7680));
    app.add_option("--height", o.height, "Window height in pixels")->check(CLI::Range(120, 4320));
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // Help is a success; anything else the parser refuses is a usage error, which the game exits 2 for.
        return app.exit(e) == 0 ? 0 : 2;
    }
    // RunGame takes the script out of its optional without testing it when headless, so this
    // combination has to stop here. The parser's own checks look at one option at a time and
    // cannot see it.
    if (o.headless && o.script.empty()) {
        std::fprintf(stderr, "--headless plays a script: give one with --script FILE\n");
        return 2;
    }
    if (!o.trace.empty() && o.script.empty()) {
        std::fprintf(stderr, "--trace writes the samples of a script: give one with --script FILE\n");
        return 2;
    }
    return std::nullopt;
}

} // namespace wc
