#pragma once
// SDL game controllers feeding the input layer (InputSource::Controller): the left stick and the
// d-pad drive "Horizontal" and "Vertical", A is "Jump", X or B "Fire1", Start "Pause". For the
// panels' focus the d-pad (or the left stick pushed past half way) moves, A presses and B goes
// back.
// Controllers present at start are opened by OpenAll; ones plugged in later arrive as events.
// Several controllers add up; unplugging one releases what it held.
#include <SDL.h>

#include <array>
#include <vector>

namespace engine {
class Input;
}

namespace engine::detail {

class SdlGamepads {
public:
    /// Stick deflections below this fraction of full travel count as centred; above it the
    /// travel is rescaled so the axis still reaches 1.
    static constexpr float kDeadZone = 0.25f;

    explicit SdlGamepads(Input& input);
    ~SdlGamepads();
    SdlGamepads(const SdlGamepads&) = delete;
    SdlGamepads& operator=(const SdlGamepads&) = delete;

    /// Opens every game controller already plugged in (SDL must be initialised with
    /// SDL_INIT_GAMECONTROLLER).
    void OpenAll();
    /// Takes controller events (added, removed, axis, button); false for any other event.
    bool HandleEvent(const SDL_Event& event);
    /// Controllers open now.
    int Count() const { return static_cast<int>(pads_.size()); }

private:
    struct Pad {
        SDL_GameController* controller = nullptr;
        SDL_JoystickID id = -1;
        std::array<Sint16, SDL_CONTROLLER_AXIS_MAX> axes{};
        std::array<bool, SDL_CONTROLLER_BUTTON_MAX> buttons{};
    };
    void Open(int deviceIndex);
    void Close(SDL_JoystickID id);
    Pad* Find(SDL_JoystickID id);
    void Feed();

    Input& input_;
    std::vector<Pad> pads_;
    std::array<bool, 4> stickNav_{};  // up, down, left, right from the stick, with hysteresis
};

}  // namespace engine::detail
