#pragma once
// A fresh folder per test (the shared one), and in-process runs of the whole program.
#include <gtest/gtest.h>

#include <initializer_list>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "Program.h"
#include "TempFolder.h"

struct ProgramRun {
    int status = 0;
    std::string out, err;
};

// Runs tessel-grove with these arguments, the script on standard input, and a fixed
// environment (no display, English).
inline ProgramRun runTesselGrove(std::initializer_list<std::string> arguments, const std::string& input = "",
                                 std::map<std::string, std::string> environment = {{"LANG", "C.UTF-8"}}) {
    std::vector<std::string> words{"tessel-grove"};
    words.insert(words.end(), arguments);
    std::vector<const char*> argv;
    argv.reserve(words.size());
    for (const std::string& word : words) argv.push_back(word.c_str());
    std::istringstream in(input);
    std::ostringstream out, err;
    ProgramRun run;
    run.status = runProgram(static_cast<int>(argv.size()), argv.data(), in, out, err, [&](const char* name) -> const char* {
        const auto found = environment.find(name);
        return found == environment.end() ? nullptr : found->second.c_str();
    });
    run.out = out.str();
    run.err = err.str();
    return run;
}
