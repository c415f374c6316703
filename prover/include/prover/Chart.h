#pragma once
// The puzzle-dependency chart of a proof, laid out by Graphviz: items, locks, events, flags
// and the escape as boxes, an arrow from what is needed to what it opens.
#include <filesystem>
#include <string>

#include "prover/Prover.h"

// The chart in Graphviz's dot language.
std::string chartDot(const prove::Result& result);
// Lays the chart out and writes it as SVG; "" or what went wrong.
std::string writeChartSvg(const prove::Result& result, const std::filesystem::path& path);
