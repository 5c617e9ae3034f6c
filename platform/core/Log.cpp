/*
 * Info() and Error() feed Write(), which passes a message to standard error, logcat and the sink
 * under one lock. SetSink() and SetQuiet() take the same lock, so neither changes anything halfway
 * through a line. LogCapture chains its own sink in front of the earlier one and puts that back
 * when destroyed, so nested captures must end in reverse order.
 */
#include "platform/core/Log.h"

#include <cstdio>
#include <mutex>

namespace platform {

#ifdef __ANDROID__
// Android drops standard error: every line goes to logcat as well (AndroidLog.cpp).
void WriteToLogcat(LogLevel level, std::string_view message);
#endif

namespace {
Log::Sink g_sink;
bool g_quiet = false;
// Completion handlers of device services may log from their own threads; lines stay whole.
std::mutex g_mutex;
}  // namespace

void Log::Info(std::string_view message) { Write(LogLevel::Info, message); }
void Log::Error(std::string_view message) { Write(LogLevel::Error, message); }

void Log::Write(LogLevel level, std::string_view message) {
    std::lock_guard<std::mutex> lock(g_mutex);
    if (!g_quiet) {
        // The length is passed because a string_view need not end in a zero.
        std::fprintf(stderr, "%s %.*s\n", level == LogLevel::Error ? "E" : "I", static_cast<int>(message.size()),
                     message.data());
    }
#ifdef __ANDROID__
    WriteToLogcat(level, message);
#endif
    if (g_sink) g_sink(level, std::string(message));
}

Log::Sink Log::SetSink(Sink sink) {
    std::lock_guard<std::mutex> lock(g_mutex);
    Sink previous = std::move(g_sink);
    g_sink = std::move(sink);
    return previous;
}

// Silences standard error only; logcat and the sink still receive each line.
void Log::SetQuiet(bool quiet) {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_quiet = quiet;
}

LogCapture::LogCapture() {
    m_previous = Log::SetSink([this](LogLevel level, const std::string& text) {
        m_lines.push_back({level, text});
        if (m_previous) m_previous(level, text);
    });
}

LogCapture::~LogCapture() { Log::SetSink(std::move(m_previous)); }

int LogCapture::CountErrors() const {
    int n = 0;
    for (const Line& line : m_lines) n += line.level == LogLevel::Error;
    return n;
}

// Looks within single lines, so text spread over two is not found.
bool LogCapture::Contains(std::string_view text) const {
    for (const Line& line : m_lines)
        if (line.text.find(text) != std::string::npos) return true;
    return false;
}

}  // namespace platform
