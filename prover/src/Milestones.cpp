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

// The chart: what every move that first does something needed before it. Milestones are
// numbered and each state's set of them made once: there are a hundred times more moves
// than states.
void Explorer::chart(Result& result) const {
    std::vector<std::string> names;
    std::map<std::string, int> numbers;
    auto numberOf = [&](const std::string& name) {
        const auto [at, added] = numbers.try_emplace(name, static_cast<int>(names.size()));
        if (added) names.push_back(name);
        return at->second;
    };
    using Held = std::vector<int>;  // sorted
    std::vector<Held> done(states_.size());
    for (std::size_t s = 0; s < states_.size(); ++s) {
        for (const std::string& name : milestonesOf(keysOf(s))) done[s].push_back(numberOf(name));
        std::sort(done[s].begin(), done[s].end());
    }
    std::map<int, Held> needs;  // milestone -> what held every time it happened
    auto happened = [&](int milestone, const Held& held) {
        const auto found = needs.find(milestone);
        if (found == needs.end()) {
            needs.emplace(milestone, held);
            return;
        }
        Held both;
        std::set_intersection(found->second.begin(), found->second.end(), held.begin(), held.end(), std::back_inserter(both));
        found->second = std::move(both);
    };
    for (const EdgeRecord& edge : edges_) {
        const Held& held = done[edge.from];
        const Held& reached = done[edge.to];
        Held fresh;
        std::set_difference(reached.begin(), reached.end(), held.begin(), held.end(), std::back_inserter(fresh));
        if (fresh.empty()) continue;
        for (const int event : edge.events) {
            if (event == events::stoveFireMain || event == events::stoveFireClose || event == events::batteryMarker ||
                event == events::droneMarker)
                continue;  // the fire and markers shown again on every visit
            const int name = numberOf("event " + std::to_string(event));
            happened(name, held);
            Held with = held;
            with.insert(std::lower_bound(with.begin(), with.end(), name), name);
            for (const int milestone : fresh) happened(milestone, with);
        }
        for (const int milestone : fresh) happened(milestone, held);
    }
    for (std::size_t s = 0; s < states_.size(); ++s)
        if (states_[s].escapes) happened(numberOf("escape"), done[s]);
    // Plain flags are the steps between: the chart keeps items, locks, events and the escape.
    auto kept = [&](int milestone) {
        const std::string& name = names[static_cast<std::size_t>(milestone)];
        return name.starts_with("item ") || name.starts_with("lock ") || name.starts_with("event ") || name == "escape";
    };
    std::erase_if(needs, [&](const auto& entry) { return !kept(entry.first); });
    for (auto& [milestone, held] : needs)
        std::erase_if(held, [&, milestone = milestone](int need) { return need == milestone || !kept(need); });
    for (const auto& [milestone, held] : needs) {
        result.milestones.insert(names[static_cast<std::size_t>(milestone)]);
        for (const int need : held) {
            // Only the nearest needs: one implied by another need is left out.
            const bool implied = std::any_of(held.begin(), held.end(), [&](int other) {
                const auto found = needs.find(other);
                return other != need && found != needs.end() && std::binary_search(found->second.begin(), found->second.end(), need);
            });
            if (!implied) result.dependencies.insert({names[static_cast<std::size_t>(need)], names[static_cast<std::size_t>(milestone)]});
        }
    }
}

}  // namespace prove
