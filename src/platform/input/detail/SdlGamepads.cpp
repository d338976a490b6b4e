/*
 * Keeps a copy of the axes and buttons of each open controller and feeds them, merged, to the
 * input as one source. OpenAll and the SDL events change that copy, and Feed then works out the
 * whole controller state again from all pads. Because of this, a button let go on one pad stays
 * held while another pad holds it, and unplugging a pad lets go of just what it alone held.
 */
#include "platform/input/detail/SdlGamepads.h"

#include "platform/input/Input.h"
#include "platform/io/Log.h"

#include <algorithm>
#include <cmath>

namespace engine::detail {
namespace {

// Past the dead zone the value is stretched to start at 0 and still reach 1, so there is no jump
// at the edge. If the zone were 0.2, a push of 0.6 would give 0.4 / 0.8 = 0.5. The clamp is for
// -32768, which divides to slightly below -1.
float StickValue(Sint16 raw) {
    float v = std::clamp(static_cast<float>(raw) / 32767.0f, -1.0f, 1.0f);
    float a = std::fabs(v);
    if (a <= SdlGamepads::kDeadZone) return 0.0f;
    return std::copysign((a - SdlGamepads::kDeadZone) / (1.0f - SdlGamepads::kDeadZone), v);
}

}  // namespace

SdlGamepads::SdlGamepads(Input& input) : input_(input) {}

SdlGamepads::~SdlGamepads() {
    // After SDL_Quit the controllers are already closed (and freed) by SDL.
    if (SDL_WasInit(SDL_INIT_GAMECONTROLLER))
        for (Pad& p : pads_) SDL_GameControllerClose(p.controller);
    // The input forgets the pads too, or a button held at this moment would stay held.
    pads_.clear();
    input_.SetControllerCount(0);
    input_.ReleaseAll(InputSource::Controller);
}

void SdlGamepads::OpenAll() {
    for (int i = 0; i < SDL_NumJoysticks(); ++i) Open(i);
}

// The pointer leads into pads_, so it must not be kept across Open or Close.
SdlGamepads::Pad* SdlGamepads::Find(SDL_JoystickID id) {
    auto it = std::find_if(pads_.begin(), pads_.end(), [&](const Pad& p) { return p.id == id; });
    return it == pads_.end() ? nullptr : &*it;
}

void SdlGamepads::Open(int deviceIndex) {
    // Joysticks for which SDL has no controller mapping are passed over.
    if (!SDL_IsGameController(deviceIndex)) return;
    // SDL also announces controllers present at start as added: open each once.
    if (Find(SDL_JoystickGetDeviceInstanceID(deviceIndex))) return;
    SDL_GameController* c = SDL_GameControllerOpen(deviceIndex);
    if (!c) {
        Log::Warningf("Game controller {} cannot be opened: {}", deviceIndex, SDL_GetError());
        return;
    }
    Pad pad;
    pad.controller = c;
    // The instance id stays with the device while it is connected; the device index can shift as
    // others come and go, so it is not stored.
    pad.id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c));
    // A stick already pushed or a button already held when it is plugged in counts at once.
    for (int a = 0; a < SDL_CONTROLLER_AXIS_MAX; ++a)
        pad.axes[static_cast<size_t>(a)] = SDL_GameControllerGetAxis(c, static_cast<SDL_GameControllerAxis>(a));
    for (int b = 0; b < SDL_CONTROLLER_BUTTON_MAX; ++b)
        pad.buttons[static_cast<size_t>(b)] =
            SDL_GameControllerGetButton(c, static_cast<SDL_GameControllerButton>(b)) != 0;
    pads_.push_back(pad);
    input_.SetControllerCount(Count());
    const char* name = SDL_GameControllerName(c);
    Log::Infof("Game controller connected: {}", name ? name : "(unnamed)");
    Feed();
}

void SdlGamepads::Close(SDL_JoystickID id) {
    // An id that was never opened, such as a plain joystick's, is ignored.
    auto it = std::find_if(pads_.begin(), pads_.end(), [&](const Pad& p) { return p.id == id; });
    if (it == pads_.end()) return;
    SDL_GameControllerClose(it->controller);
    pads_.erase(it);
    input_.SetControllerCount(Count());
    Log::Info("Game controller disconnected");
    // With the pad gone from the list, this lets go of what it held.
    Feed();
}

