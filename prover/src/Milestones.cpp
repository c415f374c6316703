// The puzzle-dependency chart of a proof: what held every time something first happened.
#include <algorithm>
#include <iterator>
#include <map>

#include "EventTimelines.h"
#include "Explorer.h"
#include "LockRows.h"

namespace prove {
namespace {

// Things done, as the chart names them.
std::string milestoneOfKey(const std::string& key, int value) {
    for (const locks::LockRow& row : locks::lockRows())
        if (row.opensFlag && key == row.opensFlag) return "lock " + std::to_string(row.id);
    std::string name = key.starts_with("_") ? "item " + key.substr(1) : key;
    if (value > 1) name += "=" + std::to_string(value);
    return name;
}

std::set<std::string> milestonesOf(const StoreSnapshot& keys) {
    std::set<std::string> done;
    for (const auto& [key, value] : keys) {
        if (isBookkeeping(key)) continue;
        const int stored = loom::storedAsInt(value);
        for (int v = 1; v <= stored && v <= 2; ++v) done.insert(milestoneOfKey(key, v));
    }
    return done;
}

}  // namespace

// The chart: what every move that first does something needed before it.
void Explorer::chart(Result& result) const {
    std::map<std::string, std::set<std::string>> needs;  // milestone -> what held every time it happened
    auto happened = [&](const std::string& milestone, const std::set<std::string>& held) {
        const auto found = needs.find(milestone);
        if (found == needs.end()) {
            needs.emplace(milestone, held);
            return;
        }
        std::set<std::string> both;
        std::set_intersection(found->second.begin(), found->second.end(), held.begin(), held.end(), std::inserter(both, both.begin()));
        found->second = std::move(both);
    };
    for (const EdgeRecord& edge : edges_) {
        const std::set<std::string> held = milestonesOf(states_[edge.from].keys);
        const std::set<std::string> reached = milestonesOf(states_[edge.to].keys);
        std::set<std::string> fresh;
        std::set_difference(reached.begin(), reached.end(), held.begin(), held.end(), std::inserter(fresh, fresh.begin()));
        for (const int event : edge.events) {
            if (event == events::stoveFireMain || event == events::stoveFireClose || event == events::batteryMarker ||
                event == events::droneMarker)
                continue;  // the fire and markers shown again on every visit
            if (fresh.empty()) continue;
            const std::string name = "event " + std::to_string(event);
            happened(name, held);
            for (const std::string& done : fresh) happened(done, [&] { auto with = held; with.insert(name); return with; }());
        }
        for (const std::string& done : fresh) happened(done, held);
    }
    for (const State& state : states_)
        if (state.escapes) happened("escape", milestonesOf(state.keys));
    // Plain flags are the steps between: the chart keeps items, locks, events and the escape.
    auto kept = [](const std::string& name) {
        return name.starts_with("item ") || name.starts_with("lock ") || name.starts_with("event ") || name == "escape";
    };
    std::erase_if(needs, [&](const auto& entry) { return !kept(entry.first); });
    for (auto& [milestone, held] : needs) {
        held.erase(milestone);
        std::erase_if(held, [&](const std::string& need) { return !kept(need); });
    }
    for (const auto& [milestone, held] : needs) {
        result.milestones.insert(milestone);
        for (const std::string& need : held) {
            // Only the nearest needs: one implied by another need is left out.
            const bool implied = std::any_of(held.begin(), held.end(), [&](const std::string& other) {
                const auto found = needs.find(other);
                return other != need && found != needs.end() && found->second.contains(need);
            });
            if (!implied) result.dependencies.insert({need, milestone});
        }
    }
}

}  // namespace prove
