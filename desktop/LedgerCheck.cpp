/*
 * Passes the item check on to the ledger when its header is there at build time, and otherwise
 * answers false and an empty list.
 */
#include "LedgerCheck.h"

#if __has_include("game/ItemLedger.h")
#include "game/ItemLedger.h"
#define TG_HAVE_ITEM_LEDGER 1
#endif

bool itemLedgerBuiltIn() {
#ifdef TG_HAVE_ITEM_LEDGER
    return true;
#else
    return false;
#endif
}

std::vector<LedgerProblem> checkItemLedger([[maybe_unused]] loom::SettingsStore& store) {
    std::vector<LedgerProblem> problems;
#ifdef TG_HAVE_ITEM_LEDGER
    for (const ledger::Finding& finding : ledger::check(store)) problems.push_back({finding.item, finding.problem});
#endif
    return problems;
}
