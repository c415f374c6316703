#pragma once
// What every scene class builds with: one scene around one new layer of the class, the ad
// picture that tall screens show under the banner, and what makes a layer modal.
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "loom/Button.h"
#include "loom/Geometry.h"
#include "loom/Node.h"

// A new engine scene named sceneName holding a new Layer (Layer::create(args...)), itself
// named layerName when it is not empty; the scene stays empty when the layer cannot be built.
template <class Layer, class... Args>
loom::Ref<loom::Scene> makeScene(std::string_view sceneName, std::string_view layerName, Args&&... args) {
    loom::Ref<loom::Scene> scene = loom::Scene::create();
    scene->setName(std::string(sceneName));
    if (loom::Ref<Layer> layer = Layer::create(std::forward<Args>(args)...)) {
        if (layerName.empty()) scene->addChild(layer);
        else scene->addChild(layer, 0, std::string(layerName));
    }
    return scene;
}

// Modal layers claim every touch that starts on them, so nothing below sees one (their own
// buttons lie above and get their touches first), and darken the screen with this alpha.
inline constexpr std::uint8_t modalShadeAlpha = 230;
void claimEveryTouch(loom::Node& layer);

// The picture of the device language ("ad01jp.jpg" / "ad01en.jpg") centred 140 units below
// the top of a screen of this size; the caller gives it its handler and its place.
inline constexpr float adPictureBelowTop = 140;
loom::Ref<loom::ImageButton> makeAdPicture(loom::Size screen);
