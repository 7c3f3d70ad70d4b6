#pragma once
// A stand-in for the desktop's link opener that writes the address it was given into a file. The file
// appears whole (written aside, then renamed), so a test that sees it never reads it half written.
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace wc::test {

inline std::vector<std::string> RecordingOpener(const std::filesystem::path& file) {
    const std::string to = file.string();
    return {"sh", "-c", "printf %s \"$0\" > \"" + to + ".part\" && mv \"" + to + ".part\" \"" + to + "\""};
}

// The opener runs as its own process: on a loaded machine it may take a few seconds to start.
inline bool WaitForFile(const std::filesystem::path& file) {
    for (int i = 0; i < 250 && !std::filesystem::exists(file); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    return std::filesystem::exists(file);
}

} // namespace wc::test
