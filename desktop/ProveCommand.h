#pragma once
// tessel-grove --prove [--store FILE] [--chart FILE.svg]: the proof on the command line.
// Exit 0 when proved, 1 on a fault (with its path), 2 on a store that cannot be read.
#include <iosfwd>

#include "Options.h"

int runProveCommand(const DesktopOptions& options, std::ostream& out, std::ostream& err);
