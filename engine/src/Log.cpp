#include "loom/Log.h"

#include <cstdio>

namespace loom {

namespace {

// Where every log line of the process goes, and what the sink is given with each; setLogSink
// replaces both, and a null sink restores stderr.
LogSink currentSink = nullptr;
void* sinkContext = nullptr;

const char* priorityName(LogPriority priority) {
    switch (priority) {
        case LogPriority::debug: return "debug";
        case LogPriority::info: return "info";
        case LogPriority::warning: return "warning";
        case LogPriority::error: return "error";
    }
    return "?";
}

}  // namespace

void log(LogPriority priority, std::string_view tag, std::string_view message) {
    if (currentSink) {
        currentSink(priority, tag, message, sinkContext);
        return;
    }
    std::fprintf(stderr, "[%s] %.*s: %.*s\n", priorityName(priority), static_cast<int>(tag.size()), tag.data(),
                 static_cast<int>(message.size()), message.data());
}

void setLogSink(LogSink sink, void* context) {
    currentSink = sink;
    sinkContext = sink ? context : nullptr;
}

}  // namespace loom
