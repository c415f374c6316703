#pragma once
// The base of the layers laid over a screen (the settings menu, how-to and the reset
// confirmation): named, as large as the visible area, claiming every touch that starts on
// it, and darkened by a black cover that carries the layer's elements.
#include <string_view>

#include "loom/Node.h"

namespace screens {

class ModalLayer : public loom::Layer {
protected:
    // The whole set-up of a modal layer named `name`; returns the cover to lay elements on.
    loom::Ref<loom::ColorLayer> coverScreen(std::string_view name);
};

}  // namespace screens
