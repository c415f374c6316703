#pragma once
// The platform's debug log: logcat on Android, the engine log everywhere else.

namespace platform {

// printf-style; the line is written at debug priority under the tag.
void logDebug(const char* tag, const char* format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 2, 3)))
#endif
    ;

}  // namespace platform
