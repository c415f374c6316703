/*
 * Copies the registry's main views and events into sets, so an id added there is required too.
 */
#include "prover/Coverage.h"

#include "registry/Ids.h"

namespace prove {

std::set<int> mainViewsToReach() { return {view_code::every.begin(), view_code::every.end()}; }

std::set<int> eventsToRaise() {
    const auto every = events::every();
    return {every.begin(), every.end()};
}

}  // namespace prove
