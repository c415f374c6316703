/*
 * Picks the starting keys, from the named store or a new game, runs the prover, prints its report
 * and writes the chart if asked.
 */
#include "ProveCommand.h"

#include <ostream>

#include "prover/Chart.h"
#include "prover/Prover.h"
#include "state/SqliteStore.h"

int runProveCommand(const DesktopOptions& options, std::ostream& out, std::ostream& err) {
    prove::Options prover;
    if (options.store) {
        try {
            prover.start = readStoreSnapshot(*options.store);
        } catch (const StoreOpenError& error) {
            err << "error: --store: " << error.what() << '\n';
            return 2;
        }
        // Turns off the checks that expect the whole house to be seen, which a game already under
        // way may not meet.
        prover.fromNewGame = false;
    } else {
        prover.start = prove::newGame();
    }
    prover.progress = &err;

    const prove::Result result = prove::prove(prover);
    prove::printReport(result, out);
    if (options.chart) {
        if (const std::string problem = writeChartSvg(result, *options.chart); !problem.empty()) {
            err << "error: --chart: " << problem << '\n';
            // A fault outranks a chart that could not be written.
            return result.fault ? 1 : 2;
        }
        err << "prove: chart written to " << options.chart->string() << '\n';
    }
    return result.fault ? 1 : 0;
}
