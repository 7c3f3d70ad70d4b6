/*
 * Sends each log line to every live LogCapture and then, if its level is high enough, to the
 * console through spdlog. Captures register themselves in a shared list on construction and leave
 * it on destruction, so Write can reach them without owning them.
 */
#include "platform/core/Log.h"

#include <algorithm>
#include <spdlog/spdlog.h>

namespace wc {
namespace {

// Created on first use, so logging works even during static initialisation.
std::vector<LogCapture*>& Captures() {
    static std::vector<LogCapture*> captures;
    return captures;
}

LogLevel& ConsoleLevel() {
    static LogLevel level = LogLevel::Info;
    return level;
}

} // namespace

void Log::Info(std::string_view text) { Write(LogLevel::Info, text); }
void Log::Warning(std::string_view text) { Write(LogLevel::Warning, text); }
void Log::Error(std::string_view text) { Write(LogLevel::Error, text); }
void Log::SetConsoleLevel(LogLevel minimum) { ConsoleLevel() = minimum; }

void Log::Write(LogLevel level, std::string_view text) {
    for (LogCapture* capture : Captures()) capture->lines_.push_back({level, std::string(text)});
    // Comes after the captures on purpose, and relies on the levels being declared in rising
    // severity.
    if (static_cast<int>(level) < static_cast<int>(ConsoleLevel())) return;
    switch (level) {
    case LogLevel::Info: spdlog::info("{}", text); break;
    case LogLevel::Warning: spdlog::warn("{}", text); break;
    case LogLevel::Error: spdlog::error("{}", text); break;
    }
}

LogCapture::LogCapture() { Captures().push_back(this); }

LogCapture::~LogCapture() { std::erase(Captures(), this); }

// The level must match exactly, so an error does not satisfy a search for a warning.
bool LogCapture::Contains(LogLevel level, std::string_view fragment) const {
    return std::any_of(lines_.begin(), lines_.end(), [&](const LogLine& line) {
        return line.level == level && line.text.find(fragment) != std::string::npos;
    });
}

} // namespace wc
