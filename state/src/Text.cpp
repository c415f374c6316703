/*
 * Picks a pair's Japanese or English text by the device's language, never returning null.
 */
#include "state/Text.h"

#include "loom/Director.h"

namespace text {

bool japanese() { return loom::director().device().language == loom::Language::japanese; }

const char* choose(const Pair& pair) {
    const char* chosen = japanese() ? pair.jp : pair.en;
    return chosen ? chosen : "";
}

}  // namespace text
