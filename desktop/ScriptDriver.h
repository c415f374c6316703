#pragma once
// The script driver: plays driver commands against the running engine, one per line,
// and reports what the game shows as JSON on its output stream.
#include <functional>
#include <iosfwd>
#include <string>

#include <nlohmann/json.hpp>

#include "app/DriverLines.h"

class DesktopHost;

// Driver numbers printed with three decimals at most, -0 as 0.
double roundedForDump(double value);

class ScriptDriver {
public:
    static constexpr double frameSeconds = driverFrameSeconds;
    // Writes a screenshot; returns "" or what went wrong.
    using ScreenshotWriter = std::function<std::string(const std::string& path)>;

    ScriptDriver(std::ostream& out, std::ostream& err, DesktopHost* host = nullptr);

    // Plays the script to its end or to quit: 0; a bad line: 2; a command that failed: 1.
    int run(std::istream& script);
    // Runs one command; returns "" or what went wrong.
    std::string execute(const ScriptCommand& command);

    nlohmann::ordered_json dump();
    nlohmann::ordered_json tree();

    void setScreenshotWriter(ScreenshotWriter writer) { screenshot_ = std::move(writer); }

private:
    // Flushed at once: a reader on a pipe sees each line as its command ends.
    void printLine(const std::string& line);

    std::ostream& out_;
    std::ostream& err_;
    DesktopHost* host_;
    ScreenshotWriter screenshot_;
};

// The default screenshot writer: the SDL back end's off-screen drawing, when built in.
std::string writeScreenshot(const std::string& path);
