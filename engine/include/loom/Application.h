#pragma once
// What the engine knows of the device, and the application's entry points.
#include <string>

namespace loom {

enum class Platform {
    android,
    iphone,
    ipad,
    other
};
enum class Language {
    japanese,
    english,
    other
};

struct DeviceInfo {
    Platform platform = Platform::other;
    Language language = Language::english;
};

// The application object: the engine calls these four entry points.
class Application {
public:
    virtual ~Application() = default;
    struct ContextAttributes {
        int red = 8, green = 8, blue = 8, alpha = 8, depth = 24, stencil = 8;
    };
    virtual ContextAttributes contextAttributes() const { return {}; }
    virtual bool didFinishLaunching() = 0;
    virtual void didEnterBackground() = 0;
    virtual void willEnterForeground() = 0;
};

}  // namespace loom
