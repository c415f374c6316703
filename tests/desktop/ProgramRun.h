#pragma once
// The whole program run in this process, as the command line runs it.
//
//   const ProgramRun run = runTesselGrove({"--headless", "--script", "-", "--store", store}, "dump\n");
//   EXPECT_EQ(run.status, 0) << run.err;
//   const ProgramRun shown = runTesselGrove({"--script", "-"}, "dump\n", {{"DISPLAY", ":0"}});
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "Program.h"

struct ProgramRun {
    int status = 0;
    std::string out, err;
};

// Runs tessel-grove with these arguments, `input` as its standard input and only
// `environment` for an environment (by default no display, English).
inline ProgramRun runTesselGrove(const std::vector<std::string>& arguments, const std::string& input = "",
                                 const std::map<std::string, std::string>& environment = {{"LANG", "C.UTF-8"}}) {
    std::vector<std::string> words{"tessel-grove"};
    words.insert(words.end(), arguments.begin(), arguments.end());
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
