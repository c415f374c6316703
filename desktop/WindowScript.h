#pragma once
// A script played in a real window: the window asks for one frame at a time, and the feed
// gives it that frame's input. The commands mean what they mean to the headless driver (a tap
// is a touch and one frame, a wait runs its frames), so the game goes through the same steps.
#include <cstdint>
#include <iosfwd>

class ScriptDriver;

class WindowScript {
public:
    // Dumps, trees and screenshots go through the driver; errors to err.
    WindowScript(ScriptDriver& driver, std::istream& script, std::ostream& err);

    // Runs the commands up to the next frame and gives that frame's input; false when the
    // script has ended (or stopped at a bad line or a failed command): no frame then.
    bool nextFrame();
    // As the headless run: 0 played to its end or to quit, 2 a bad line, 1 a failed command.
    int status() const { return status_; }

private:
    ScriptDriver& driver_;
    std::istream& script_;
    std::ostream& err_;
    std::uint64_t line_ = 0, framesLeft_ = 0;
    bool ended_ = false;
    int status_ = 0;
};
