#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

const char* LogLevelName(LogLevel level);

// The engine's log. Messages are plain text; by default they go to stderr.
// A LogCapture collects them instead, which is how tests read what was said.
class Log {
public:
    static void Info(std::string_view message) { Write(LogLevel::Info, message); }
    static void Warning(std::string_view message) { Write(LogLevel::Warning, message); }
    static void Error(std::string_view message) { Write(LogLevel::Error, message); }
    static void Write(LogLevel level, std::string_view message);

    using Sink = std::function<void(LogLevel, std::string_view)>;
    // Replaces the sink; returns the previous one. An empty sink restores stderr.
    static Sink SetSink(Sink sink);
    // Messages below this level are dropped (Info by default).
    static void SetMinimumLevel(LogLevel level);
};

struct LogEntry {
    LogLevel level;
    std::string message;
};

// Collects every log message written while it lives; restores the previous sink after.
class LogCapture {
public:
    explicit LogCapture(bool echo = false);
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogEntry>& Entries() const { return _entries; }
    // True when some message at `level` contains `fragment`.
    bool Contains(LogLevel level, std::string_view fragment) const;
    int Count(LogLevel level) const;
    void Clear() { _entries.clear(); }

private:
    std::vector<LogEntry> _entries;
    Log::Sink _previous;
    bool _echo;
};

}  // namespace engine
