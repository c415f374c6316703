#pragma once
// The application object: configures the engine at launch and starts the first scene.
#include <array>
#include <limits>
#include <optional>
#include <string_view>

#include "loom/Application.h"
#include "loom/Director.h"
#include "loom/Geometry.h"

// One row of the design resolution table. A row applies to its platform when the frame
// height h satisfies minFrameHeight <= h < belowFrameHeight.
struct DesignResolutionRule {
    loom::Platform platform;
    float minFrameHeight;
    float belowFrameHeight;
    loom::Size design;
    loom::ResolutionPolicy policy;
};

inline constexpr float anyFrameHeight = std::numeric_limits<float>::infinity();

inline constexpr std::array<DesignResolutionRule, 4> designResolutionRules{{
    {.platform = loom::Platform::android, .minFrameHeight = 0, .belowFrameHeight = anyFrameHeight, .design = {640, 1136}, .policy = loom::ResolutionPolicy::showAll},
    {.platform = loom::Platform::iphone, .minFrameHeight = 1136, .belowFrameHeight = anyFrameHeight, .design = {640, 1136}, .policy = loom::ResolutionPolicy::noBorder},
    {.platform = loom::Platform::iphone, .minFrameHeight = 0, .belowFrameHeight = 1136, .design = {640, 960}, .policy = loom::ResolutionPolicy::noBorder},
    {.platform = loom::Platform::ipad, .minFrameHeight = 0, .belowFrameHeight = anyFrameHeight, .design = {640, 960}, .policy = loom::ResolutionPolicy::showAll},
}};

struct DesignResolution {
    loom::Size design;
    loom::ResolutionPolicy policy;
};

// The first matching row; nullopt keeps the engine's default (design units = frame pixels).
std::optional<DesignResolution> designResolutionFor(loom::Platform platform, loom::Size frameSize);

// Appended behind any search paths already registered, in this order. Rooms 2 and 4 have
// no folders of their own.
inline constexpr std::array<std::string_view, 19> assetSearchPaths{
    "room/main",
    "room/d0",
    "room/d1",
    "room/d3",
    "room/d5",
    "room/d6",
    "roomParts/item",
    "roomParts/p0",
    "roomParts/p1",
    "roomParts/p3",
    "roomParts/p5",
    "roomParts/p6",
    "UI",
    "Sound",
    "Item",
    "TwitterSend",
    "SelfAd",
    "res",
    "fonts",
};

inline constexpr std::string_view glViewName = "Quillmere";

enum class FirstScene {
    standard,  // the loading scene
    game,      // straight into the game scene, for development
};

// The frame the game is drawn for, in pixels, where the platform does not give one.
inline constexpr loom::Size gameFrameSize{640, 1136};

struct LaunchOptions {
    loom::Size frameSize = gameFrameSize;  // the GL view's frame when the launch has to create it
    FirstScene firstScene = FirstScene::standard;
};

class AppDelegate : public loom::Application {
public:
    explicit AppDelegate(LaunchOptions options = {}) : options_(options) {}

    ContextAttributes contextAttributes() const override;
    bool didFinishLaunching() override;
    // Only the frame loop stops and starts: every change is already saved, and sound goes on.
    void didEnterBackground() override;
    void willEnterForeground() override;

private:
    LaunchOptions options_;
};
