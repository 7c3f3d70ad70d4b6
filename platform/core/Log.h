#pragma once
// The game's log: information, warning and error lines. Tests capture lines with LogCapture.
#include <string>
#include <string_view>
#include <vector>

namespace wc {

enum class LogLevel { Info, Warning, Error };

class Log {
public:
    static void Info(std::string_view text);
    static void Warning(std::string_view text);
    static void Error(std::string_view text);
    static void Write(LogLevel level, std::string_view text);
    // Lines below this level stay off the console (headless runs show warnings and errors only);
    // captures still see every line.
    static void SetConsoleLevel(LogLevel minimum);
};

struct LogLine {
    LogLevel level = LogLevel::Info;
    std::string text;
};

// Records every line written while it is alive (nested captures all see the lines).
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogLine>& lines() const { return lines_; }
    bool Contains(LogLevel level, std::string_view fragment) const;

private:
    friend class Log;
    std::vector<LogLine> lines_;
};

} // namespace wc
