#pragma once
// The platform log: information and error lines to standard error (and on Android to logcat, under
// the tag "Tessarel"), with a hook for tests. Any thread may write to it; a sink is called with the
// log locked, so it must not log itself.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class LogLevel { Info, Error };

class Log {
public:
    using Sink = std::function<void(LogLevel, const std::string&)>;

    static void Info(std::string_view message);
    static void Error(std::string_view message);
    static void Write(LogLevel level, std::string_view message);

    // Replaces the extra sink (called in addition to standard error); returns the previous one.
    static Sink SetSink(Sink sink);
    // Standard error output can be silenced, for benchmarks and noisy tests.
    static void SetQuiet(bool quiet);
};

// Collects what is logged while it lives; tests read Lines().
class LogCapture {
public:
    struct Line {
        LogLevel level;
        std::string text;
    };
    LogCapture();
    ~LogCapture();
    const std::vector<Line>& Lines() const { return m_lines; }
    int CountErrors() const;
    bool Contains(std::string_view text) const;

private:
    std::vector<Line> m_lines;
    Log::Sink m_previous;
};

}  // namespace platform
