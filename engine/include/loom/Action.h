#pragma once
// Timed actions. An action runs on one target node; the node's removal stops it.
// Actions step in the order they were started; a delay of d seconds completes in the
// first frame at which at least d (less a tiny epsilon) has elapsed since it started,
// and the rest of a sequence continues in that same frame with the time left over.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "loom/Geometry.h"

namespace loom {

class Node;

class Action {
public:
    virtual ~Action() = default;
    // Called once before the first step.
    virtual void start(Node& target);
    // Advances by dt seconds; returns the time not used (> 0 only when it finished).
    virtual double step(Node& target, double dt) = 0;
    virtual bool done() const = 0;
    // Seconds until the next step that acts on the target: 0 (the default) for an action
    // that acts at every step, a delay's time left. A frame loop sleeps at most that long.
    virtual double secondsToNextChange() const { return 0; }
    // A fresh copy, ready to start again (used by sequences and repeat-forever).
    virtual std::shared_ptr<Action> clone() const = 0;
};

using ActionRef = std::shared_ptr<Action>;

// Seconds of slack when comparing elapsed time with a duration.
inline constexpr double timeEpsilon = 1e-6;

ActionRef moveTo(double seconds, Vec2 position);
ActionRef scaleTo(double seconds, float scale);
ActionRef fadeIn(double seconds);
ActionRef fadeOut(double seconds);
ActionRef fadeTo(double seconds, std::uint8_t opacity);
ActionRef delay(double seconds);
ActionRef callback(std::function<void()> function);
ActionRef place(Vec2 position);
ActionRef removeSelf();
ActionRef show();
ActionRef hide();
ActionRef sequence(std::vector<ActionRef> actions);
ActionRef spawn(std::vector<ActionRef> actions);
ActionRef repeatForever(ActionRef action);
// Shows each picture in turn on a sprite, secondsPerFrame each.
ActionRef animateFrames(std::vector<std::string> pictureNames, double secondsPerFrame, bool restoreOriginal = false);

template <class... A> ActionRef sequence(A... actions) { return sequence(std::vector<ActionRef>{std::move(actions)...}); }
template <class... A> ActionRef spawn(A... actions) { return spawn(std::vector<ActionRef>{std::move(actions)...}); }

}  // namespace loom
