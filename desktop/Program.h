#pragma once
// The whole desktop program behind main(), so tests can run it in-process.
#include <iosfwd>

#include <string_view>

#include "Options.h"

// The window's title and the name its screenshots are saved under.
inline constexpr std::string_view windowTitle = "Escape Game Tessel Grove";
inline constexpr std::string_view screenshotName = "tessel-grove";

// Exit status: 0 done, 1 a failure at run time, 2 bad command line or script.
int runProgram(int argc, const char* const* argv, std::istream& in, std::ostream& out, std::ostream& err,
               const EnvironmentLookup& environment);