bool SdlGamepads::HandleEvent(const SDL_Event& e) {
    switch (e.type) {
        case SDL_CONTROLLERDEVICEADDED:
            // For an added device SDL puts the device index in "which"; in the other controller
            // events it is the instance id.
            Open(e.cdevice.which);
            return true;
        case SDL_CONTROLLERDEVICEREMOVED:
            Close(e.cdevice.which);
            return true;
        case SDL_CONTROLLERAXISMOTION:
            // The event's own value, not the device's state now: the queue may hold a later one.
            if (Pad* p = Find(e.caxis.which); p && e.caxis.axis < SDL_CONTROLLER_AXIS_MAX) {
                p->axes[e.caxis.axis] = e.caxis.value;
                Feed();
            }
            // The event counts as handled even when its pad is not open.
            return true;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            if (Pad* p = Find(e.cbutton.which); p && e.cbutton.button < SDL_CONTROLLER_BUTTON_MAX) {
                p->buttons[e.cbutton.button] = e.cbutton.state == SDL_PRESSED;
                Feed();
            }
            return true;
        default:
            return false;
    }
}

void SdlGamepads::Feed() {
    if (pads_.empty()) {
        // Cleared so that the next controller's stick has to pass the higher threshold again.
        stickNav_.fill(false);
        input_.ReleaseAll(InputSource::Controller);
        return;
    }
    float h = 0.0f, v = 0.0f, stickH = 0.0f, stickV = 0.0f;
    bool jump = false, fire = false, pause = false, back = false;
    std::array<bool, 4> pad{};  // up, down, left, right on a d-pad
    for (const Pad& p : pads_) {
        auto held = [&](SDL_GameControllerButton b) { return p.buttons[static_cast<size_t>(b)]; };
        // Stick values are summed apart from the d-pad, because the focus thresholds below apply
        // to the stick alone.
        stickH += StickValue(p.axes[SDL_CONTROLLER_AXIS_LEFTX]);
        stickV -= StickValue(p.axes[SDL_CONTROLLER_AXIS_LEFTY]);  // SDL's y grows downwards
        h += (held(SDL_CONTROLLER_BUTTON_DPAD_RIGHT) ? 1.0f : 0.0f) -
             (held(SDL_CONTROLLER_BUTTON_DPAD_LEFT) ? 1.0f : 0.0f);
        v +=
            (held(SDL_CONTROLLER_BUTTON_DPAD_UP) ? 1.0f : 0.0f) - (held(SDL_CONTROLLER_BUTTON_DPAD_DOWN) ? 1.0f : 0.0f);
        jump = jump || held(SDL_CONTROLLER_BUTTON_A);
        // B both fires and cancels; Input::ConsumeNav drops the "Fire1" press when a panel takes
        // the Cancel.
        fire = fire || held(SDL_CONTROLLER_BUTTON_X) || held(SDL_CONTROLLER_BUTTON_B);
        pause = pause || held(SDL_CONTROLLER_BUTTON_START);
        back = back || held(SDL_CONTROLLER_BUTTON_B);
        pad[0] = pad[0] || held(SDL_CONTROLLER_BUTTON_DPAD_UP);
        pad[1] = pad[1] || held(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
        pad[2] = pad[2] || held(SDL_CONTROLLER_BUTTON_DPAD_LEFT);
        pad[3] = pad[3] || held(SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
    }
    // The sum may pass 1, as with a full stick and the d-pad together; SetAxis clamps it.
    h += stickH;
    v += stickV;
    // A stick moves the focus once per push: on past half way, off again below a third.
    const float stick[4] = {stickV, -stickV, -stickH, stickH};
    const UINav navs[4] = {UINav::Up, UINav::Down, UINav::Left, UINav::Right};
    for (size_t i = 0; i < 4; ++i) {
        // The threshold depends on the last state: a stick at 0.4 stays off if it was off and on
        // if it was on. With a single limit, a stick trembling around it would move the focus
        // again and again.
        stickNav_[i] = stick[i] > (stickNav_[i] ? 0.33f : 0.5f);
        input_.SetNav(navs[i], pad[i] || stickNav_[i], InputSource::Controller);
    }
    // A feeds both Submit and "Jump", which is why ConsumeNav drops the jump along with the
    // Submit.
    input_.SetNav(UINav::Submit, jump, InputSource::Controller);
    input_.SetNav(UINav::Cancel, back, InputSource::Controller);
    input_.SetAxis("Horizontal", h, InputSource::Controller);
    input_.SetAxis("Vertical", v, InputSource::Controller);
    input_.SetButton("Jump", jump, InputSource::Controller);
    input_.SetButton("Fire1", fire, InputSource::Controller);
    input_.SetButton("Pause", pause, InputSource::Controller);
}

}  // namespace engine::detail
