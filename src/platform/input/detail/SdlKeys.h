/*
 * Translates SDL's physical key positions into the engine's Key values: letters and the digits 1
 * to 9 by their offset in a run, the rest by a switch. A key with no counterpart comes back as
 * Key::Unknown.
 */
#pragma once
// SDL scancodes to the engine's keys.
#include "platform/input/Input.h"

#include <SDL_scancode.h>

namespace engine::detail {

inline Key KeyFromScancode(SDL_Scancode sc) {
    // Needs Key::A onwards to be consecutive, as SDL's letters are: SDL_SCANCODE_C lies 2 past A
    // and gives Key::A + 2.
    if (sc >= SDL_SCANCODE_A && sc <= SDL_SCANCODE_Z)
        return static_cast<Key>(static_cast<int>(Key::A) + (sc - SDL_SCANCODE_A));
    if (sc >= SDL_SCANCODE_1 && sc <= SDL_SCANCODE_9)
        return static_cast<Key>(static_cast<int>(Key::Num1) + (sc - SDL_SCANCODE_1));
    // SDL places 0 after 9, so 0 falls outside the run above and has its own case.
    switch (sc) {
        case SDL_SCANCODE_0:
            return Key::Num0;
        case SDL_SCANCODE_ESCAPE:
            return Key::Escape;
        case SDL_SCANCODE_LCTRL:
            return Key::LeftControl;
        case SDL_SCANCODE_LEFT:
            return Key::Left;
        case SDL_SCANCODE_RIGHT:
            return Key::Right;
        case SDL_SCANCODE_UP:
            return Key::Up;
        case SDL_SCANCODE_DOWN:
            return Key::Down;
        case SDL_SCANCODE_SPACE:
            return Key::Space;
        case SDL_SCANCODE_RETURN:
            return Key::Return;
        case SDL_SCANCODE_BACKSPACE:
            return Key::Backspace;
        case SDL_SCANCODE_F11:
            return Key::F11;
        case SDL_SCANCODE_TAB:
            return Key::Tab;
        default:
            return Key::Unknown;
    }
}

}  // namespace engine::detail
