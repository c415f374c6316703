/*
 * The prover's entry points: each call of prove or replay builds its own Explorer from the options
 * and hands the work to it, so no exploration state is carried from one call to the next.
 * printReport puts a result into words.
 */
#include "prover/Prover.h"

#include <ostream>

#include "Explorer.h"
#include "app/HeadlessEngine.h"
#include "state/Keys.h"

namespace prove {

StoreSnapshot newGame() {
    // A reset leaves the share texts and stale entries, which change nothing; a new game
    // store holds nothing else.
    return {{keys::arrPartsSize, 0}};
}

Result prove(const Options& options) {
    // Declared before the explorer, so it outlives it and also covers its destruction.
    const QuietLog quiet;
    Explorer explorer(options);
    return explorer.run();
}

StoreSnapshot replay(const Options& options, const std::vector<std::string>& lines) {
    const QuietLog quiet;
    Explorer explorer(options);
    return explorer.replay(lines);
}

void printReport(const Result& result, std::ostream& out) {
    // A fault ends the report early: the counts of views, milestones and arrows are printed only
    // for a proof.
    if (result.fault) {
        out << "not proved (" << result.fault->check << "): " << result.fault->what << '\n';
        if (result.fault->path.empty()) {
            out << "no path: no state reached from the start shows it\n";
        } else {
            out << "the shortest way there, as driver lines from the start:\n";
            for (const std::string& line : result.fault->path) out << line << '\n';
        }
        out << "explored: " << result.states << " states, " << result.moves << " moves\n";
        return;
    }
    out << "views: " << result.views << " views walked under the states' flags\n";
    out << "chart: " << result.milestones.size() << " milestones, " << result.dependencies.size() << " arrows\n";
    out << "proved: " << result.states << " states, " << result.moves << " moves; the escape is reachable from every state\n";
}

}  // namespace prove
