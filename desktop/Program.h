#pragma once
// The whole desktop program behind main(), so tests can run it in-process.
#include <iosfwd>

#include "Options.h"

// Exit status: 0 done, 1 a failure at run time, 2 bad command line or script.
int runProgram(int argc, const char* const* argv, std::istream& in, std::ostream& out, std::ostream& err,
               const EnvironmentLookup& environment);
