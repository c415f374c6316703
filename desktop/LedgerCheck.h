#pragma once
// The prover's one door to the item ledger (game/ItemLedger.h): every item in its place,
// carried, placed, or used up. Builds without the ledger report that it is not built in.
#include <string>
#include <vector>

namespace loom {
class SettingsStore;
}

struct LedgerProblem {
    std::string item, problem;
};

bool itemLedgerBuiltIn();
// Empty when every item is accounted for (always empty without the ledger).
std::vector<LedgerProblem> checkItemLedger(loom::SettingsStore& store);
