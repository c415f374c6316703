#pragma once
// The director runs one scene at a time, steps actions and updates once per frame,
// dispatches touches, and owns the engine's shared services.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "loom/Action.h"
#include "loom/Application.h"
#include "loom/Files.h"
#include "loom/Geometry.h"
#include "loom/Node.h"
#include "loom/Settings.h"
#include "loom/Sound.h"
#include "loom/Texture.h"
#include "loom/Touch.h"

namespace loom {

enum class ResolutionPolicy {
    showAll,
    noBorder
};

// The GL view stands for the output surface: its frame size in pixels and the design
// resolution mapped onto it. The frame is empty until the application creates the view.
struct View {
    std::string name;
    Size frameSize{};
    std::optional<Size> designSize;  // unset: design units equal frame pixels
    ResolutionPolicy policy = ResolutionPolicy::showAll;
};

// A scene change in progress: out fades to the colour, the scenes swap, in fades back.
struct Transition {
    Ref<Scene> incoming;
    Color3 color = colors::black;
    double duration = 0, elapsed = 0;
    bool swapped = false;
    // 0..255 of the colour over the screen at this moment.
    std::uint8_t overlayAlpha() const;
};

class Director {
public:
    static Director& instance();
    ~Director();
    Director(const Director&) = delete;
    Director& operator=(const Director&) = delete;
    // Back to a clean engine: no scene, no view, empty caches, no search paths, no sound
    // history, default settings store and device, clock at 0 (tests). Installed back ends
    // (renderer, audio, text measurer, particle reader) stay.
    void reset();

    // Output surface and resolution.
    void setView(View view) {
        view_ = std::move(view);
        hasView_ = true;
        noteChange();
    }
    bool hasView() const { return hasView_; }
    void createView(std::string name, Size frameSize);
    View& view() { return view_; }
    void setDesignResolution(Size design, ResolutionPolicy policy);
    Size designSize() const;
    // The part of the design area that is visible on the frame, in design units.
    Size visibleSize() const;
    Vec2 visibleOrigin() const;
    // Frame pixels (origin top left, as windows report them) to design units (origin lower left).
    Vec2 frameToDesign(Vec2 framePoint) const;
    void setShowStats(bool show) { showStats_ = show; }
    bool showStats() const { return showStats_; }
    void setFrameInterval(double seconds) { frameInterval_ = seconds; }
    double frameInterval() const { return frameInterval_; }

    // Scenes. Replacement happens at the start of the next frame, never inside a dispatch.
    void runWithScene(Ref<Scene> scene);
    void replaceScene(Ref<Scene> scene);
    void replaceSceneWithFade(Ref<Scene> scene, double seconds, Color3 color = colors::black);
    // The scene now shown (the outgoing one during the first half of a fade).
    Ref<Scene> runningScene() const { return running_; }
    // The scene that is running or, during a transition, the incoming one.
    Ref<Scene> currentScene() const;
    const std::optional<Transition>& transition() const { return transition_; }

    // The frame loop. drawFrame(dt) steps updates and actions by dt and draws. A frame is one
    // settings-store step, and so is each touch phase delivered below.
    void drawFrame(double dt);
    // At least this often, in seconds of the frame clock, the saved steps are made durable.
    static constexpr double storeSyncSeconds = 60;
    void stopAnimation() { animating_ = false; }
    void startAnimation() { animating_ = true; }
    bool animating() const { return animating_; }
    // Virtual seconds stepped since reset.
    double time() const { return time_; }
    std::uint64_t frameCount() const { return frames_; }
    // Called after each frame's logic to draw (installed by a window back end).
    void setRenderer(std::function<void(Director&)> renderer) { renderer_ = std::move(renderer); }

    // What the screen shows. Everything that alters the picture of the running scene (a node
    // drawn differently, added or removed, a scene swapped, a fade, a new picture, the view)
    // calls noteChange(); a renderer draws only while pictureChanged() and then calls
    // pictureDrawn(), so a still scene costs no drawing at all.
    void noteChange() { ++changes_; }
    bool pictureChanged() const { return changes_ != drawnChanges_; }
    void pictureDrawn() { drawnChanges_ = changes_; }
    // Seconds from the last frame until a step is due that may change something: 0 while
    // something acts every frame (a running move or fade, a transition, particles, a node
    // updated every frame), the time left of the nearest delay, infinity when nothing waits.
    // A frame loop with nothing to draw may sleep that long and then step the whole time.
    double secondsToNextStep() const;

    // Touches, in design units of the screen. Ignored during a transition (and while one is
    // asked for but not yet begun). A touch id that begins again before it ended is first
    // cancelled for its old claimers.
    void touchBegan(Vec2 location, int id = 0);
    void touchMoved(Vec2 location, int id = 0);
    void touchEnded(Vec2 location, int id = 0);
    void touchCancelled(Vec2 location, int id = 0);
    // A key pressed: the first node bound to it that a touch would reach first (on screen, in
    // the running scene, with a listener) is tapped at its centre, began and ended. False when
    // no such node is on the screen, or during a transition, as for touches.
    bool pressKey(Key key);

    // Per-frame updates and actions (used by Node).
    void scheduleUpdate(const Ref<Node>& node);
    void unscheduleUpdate(const Node* node);
    void addAction(const Ref<Node>& target, ActionRef action);
    void removeActionsOf(const Node* target);
    std::size_t actionCountOf(const Node* target) const;

    // Shared services.
    TextureCache& textures() { return textures_; }
    FileSearch& files() { return files_; }
    SoundPlayer& sound() { return sound_; }
    DeviceInfo& device() { return device_; }
    SettingsStore& settings();
    void setSettings(std::unique_ptr<SettingsStore> store) { settings_ = std::move(store); }
    // The engine's purge of cached data.
    void purgeCachedData() { textures_.purgeUnused(); }

private:
    Director();
    struct Impl;
    std::unique_ptr<Impl> impl_;
    View view_;
    bool hasView_ = false, showStats_ = false, animating_ = true;
    double frameInterval_ = 1.0 / 60;
    double time_ = 0;
    double lastStoreSync_ = 0;
    std::uint64_t frames_ = 0;
    std::uint64_t changes_ = 1, drawnChanges_ = 0;
    void swapTo(Ref<Scene> scene);
    void applyPendingScene();
    void advanceTransition(double dt);
    // Steps the actions from index `first` on that are there now; the index past them.
    std::size_t stepActions(std::size_t first, double dt);
    // Those started since `first` (and those they start) take a step of no time.
    std::size_t stepStartedActions(std::size_t first);
    void runUpdates(double dt);
    Ref<Scene> running_;
    std::optional<Transition> transition_;
    std::function<void(Director&)> renderer_;
    TextureCache textures_;
    FileSearch files_;
    SoundPlayer sound_;
    DeviceInfo device_;
    std::unique_ptr<SettingsStore> settings_;
};

inline Director& director() { return Director::instance(); }

}  // namespace loom
