/*
 * Runs the game through the shell and gathers its output until the pipe closes, and reads whole
 * files for the tests.
 */
#include "support/RunGame.h"

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace wc::test {
namespace {
std::string Quote(const std::string& s) {
    std::string q = "'";
    // A single quote closes the string, adds an escaped quote and reopens it: it's becomes
    // 'it'\''s'.
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}
} // namespace

GameRun RunGameExecutable(const std::vector<std::string>& args) {
    std::string command = Quote(WC_GAME_EXE);
    for (const std::string& a : args) command += " " + Quote(a);
    command += " 2>&1";
    GameRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    std::array<char, 4096> buffer{};
    while (std::size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe)) run.output.append(buffer.data(), n);
    const int raw = pclose(pipe);
    // A shell ended by a signal has no exit code, so it reads as -1, like a failed popen.
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return run;
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

} // namespace wc::test
