#include "loom/Director.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>

#include "loom/Log.h"

namespace loom {

namespace {

struct ListenerSlot {
    WeakRef<Node> node;
    Ref<TouchListener> listener;
};

// Drawing order is: children with z < 0, the node, children with z >= 0. Touches go the
// other way round, so the node drawn on top is asked first. Hidden subtrees get nothing.
void collectListeners(const Ref<Node>& node, std::vector<ListenerSlot>& slots) {
    if (!node->visible()) return;
    const auto& children = node->children();
    auto child = children.rbegin();
    for (; child != children.rend() && (*child)->zOrder() >= 0; ++child) collectListeners(*child, slots);
    for (const Ref<TouchListener>& listener : node->touchListeners()) slots.push_back({node, listener});
    for (; child != children.rend(); ++child) collectListeners(*child, slots);
}

bool usable(const Node& node, const TouchListener& listener) {
    return node.running() && node.visibleOnScreen() && listener.enabled;
}

}  // namespace

struct Director::Impl {
    struct UpdateEntry {
        WeakRef<Node> node;
        const Node* identity;
        bool active;
    };
    struct ActionEntry {
        WeakRef<Node> target;
        const Node* identity;
        ActionRef action;
        bool active;
    };
    struct ActiveTouch {
        Vec2 startLocation;
        std::vector<ListenerSlot> claimers;
    };
    struct PendingScene {
        Ref<Scene> scene;
        bool fade = false;
        double seconds = 0;
        Color3 color = colors::black;
    };

    std::vector<UpdateEntry> updates;
    std::vector<ActionEntry> actions;
    std::map<int, ActiveTouch> touches;
    std::optional<PendingScene> pending;
    // While a frame walks the lists, removals only mark entries; the frame compacts them.
    bool walkingUpdates = false, walkingActions = false;

