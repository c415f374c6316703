#pragma once
// What the screens share: the click their buttons make first.
#include "loom/Director.h"
#include "state/Effects.h"
#include "state/Text.h"

namespace screens {

inline void playClick() { playEffect("fClick_01"); }

}  // namespace screens
