// The one table of keys that tap, shared by the desktop window and the page.
#include <SDL.h>
#include <gtest/gtest.h>

#include "loom_sdl/Window.h"

namespace {

TEST(Keys, TheArrowsTurnAndEscapeOrBackspaceGoBackWhileOtherKeysTapNothing) {
    struct Case {
        SDL_Keycode keycode;
        loom::Key key;
    };
    const Case cases[] = {
        {.keycode = SDLK_LEFT, .key = loom::Key::turnLeft},
        {.keycode = SDLK_RIGHT, .key = loom::Key::turnRight},
        {.keycode = SDLK_ESCAPE, .key = loom::Key::back},
        {.keycode = SDLK_BACKSPACE, .key = loom::Key::back},
        // Up and down are no turn; H shows the hotspots, F11 and F12 are the window's own.
        {.keycode = SDLK_UP, .key = loom::Key::none},
        {.keycode = SDLK_DOWN, .key = loom::Key::none},
        {.keycode = SDLK_h, .key = loom::Key::none},
        {.keycode = SDLK_F11, .key = loom::Key::none},
        {.keycode = SDLK_RETURN, .key = loom::Key::none},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(SDL_GetKeyName(c.keycode));
        EXPECT_EQ(loom::sdl::keyForKeycode(c.keycode), c.key);
    }
}

}  // namespace