    bool fadePending() const { return pending && pending->fade; }
    void compactUpdates() {
        if (!walkingUpdates) std::erase_if(updates, [](const UpdateEntry& e) { return !e.active || e.node.expired(); });
    }
    void compactActions() {
        if (walkingActions) return;
        // Moved out first: releasing an action may run destructors that call back in.
        std::vector<ActionEntry> finished;
        auto kept = std::stable_partition(actions.begin(), actions.end(),
                                          [](const ActionEntry& e) { return e.active && !e.target.expired(); });
        std::move(kept, actions.end(), std::back_inserter(finished));
        actions.erase(kept, actions.end());
    }
};

std::uint8_t Transition::overlayAlpha() const {
    if (duration <= 0) return 0;
    const double progress = std::clamp(elapsed / duration, 0.0, 1.0);
    const double strength = progress < 0.5 ? progress * 2 : (1 - progress) * 2;
    return static_cast<std::uint8_t>(std::lround(std::clamp(strength, 0.0, 1.0) * 255));
}

Director& Director::instance() {
    // One per thread: a thread runs one game at a time, and the prover runs one on each
    // thread. Director::reset() (through freshStart()) clears it.
    static thread_local Director director;
    return director;
}

Director::Director() : impl_(std::make_unique<Impl>()) {}

Director::~Director() {
    // Scenes first, while the services their nodes may use still exist.
    transition_.reset();
    impl_->pending.reset();
    running_.reset();
    impl_.reset();
}

void Director::reset() {
    transition_.reset();
    impl_->pending.reset();
    if (running_) {
        running_->onExit();
        running_->cleanup();
    }
    const Ref<Scene> released = std::move(running_);
    running_.reset();
    // Moved out before they die: destructors of what they hold may call the director.
    {
        auto updates = std::move(impl_->updates);
        auto actions = std::move(impl_->actions);
        auto touches = std::move(impl_->touches);
        impl_->updates.clear();
        impl_->actions.clear();
        impl_->touches.clear();
    }
    textures_.clear();
    textures_.setPlaceholderSize({});
    textures_.setPlaceholderLook({});
    textures_.setPlaceholderCaption({});
    textures_.setPictureSideLimit(TextureCache::defaultPictureSideLimit);
    files_.clear();
    sound_.takeHistory();
    sound_.setEffectsVolume(1);
    sound_.setMusicVolume(1);
    device_ = {};
    settings_.reset();
    view_ = {};
    hasView_ = false;
    showStats_ = false;
    animating_ = true;
    frameInterval_ = 1.0 / 60;
    time_ = 0;
    lastStoreSync_ = 0;
    frames_ = 0;
    noteChange();
}

void Director::createView(std::string name, Size frameSize) {
    view_ = View{};
    view_.name = std::move(name);
    view_.frameSize = frameSize;
    hasView_ = true;
    noteChange();
}

void Director::setDesignResolution(Size design, ResolutionPolicy policy) {
    if (design.width <= 0 || design.height <= 0) {
        logWarning("setDesignResolution: the design size must be positive");
        return;
    }
    view_.designSize = design;
    view_.policy = policy;
    noteChange();
}

Size Director::designSize() const { return view_.designSize.value_or(view_.frameSize); }

namespace {

// Frame pixels per design unit.
float designScale(const View& view) {
    if (!view.designSize || view.frameSize.width <= 0 || view.frameSize.height <= 0) return 1;
    const float scaleX = view.frameSize.width / view.designSize->width;
    const float scaleY = view.frameSize.height / view.designSize->height;
    return view.policy == ResolutionPolicy::showAll ? std::min(scaleX, scaleY) : std::max(scaleX, scaleY);
}

}  // namespace

Size Director::visibleSize() const {
    const Size design = designSize();
    if (!view_.designSize || view_.policy == ResolutionPolicy::showAll) return design;
    // No border: the frame is filled and the overflow cropped, so only part of the design shows.
    const float scale = designScale(view_);
    return {std::min(design.width, view_.frameSize.width / scale), std::min(design.height, view_.frameSize.height / scale)};
}

Vec2 Director::visibleOrigin() const {
    const Size design = designSize(), visible = visibleSize();
    return {(design.width - visible.width) / 2, (design.height - visible.height) / 2};
}

Vec2 Director::frameToDesign(Vec2 framePoint) const {
    const float scale = designScale(view_);
    const Size design = designSize();
    // The design area is centred on the frame (letterboxed or cropped alike).
    const float offsetX = (view_.frameSize.width - design.width * scale) / 2;
    const float offsetY = (view_.frameSize.height - design.height * scale) / 2;
    return {(framePoint.x - offsetX) / scale, design.height - (framePoint.y - offsetY) / scale};
}

void Director::runWithScene(Ref<Scene> scene) {
    if (!scene) {
        logWarning("runWithScene: no scene");
        return;
    }
    impl_->pending.reset();
    transition_.reset();
    swapTo(std::move(scene));
}

void Director::replaceScene(Ref<Scene> scene) {
    if (!scene) {
        logWarning("replaceScene: no scene");
        return;
    }
    impl_->pending = Impl::PendingScene{std::move(scene), false, 0, colors::black};
}

void Director::replaceSceneWithFade(Ref<Scene> scene, double seconds, Color3 color) {
    if (!scene) {
        logWarning("replaceSceneWithFade: no scene");
        return;
    }
    impl_->pending = Impl::PendingScene{std::move(scene), true, seconds, color};
}

Ref<Scene> Director::currentScene() const {
    if (transition_) return transition_->incoming;
    if (const auto& pending = impl_->pending) return pending->scene;
    return running_;
}

void Director::swapTo(Ref<Scene> scene) {
    // Touches in progress belonged to the old scene.
    {
        auto touches = std::move(impl_->touches);
        impl_->touches.clear();
    }
    if (const Ref<Scene> outgoing = std::move(running_)) {
        running_.reset();
        if (outgoing->running()) outgoing->onExit();
        outgoing->cleanup();
    }
    running_ = std::move(scene);
    if (running_ && !running_->running()) running_->onEnter();
    noteChange();
}

void Director::applyPendingScene() {
    std::optional<Impl::PendingScene>& pending = impl_->pending;
    if (!pending) return;
    Impl::PendingScene next = std::move(*pending);
    pending.reset();
    if (transition_) {
        // A new change cuts the running fade short.
        Transition cut = std::move(*transition_);
        transition_.reset();
        if (!cut.swapped) swapTo(std::move(cut.incoming));
    }
    if (next.fade && next.seconds > 0) {
        transition_ = Transition{std::move(next.scene), next.color, next.seconds, 0, false};
    } else {
        swapTo(std::move(next.scene));
    }
}

void Director::advanceTransition(double dt) {
    if (!transition_) return;
    // The colour over the screen changes with every step, and goes when the fade ends.
    noteChange();
    transition_->elapsed += dt;
    if (!transition_->swapped && transition_->elapsed >= transition_->duration / 2 - timeEpsilon) {
        transition_->swapped = true;
        swapTo(transition_->incoming);
    }
    if (transition_ && transition_->elapsed >= transition_->duration - timeEpsilon) transition_.reset();
}

void Director::drawFrame(double dt) {
    if (!animating_) return;
    if (!(dt > 0)) dt = 0;  // negative or NaN frame times step nothing
    // Scene set-up, timed call-backs and updates of one frame are saved as one step. The store
    // is looked up again at its end: a reset during the frame may have replaced it.
    {
        const StoreStep step(*this);
        applyPendingScene();
        advanceTransition(dt);
        time_ += dt;
        ++frames_;
        // Actions started during the frame (by a call-back or an update) take their first,
        // timeless step in it too: a step due at once runs in the frame it was scheduled in, as
        // one scheduled by a touch before the frame does.
        impl_->walkingActions = true;
        const std::size_t started = stepStartedActions(stepActions(0, dt));
        runUpdates(dt);
        stepStartedActions(started);
        impl_->walkingActions = false;
        impl_->compactActions();
    }
    if (time_ - lastStoreSync_ >= storeSyncSeconds - timeEpsilon) {
        lastStoreSync_ = time_;
        settings().sync();
    }
    if (renderer_) renderer_(*this);
}

std::size_t Director::stepActions(std::size_t first, double dt) {
    Impl& impl = *impl_;
    // Only the actions present now. Entries are only appended while the frame walks them, so
    // indices stay put; the size is checked again each time: a step may reset the director.
    const std::size_t count = impl.actions.size();
    for (std::size_t i = first; i < count && i < impl.actions.size(); ++i) {
        if (!impl.actions[i].active) continue;
        const Ref<Node> target = impl.actions[i].target.lock();
        if (!target) {
            impl.actions[i].active = false;
            continue;
        }
        if (!target->running()) continue;
        // Both held while stepping: the step may remove the node and stop its actions.
        const ActionRef action = impl.actions[i].action;
        action->step(*target, dt);
        if (action->done() && i < impl.actions.size() && impl.actions[i].action == action) impl.actions[i].active = false;
    }
    return count;
}

std::size_t Director::stepStartedActions(std::size_t first) {
    // Call-backs may start actions that start more: the chain runs to its end within the
    // frame, but one that never ends goes on in the next frame rather than hanging this one.
    constexpr int chainLimit = 64;
    for (int pass = 0; pass < chainLimit && first < impl_->actions.size(); ++pass) first = stepActions(first, 0);
    return first;
}

void Director::runUpdates(double dt) {
    Impl& impl = *impl_;
    impl.walkingUpdates = true;
    const std::size_t count = impl.updates.size();
    for (std::size_t i = 0; i < count && i < impl.updates.size(); ++i) {
        if (!impl.updates[i].active) continue;
        const Ref<Node> node = impl.updates[i].node.lock();
        if (node && node->running()) node->update(static_cast<float>(dt));
    }
    impl.walkingUpdates = false;
    impl.compactUpdates();
}

double Director::secondsToNextStep() const {
    constexpr double never = std::numeric_limits<double>::infinity();
    if (!animating_) return never;
    if (impl_->pending || transition_) return 0;
    double soonest = never;
    for (const Impl::ActionEntry& entry : impl_->actions) {
        if (!entry.active) continue;
        const Ref<Node> target = entry.target.lock();
        if (target && target->running()) soonest = std::min(soonest, entry.action->secondsToNextChange());
    }
    for (const Impl::UpdateEntry& entry : impl_->updates) {
        if (!entry.active) continue;
        const Ref<Node> node = entry.node.lock();
        if (node && node->running()) soonest = std::min(soonest, node->secondsToNextUpdate());
    }
    return std::max(0.0, soonest);
}

void Director::scheduleUpdate(const Ref<Node>& node) {
    if (!node) return;
    for (const Impl::UpdateEntry& entry : impl_->updates)
        if (entry.active && entry.identity == node.get() && !entry.node.expired()) return;
    impl_->updates.push_back({node, node.get(), true});
}

void Director::unscheduleUpdate(const Node* node) {
    for (Impl::UpdateEntry& entry : impl_->updates)
        if (entry.identity == node) entry.active = false;
    impl_->compactUpdates();
}

void Director::addAction(const Ref<Node>& target, ActionRef action) {
    if (!target || !action) return;
    // One action object keeps one run's state: run a copy when it is already running.
    const bool alreadyRunning = std::any_of(impl_->actions.begin(), impl_->actions.end(), [&](const Impl::ActionEntry& entry) {
        return entry.active && entry.action == action && !entry.target.expired();
    });
    if (alreadyRunning) action = action->clone();
    action->start(*target);
    impl_->actions.push_back({target, target.get(), std::move(action), true});
}

void Director::removeActionsOf(const Node* target) {
    for (Impl::ActionEntry& entry : impl_->actions)
        if (entry.identity == target) entry.active = false;
    impl_->compactActions();
}

std::size_t Director::actionCountOf(const Node* target) const {
    return static_cast<std::size_t>(std::count_if(impl_->actions.begin(), impl_->actions.end(), [target](const auto& entry) {
        return entry.active && entry.identity == target && !entry.target.expired();
    }));
}

void Director::touchBegan(Vec2 location, int id) {
    if (transition_ || impl_->fadePending()) return;
    // Each touch phase delivered, here and in the three below, is one settings-store step.
    // Touches arrive between frames (the window and the driver deliver them), so a delivered
    // phase is a step of its own rather than part of the next frame's: the same guarantee,
    // without moving when input is handled. The store is looked up again at the end, as in a
    // frame.
    const StoreStep step(*this);
    // A touch id that starts again without having ended: its old claimers are told it is over.
    if (impl_->touches.count(id)) touchCancelled(location, id);
    if (!running_) return;

    std::vector<ListenerSlot> slots;
    collectListeners(running_, slots);
    const Touch touch{id, location, location};
    std::vector<ListenerSlot> claimers;
    for (const ListenerSlot& slot : slots) {
        const Ref<Node> node = slot.node.lock();
        if (!node || !usable(*node, *slot.listener) || !slot.listener->onBegan) continue;
        const auto began = slot.listener->onBegan;
        if (!began(touch)) continue;
        claimers.push_back(slot);
        if (slot.listener->swallow) break;
    }
    if (!claimers.empty()) impl_->touches[id] = Impl::ActiveTouch{location, std::move(claimers)};
}

void Director::touchMoved(Vec2 location, int id) {
    if (transition_) return;
    const StoreStep step(*this);
    const auto found = impl_->touches.find(id);
    if (found == impl_->touches.end()) return;
    const Touch touch{id, location, found->second.startLocation};
    const std::vector<ListenerSlot> claimers = found->second.claimers;
    for (const ListenerSlot& slot : claimers) {
        const Ref<Node> node = slot.node.lock();
        if (!node || !usable(*node, *slot.listener) || !slot.listener->onMoved) continue;
        const auto moved = slot.listener->onMoved;
        moved(touch);
    }
}

namespace {

// Ends a touch for its claimers. A claimer hidden since the touch began is told it was cancelled.
void finishTouch(const std::vector<ListenerSlot>& claimers, const Touch& touch, bool cancelled) {
    for (const ListenerSlot& slot : claimers) {
        const Ref<Node> node = slot.node.lock();
        if (!node || !node->running() || !slot.listener->enabled) continue;
        const bool asCancelled = cancelled || !node->visibleOnScreen();
        const auto handler = asCancelled ? slot.listener->onCancelled : slot.listener->onEnded;
        if (handler) handler(touch);
    }
}

}  // namespace

void Director::touchEnded(Vec2 location, int id) {
    if (transition_) return;
    const StoreStep step(*this);
    const auto found = impl_->touches.find(id);
    if (found == impl_->touches.end()) return;
    Impl::ActiveTouch ended = std::move(found->second);
    impl_->touches.erase(found);
    finishTouch(ended.claimers, {id, location, ended.startLocation}, false);
}

void Director::touchCancelled(Vec2 location, int id) {
    if (transition_) return;
    const StoreStep step(*this);
    const auto found = impl_->touches.find(id);
    if (found == impl_->touches.end()) return;
    Impl::ActiveTouch cancelled = std::move(found->second);
    impl_->touches.erase(found);
    finishTouch(cancelled.claimers, {id, location, cancelled.startLocation}, true);
}

bool Director::pressKey(Key key) {
    if (key == Key::none || transition_ || impl_->fadePending() || !running_) return false;
    std::vector<ListenerSlot> slots;
    collectListeners(running_, slots);
    for (const ListenerSlot& slot : slots) {
        const Ref<Node> node = slot.node.lock();
        if (!node || node->key() != key || !usable(*node, *slot.listener)) continue;
        const Rect bounds = node->worldBounds();
        const Vec2 centre{(bounds.minX() + bounds.maxX()) / 2, (bounds.minY() + bounds.maxY()) / 2};
        touchBegan(centre, keyTouchId);
        touchEnded(centre, keyTouchId);
        return true;
    }
    return false;
}

SettingsStore& Director::settings() {
    if (!settings_) settings_ = std::make_unique<MemorySettingsStore>();
    return *settings_;
}

}  // namespace loom
