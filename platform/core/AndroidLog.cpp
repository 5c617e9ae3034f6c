// Built only for Android: the log's lines in logcat, where Android keeps an app's log.
#include <android/log.h>

#include <string>

#include "platform/core/Log.h"

namespace platform {

void WriteToLogcat(LogLevel level, std::string_view message) {
    const std::string line(message);  // logcat takes a terminated string
    __android_log_write(level == LogLevel::Error ? ANDROID_LOG_ERROR : ANDROID_LOG_INFO, "Tessarel", line.c_str());
}

}  // namespace platform
