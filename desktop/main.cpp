#include <csignal>
#include <cstdlib>
#include <iostream>

#include "Program.h"

int main(int argc, char** argv) {
    // Past a file-size limit a write then fails with EFBIG, which the store reports and
    // survives, instead of the signal killing the game without a word.
    std::signal(SIGXFSZ, SIG_IGN);
    return runProgram(argc, argv, std::cin, std::cout, std::cerr, [](const char* name) { return std::getenv(name); });
}
