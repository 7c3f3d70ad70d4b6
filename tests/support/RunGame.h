#pragma once
// Runs the real executable and collects its exit status and output.
#include <string>
#include <vector>

namespace wc::test {

struct GameRun {
    int status = -1;
    std::string output;  // standard output and error together
};

GameRun RunGameExecutable(const std::vector<std::string>& args);
std::string ReadFile(const std::string& path);

} // namespace wc::test
