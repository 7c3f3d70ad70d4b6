#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace wc {

struct AppOptions {
    bool headless = false;
    std::string script;
    std::string trace;
    std::string record;
    std::string dataDir;
    std::string scene;
    std::optional<std::uint32_t> seed;
    int width = 1280;
    int height = 720;
};

// Parses the command line; prints help or the error itself and returns the exit code to stop with.
std::optional<int> ParseCommandLine(int argc, char** argv, AppOptions& options);

// Runs the game until the window closes or the script ends; returns the process exit status.
int RunGame(const AppOptions& options);

} // namespace wc
