#include <cstdlib>
#include <iostream>

#include "Program.h"

int main(int argc, char** argv) {
    return runProgram(argc, argv, std::cin, std::cout, std::cerr, [](const char* name) { return std::getenv(name); });
}
