/*
 * Feeds a script to a caller that runs the frames itself, giving back control between them. Each
 * nextFrame() call reads lines until a command asks for frames, sends touches straight to the
 * director and spends one frame of the count. Reports go through ScriptDriver::execute() and cost
 * no frame, so the caller must run one frame per true result for them to show the right state.
 */
#include "WindowScript.h"

#include <istream>
#include <ostream>
#include <string>

#include "ScriptDriver.h"
#include "loom/Director.h"

WindowScript::WindowScript(ScriptDriver& driver, std::istream& script, std::ostream& err)
    : driver_(driver), script_(script), err_(err) {}

bool WindowScript::nextFrame() {
    using Kind = ScriptCommand::Kind;
    loom::Director& director = loom::director();
    // Lines are read only once earlier frames are spent: after a count of 3, three calls return
    // true and the fourth reads on.
    while (!ended_ && framesLeft_ == 0) {
        std::string text;
        if (!std::getline(script_, text)) {
            if (script_.bad()) {
                err_ << "error: the script could not be read to its end\n";
                status_ = 2;
            }
            ended_ = true;
            break;
        }
        ++line_;
        const ScriptLine parsed = parseScriptLine(text);
        if (!parsed.ok()) {
            err_ << "error: line " << line_ << ": " << parsed.error << '\n';
            status_ = 2;
            ended_ = true;
            break;
        }
        if (!parsed.command) continue;
        const ScriptCommand& command = *parsed.command;
        // Each input is followed by one frame, as the headless driver runs it.
        switch (command.kind) {
            case Kind::tap:
                director.touchBegan(command.point);
                director.touchEnded(command.point);
                framesLeft_ = 1;
                break;
            case Kind::down:
                director.touchBegan(command.point);
                framesLeft_ = 1;
                break;
            case Kind::move:
                director.touchMoved(command.point);
                framesLeft_ = 1;
                break;
            case Kind::up:
                director.touchEnded(command.point);
                framesLeft_ = 1;
                break;
            case Kind::wait: framesLeft_ = framesForSeconds(command.seconds); break;
            case Kind::frames: framesLeft_ = command.frames; break;
            // This break leaves only the switch; the loop condition then sees ended_ and stops.
            case Kind::quit: ended_ = true; break;
            case Kind::dump:
            case Kind::tree:
            case Kind::screenshot:
                if (const std::string failed = driver_.execute(command); !failed.empty()) {
                    err_ << "error: line " << line_ << ": " << failed << '\n';
                    status_ = 1;
                    ended_ = true;
                }
                break;
        }
    }
    if (ended_) return false;
    // The loop ends either with ended_ set or with a count above zero, so this unsigned count
    // cannot wrap.
    --framesLeft_;
    return true;
}
