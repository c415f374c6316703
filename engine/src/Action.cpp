/*
 * Implements actions that change a node over time and the factory functions that build them. An
 * action is started on a target, then stepped with the time passed. step() returns the part of
 * that time it did not need, and done() tells when it has ended. Sequence and RepeatForever feed
 * this leftover into the next action, so chains keep exact time however uneven the steps are. Run
 * state lives inside the action object, and clone() therefore makes a fresh, unstarted copy from
 * the settings alone. secondsToNextChange() tells how long the target will stay as it is, with 0
 * meaning that the next step may already change it.
 */
#include "loom/Action.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "loom/Node.h"
#include "loom/Sprite.h"

namespace loom {

void Action::start(Node& /*target*/) {}

namespace {

// An action spread over a duration; apply(progress) sets the target at progress 0..1.
class TimedAction : public Action {
public:
    // A negative duration becomes 0, so the action ends on its first step.
    explicit TimedAction(double seconds) : duration_(std::max(0.0, seconds)) {}
    // Resets the clock before begin(), so the same object can be started again and reads its
    // starting values from the target afresh.
    void start(Node& target) override {
        elapsed_ = 0;
        finished_ = false;
        begin(target);
    }
    // Adds dt to the clock and returns what overshoots the duration. With a duration of 1.0 and
    // 0.9 elapsed, a dt of 0.3 gives 1.2, so the action ends and returns 0.2. Once finished, it
    // hands back the whole dt.
    double step(Node& target, double dt) override {
        if (finished_) return dt;
        elapsed_ += dt;
        // The tolerance lets a sum of steps that falls just short through rounding still count as
        // complete. A zero duration also ends here, before the division below.
        if (elapsed_ >= duration_ - timeEpsilon) {
            finished_ = true;
            // The last call passes exactly 1, so the target lands on its end value whatever the
            // step sizes were.
            apply(target, 1);
            return std::max(0.0, elapsed_ - duration_);
        }
        apply(target, static_cast<float>(elapsed_ / duration_));
        return 0;
    }
    bool done() const override { return finished_; }

protected:
    // Both hooks default to doing nothing, which is all that Delay needs. begin() runs once per
    // start, before the first apply().
    virtual void begin(Node& /*target*/) {}
    virtual void apply(Node& /*target*/, float /*progress*/) {}
    double elapsed() const { return elapsed_; }
    double duration_;

private:
    double elapsed_ = 0;
    bool finished_ = false;
};

float lerp(float from, float to, float progress) { return from + (to - from) * progress; }

class MoveTo final : public TimedAction {
public:
    MoveTo(double seconds, Vec2 to) : TimedAction(seconds), to_(to) {}
    ActionRef clone() const override { return std::make_shared<MoveTo>(duration_, to_); }

private:
    // The starting point is read when the action starts, not when it is built, so a move later in
    // a sequence sets off from wherever the earlier parts left the node.
    void begin(Node& target) override { from_ = target.position(); }
    void apply(Node& target, float progress) override {
        target.setPosition(lerp(from_.x, to_.x, progress), lerp(from_.y, to_.y, progress));
    }
    Vec2 to_, from_{};
};

// Both axes run to the same scale but start from their own values, so an unevenly scaled node ends
// up even.
class ScaleTo final : public TimedAction {
public:
    ScaleTo(double seconds, float to) : TimedAction(seconds), to_(to) {}
    ActionRef clone() const override { return std::make_shared<ScaleTo>(duration_, to_); }

private:
    void begin(Node& target) override {
        fromX_ = target.scaleX();
        fromY_ = target.scaleY();
    }
    void apply(Node& target, float progress) override {
        target.setScale(lerp(fromX_, to_, progress), lerp(fromY_, to_, progress));
    }
    float to_, fromX_ = 1, fromY_ = 1;
};

class FadeTo final : public TimedAction {
public:
    FadeTo(double seconds, std::uint8_t to) : TimedAction(seconds), to_(to) {}
    ActionRef clone() const override { return std::make_shared<FadeTo>(duration_, to_); }

private:
    void begin(Node& target) override { from_ = target.opacity(); }
    void apply(Node& target, float progress) override {
        const float value = lerp(static_cast<float>(from_), static_cast<float>(to_), progress);
        // Rounds to the nearest step and clamps before narrowing to eight bits. Halfway from 255
        // to 0 the value is 127.5, which becomes 128.
        target.setOpacity(static_cast<std::uint8_t>(std::clamp(std::lround(value), 0l, 255l)));
    }
    std::uint8_t to_, from_ = 255;
};

class Delay final : public TimedAction {
public:
    using TimedAction::TimedAction;
    ActionRef clone() const override { return std::make_shared<Delay>(duration_); }
    // Counts down to the same threshold at which step() ends the delay, tolerance included, so
    // that a wait of this length reaches the end.
    double secondsToNextChange() const override { return done() ? 0 : std::max(0.0, duration_ - timeEpsilon - elapsed()); }
};

class AnimateFrames final : public TimedAction {
public:
    // The total time is the frame time multiplied by the number of frames. With no frames or no
    // frame time it is 0, and the action ends on its first step.
    AnimateFrames(std::vector<std::string> frames, double secondsPerFrame, bool restoreOriginal)
        : TimedAction(secondsPerFrame * static_cast<double>(frames.size())),
          frames_(std::move(frames)),
          secondsPerFrame_(std::max(0.0, secondsPerFrame)),
          restore_(restoreOriginal) {}
    ActionRef clone() const override { return std::make_shared<AnimateFrames>(frames_, secondsPerFrame_, restore_); }
    // The pictures change only at the frame boundaries (and at the end, when restoring).
    double secondsToNextChange() const override {
        // Before the first picture is shown, the next step must run at once. An empty frame list
        // or a target that is not a Sprite leaves shown_ at noFrame, so the subtraction below
        // never sees an empty list.
        if (done() || shown_ == noFrame || secondsPerFrame_ <= 0) return 0;
        const std::size_t last = frames_.size() - 1;
        // With three frames of 0.1 seconds, frame 0 showing and 0.04 elapsed, the next boundary is
        // at 0.1 and about 0.06 seconds remain. On the last frame the next event is the end of the
        // action.
        const double nextBoundary = shown_ < last ? static_cast<double>(shown_ + 1) * secondsPerFrame_ - timeEpsilon : duration_ - timeEpsilon;
        return std::max(0.0, nextBoundary - elapsed());
    }

private:
    // Keeps the texture the sprite has at the start, for apply() to put back at the end if
    // restoring was asked for. On any other kind of node the action just lets its time pass.
    void begin(Node& target) override {
        shown_ = noFrame;
        auto* sprite = dynamic_cast<Sprite*>(&target);
        original_ = sprite ? sprite->texture() : nullptr;
    }
    void apply(Node& target, float progress) override {
        auto* sprite = dynamic_cast<Sprite*>(&target);
        if (!sprite || frames_.empty()) return;
        if (progress >= 1 && restore_) {
            sprite->setTexture(original_);
            return;
        }
        const double elapsed = progress * duration_;
        const std::size_t last = frames_.size() - 1;
        // Time 0.25 with 0.1 seconds per frame gives 2.5, so index 2. At the end of three frames
        // the quotient is 3, which min() holds to the last index, 2. Without a frame time, only
        // the last picture is shown.
        const std::size_t frame =
            secondsPerFrame_ > 0 ? std::min(last, static_cast<std::size_t>((elapsed + timeEpsilon) / secondsPerFrame_)) : last;
        // The texture is set only when the index changes, not on every step within a frame.
        if (frame != shown_) {
            shown_ = frame;
            sprite->setTexture(frames_[frame]);
        }
    }
    // The largest std::size_t value, which cannot be a valid index, marks that no frame has been
    // shown since the start.
    static constexpr std::size_t noFrame = ~std::size_t{0};
    std::vector<std::string> frames_;
    double secondsPerFrame_;
    bool restore_;
    std::size_t shown_ = noFrame;
    std::shared_ptr<Texture> original_;
};

// An action that takes no time: it acts on its first step and hands the whole dt on.
class InstantAction : public Action {
public:
    void start(Node& /*target*/) override { finished_ = false; }
    double step(Node& target, double dt) override {
        if (!finished_) {
            // Set before perform(), so done() already holds while the effect runs and a nested
            // step cannot repeat it.
            finished_ = true;
            perform(target);
        }
        return dt;
    }
    bool done() const override { return finished_; }

protected:
    virtual void perform(Node& target) = 0;

private:
    bool finished_ = false;
};

class CallFunction final : public InstantAction {
public:
    explicit CallFunction(std::function<void()> function) : function_(std::move(function)) {}
    ActionRef clone() const override { return std::make_shared<CallFunction>(function_); }

private:
    void perform(Node& /*target*/) override {
        // A copy: the call-back may drop the last reference to this action.
        if (std::function<void()> function = function_) function();
    }
    std::function<void()> function_;
};

class Place final : public InstantAction {
public:
    explicit Place(Vec2 position) : position_(position) {}
    ActionRef clone() const override { return std::make_shared<Place>(position_); }

private:
    void perform(Node& target) override { target.setPosition(position_); }
    Vec2 position_;
};

class SetVisible final : public InstantAction {
public:
    explicit SetVisible(bool visible) : visible_(visible) {}
    ActionRef clone() const override { return std::make_shared<SetVisible>(visible_); }

private:
    void perform(Node& target) override { target.setVisible(visible_); }
    bool visible_;
};

class RemoveSelf final : public InstantAction {
public:
    ActionRef clone() const override { return std::make_shared<RemoveSelf>(); }

private:
    // The composite actions test target.running() after a child's step, so that nothing further is
    // done to a node that has just been taken out.
    void perform(Node& target) override { target.removeFromParent(); }
};

// Null entries are dropped on construction, so the loops in Sequence, Spawn and clones() can use
// each pointer without a test.
std::vector<ActionRef> withoutNulls(std::vector<ActionRef> actions) {
    std::erase(actions, nullptr);
    return actions;
}

// Copies each child rather than its pointer, because children hold run state that two running
// composites must not share.
std::vector<ActionRef> clones(const std::vector<ActionRef>& actions) {
    std::vector<ActionRef> copies;
    copies.reserve(actions.size());
    for (const ActionRef& action : actions) copies.push_back(action->clone());
    return copies;
}

class Sequence final : public Action {
public:
    explicit Sequence(std::vector<ActionRef> actions) : actions_(withoutNulls(std::move(actions))) {}
    ActionRef clone() const override { return std::make_shared<Sequence>(clones(actions_)); }
    void start(Node& /*target*/) override {
        current_ = 0;
        currentStarted_ = false;
    }
    // Runs as many children as dt covers. For a 0.5 second delay followed by a 1 second move, a dt
    // of 0.7 ends the delay, passes 0.2 on and leaves the move at progress 0.2. An empty sequence
    // returns dt untouched.
    double step(Node& target, double dt) override {
        double remaining = dt;
        while (current_ < actions_.size()) {
            // Held: a call-back may remove the target, which drops this sequence elsewhere.
            const ActionRef action = actions_[current_];
            // A child is started only when its turn comes, so it reads the target as the earlier
            // children left it.
            if (!currentStarted_) {
                action->start(target);
                currentStarted_ = true;
            }
            remaining = action->step(target, remaining);
            // A child that is not done has used up all the time it was given.
            if (!action->done()) return 0;
            // Moves on before the running() test, so a last child that removes the node still
            // leaves the sequence done.
            ++current_;
            currentStarted_ = false;
            // Removed by its own step: the rest of the sequence stops with the node.
            if (!target.running()) return 0;
        }
        return remaining;
    }
    bool done() const override { return current_ >= actions_.size(); }
    // A part not yet begun acts at the next step (it starts then).
    double secondsToNextChange() const override {
        return current_ < actions_.size() && currentStarted_ ? actions_[current_]->secondsToNextChange() : 0;
    }

private:
    std::vector<ActionRef> actions_;
    std::size_t current_ = 0;
    bool currentStarted_ = false;
};

class Spawn final : public Action {
public:
    explicit Spawn(std::vector<ActionRef> actions) : actions_(withoutNulls(std::move(actions))) {}
    ActionRef clone() const override { return std::make_shared<Spawn>(clones(actions_)); }
    // Starts all children together, so each reads its starting values before any of them has
    // changed the target.
    void start(Node& target) override {
        for (const ActionRef& action : actions_) action->start(target);
        finished_ = false;
    }
    double step(Node& target, double dt) override {
        if (finished_) return dt;
        // The copied pointers keep the children alive should a call-back drop this Spawn during
        // the loop. In that case the running() test below returns before any member is touched
        // again.
        const std::vector<ActionRef> running = actions_;
        double leftover = dt;
        bool allDone = true;
        for (const ActionRef& action : running) {
            if (action->done()) continue;
            // The child that needed the most time leaves the least over.
            leftover = std::min(leftover, action->step(target, dt));
            allDone = allDone && action->done();
            if (!target.running()) return 0;
        }
        finished_ = allDone;
        return finished_ ? leftover : 0;
    }
    bool done() const override { return finished_; }
    double secondsToNextChange() const override {
        double soonest = std::numeric_limits<double>::infinity();
        for (const ActionRef& action : actions_)
            if (!action->done()) soonest = std::min(soonest, action->secondsToNextChange());
        // Infinity means that no unfinished child was found, as with an empty Spawn. The answer is
        // then 0, so the next step can mark it finished.
        return finished_ || soonest == std::numeric_limits<double>::infinity() ? 0 : soonest;
    }

private:
    std::vector<ActionRef> actions_;
    bool finished_ = false;
};

// The prototype is never started itself. Every round runs a new clone of it, so no state carries
// over from the round before.
class RepeatForever final : public Action {
public:
    explicit RepeatForever(ActionRef action) : prototype_(std::move(action)) {}
    ActionRef clone() const override { return std::make_shared<RepeatForever>(prototype_->clone()); }
    void start(Node& target) override {
        current_ = prototype_->clone();
        current_->start(target);
    }
    // Several rounds can fit into one step. A 0.3 second action stepped by 0.7 leaves 0.4, then
    // 0.1, and the third round stops 0.1 seconds in.
    double step(Node& target, double dt) override {
        if (!current_) return 0;
        double remaining = dt;
        for (;;) {
            // Holds the round's action, as a call-back within it may drop this object. If the node
            // was removed, the test below returns before members are used.
            const ActionRef action = current_;
            const double left = action->step(target, remaining);
            if (!action->done() || !target.running()) return 0;
            current_ = prototype_->clone();
            current_->start(target);
            // A round that took no time runs once per frame, not without end.
            if (left >= remaining) return 0;
            remaining = left;
        }
    }
    bool done() const override { return false; }
    double secondsToNextChange() const override { return current_ ? current_->secondsToNextChange() : 0; }

private:
    ActionRef prototype_, current_;
};

}  // namespace

ActionRef moveTo(double seconds, Vec2 position) { return std::make_shared<MoveTo>(seconds, position); }
ActionRef scaleTo(double seconds, float scale) { return std::make_shared<ScaleTo>(seconds, scale); }
// Fades from the opacity the node has at the start, not from 0, so an already opaque node shows no
// change.
ActionRef fadeIn(double seconds) { return std::make_shared<FadeTo>(seconds, 255); }
ActionRef fadeOut(double seconds) { return std::make_shared<FadeTo>(seconds, 0); }
ActionRef fadeTo(double seconds, std::uint8_t opacity) { return std::make_shared<FadeTo>(seconds, opacity); }
ActionRef delay(double seconds) { return std::make_shared<Delay>(seconds); }
ActionRef callback(std::function<void()> function) { return std::make_shared<CallFunction>(std::move(function)); }
ActionRef place(Vec2 position) { return std::make_shared<Place>(position); }
ActionRef removeSelf() { return std::make_shared<RemoveSelf>(); }
ActionRef show() { return std::make_shared<SetVisible>(true); }
ActionRef hide() { return std::make_shared<SetVisible>(false); }
ActionRef sequence(std::vector<ActionRef> actions) { return std::make_shared<Sequence>(std::move(actions)); }
ActionRef spawn(std::vector<ActionRef> actions) { return std::make_shared<Spawn>(std::move(actions)); }
// An empty sequence is done at once and uses no time, so RepeatForever begins one new round per
// step and never ends.
ActionRef repeatForever(ActionRef action) {
    // Repeating nothing is waiting for ever.
    return std::make_shared<RepeatForever>(action ? std::move(action) : sequence(std::vector<ActionRef>{}));
}
ActionRef animateFrames(std::vector<std::string> pictureNames, double secondsPerFrame, bool restoreOriginal) {
    return std::make_shared<AnimateFrames>(std::move(pictureNames), secondsPerFrame, restoreOriginal);
}

}  // namespace loom
