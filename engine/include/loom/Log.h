#pragma once
// Engine log: everything goes to standard error so that standard output stays the driver's.
#include <string_view>

namespace loom {

enum class LogPriority {
    debug,
    info,
    warning,
    error
};

void log(LogPriority priority, std::string_view tag, std::string_view message);
inline void logWarning(std::string_view message) { log(LogPriority::warning, "loom", message); }

// Tests may capture log lines; pass nullptr to restore standard error.
using LogSink = void (*)(LogPriority, std::string_view tag, std::string_view message, void* context);
void setLogSink(LogSink sink, void* context);

}  // namespace loom
