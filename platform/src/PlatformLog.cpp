/*
 * Formats a printf-style debug message and hands it to Android's log or, elsewhere, to loom's as
 * one string.
 */
#include "platform/PlatformLog.h"

#include <cstdarg>
#include <cstdio>
#include <string>

#if defined(__ANDROID__)
#include <android/log.h>
#else
#include "loom/Log.h"
#endif

namespace platform {

void logDebug(const char* tag, const char* format, ...) {
    va_list args;
    va_start(args, format);
#if defined(__ANDROID__)
    __android_log_vprint(ANDROID_LOG_DEBUG, tag, format, args);
#else
    // Measuring uses up a va_list, so it runs on a copy and args is still fresh for the real
    // write.
    va_list measure;
    va_copy(measure, args);
    const int length = std::vsnprintf(nullptr, 0, format, measure);
    va_end(measure);
    std::string line;
    if (length > 0) {
        // The extra char takes the terminator vsnprintf writes: "abc" needs 4, then is cut back to
        // 3.
        line.resize(static_cast<std::size_t>(length) + 1);
        std::vsnprintf(line.data(), line.size(), format, args);
        line.resize(static_cast<std::size_t>(length));
    }
    loom::log(loom::LogPriority::debug, tag ? tag : "", line);
#endif
    va_end(args);
}

}  // namespace platform
