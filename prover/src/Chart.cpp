/*
 * Turns a proof's milestones and dependencies into dot text and has Graphviz render it as SVG. The
 * text gets one node per milestone, styled by the prefix of its name, and one edge per dependency.
 * The SVG writer parses that same text back, so what chartDot() emits must stay valid dot. Without
 * TG_HAVE_GRAPHVIZ only the text can be had.
 */
#include "prover/Chart.h"

#ifdef TG_HAVE_GRAPHVIZ
#include <graphviz/cgraph.h>
#include <graphviz/gvc.h>
#endif

#include <map>
#include <memory>

#include "LockRows.h"

namespace {

struct NodeStyle {
    const char* prefix;
    const char* shape;
    const char* fill;
};

// Kinds of milestones, told apart by how the prover names them.
constexpr NodeStyle styles[] = {
    {"item ", "box", "#fde9b6"},
    {"lock ", "box", "#cfe3f7"},
    {"event ", "ellipse", "#e6e6e6"},
    {"escape", "doubleoctagon", "#b9e4b5"},
};
constexpr NodeStyle flagStyle{"", "box", "#ffffff"};

// The first matching prefix wins; a name with none of them is drawn as a flag.
const NodeStyle& styleOf(const std::string& name) {
    for (const NodeStyle& style : styles)
        if (name.starts_with(style.prefix)) return style;
    return flagStyle;
}

std::string quoted(const std::string& text) {
    std::string out = "\"";
    for (const char c : text) {
        if (c == '"') out += '\\';
        out += c;
    }
    return out + "\"";
}

}  // namespace

// A lock is shown with the flag it opens.
static std::string labelOf(const std::string& name) {
    // "lock 12" leaves "12" after its five-character prefix; std::stoi throws if no number
    // follows.
    if (!name.starts_with("lock ")) return name;
    const locks::LockRow* row = locks::rowOf(std::stoi(name.substr(5)));
    return row && row->opensFlag ? name + "\n" + row->opensFlag : name;
}

std::string chartDot(const prove::Result& result) {
    std::string dot = "digraph house {\n"
                      "  graph [rankdir=TB, ranksep=0.22, nodesep=0.1, fontname=\"DejaVu Sans\", fontsize=10];\n"
                      "  node [style=filled, fontname=\"DejaVu Sans\", fontsize=9, height=0.25, margin=\"0.05,0.02\"];\n"
                      "  edge [arrowsize=0.5, color=\"#555555\"];\n";
    for (const std::string& milestone : result.milestones) {
        const NodeStyle& style = styleOf(milestone);
        dot += "  " + quoted(milestone) + " [label=" + quoted(labelOf(milestone)) + ", shape=" + style.shape +
               ", fillcolor=\"" + style.fill + "\"];\n";
    }
    // Arrows name their ends by milestone, not by label, so a label can change without breaking
    // them.
    for (const prove::Dependency& arrow : result.dependencies) dot += "  " + quoted(arrow.from) + " -> " + quoted(arrow.to) + ";\n";
    dot += "}\n";
    return dot;
}

std::string writeChartSvg(const prove::Result& result, const std::filesystem::path& path) {
#ifndef TG_HAVE_GRAPHVIZ
    (void)result;
    (void)path;
    return "this build has no Graphviz to lay the chart out";
#else
    const std::string dot = chartDot(result);
    // Frees the context on every return, after the graph made below has been closed.
    const std::unique_ptr<GVC_t, int (*)(GVC_t*)> context(gvContext(), gvFreeContext);
    if (!context) return "Graphviz could not start";
    Agraph_t* graph = agmemread(dot.c_str());
    if (!graph) return "Graphviz could not read the chart";
    // Kept rather than returned at once, so that the layout and the graph are released after a
    // failure too.
    std::string problem;
    if (gvLayout(context.get(), graph, "dot") != 0) problem = "Graphviz could not lay the chart out";
    else if (gvRenderFilename(context.get(), graph, "svg", path.c_str()) != 0)
        problem = "could not write \"" + path.string() + "\"";
    gvFreeLayout(context.get(), graph);
    agclose(graph);
    return problem;
#endif
}
