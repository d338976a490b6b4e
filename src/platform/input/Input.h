#pragma once
// Layer rule — input/: the input state and its sources (gamepads, keys, scripts); below core/, over io/ only.
// The input layer: keys, and the virtual axes and buttons that the keyboard, game controllers,
// on-screen controls, input scripts and tests all feed alike.
#include <array>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// Keys the game and the input layer know by name.
enum class Key {
    Unknown,
    Escape,
    LeftControl,
    Left,
    Right,
    Up,
    Down,
    Space,
    Return,
    Backspace,
    F11,
    Tab,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Num0,
    Num1,
    Num2,
    Num3,
    Num4,
    Num5,
    Num6,
    Num7,
    Num8,
    Num9,
    Count
};

/// "Escape", "LeftControl", "Left", ..., "Space", single letters "A".."Z" or "a".."z", digits.
Key KeyFromName(std::string_view name);
const char* KeyName(Key key);

/// The moves of a panel's keyboard and gamepad focus: arrows or the d-pad (or a stick pushed
/// past half way) move it, Return, Space or the A button press the focused button, Escape or
/// the B button ask for the panel's back button.
enum class UINav {
    Up,
    Down,
    Left,
    Right,
    Submit,  ///< Return, Space, gamepad A
    Cancel,  ///< Escape, gamepad B
    Count
};

/// Who holds a virtual button or axis direction; a control counts as held while any source holds it.
enum class InputSource {
    Keyboard,    ///< keys mapped to buttons and axes
    Controller,  ///< game controllers
    Touch,       ///< on-screen buttons pressed by mouse or touch
    Script,      ///< --input-script and tests
    Count
};

class Input {
public:
    Input();

    // ---- reading (game code) ----
    // While the input is captured (a full-screen advert or a panel that must be answered first),
    // every read below sees nothing held, pressed or typed; the holder reads through the Raw*
    // calls. The frame in which the last capture ends stays hidden too, so the press that closed
    // the panel does not also reach the game.
    bool GetKey(Key key) const;
    /// The key went down in this frame.
    bool GetKeyDown(Key key) const;
    bool GetKeyUp(Key key) const;
    /// "Jump", "Fire1" or "Pause" held by any source.
    bool GetButton(std::string_view name) const;
    /// The button went down in this frame (true in exactly one frame per press).
    bool GetButtonDown(std::string_view name) const;
    bool GetButtonUp(std::string_view name) const;
    /// "Horizontal" or "Vertical": the sum of all sources, clamped to [-1, 1].
    float GetAxis(std::string_view name) const;
    float GetAxisRaw(std::string_view name) const { return GetAxis(name); }
    /// Any key went down in this frame (for "press any key" prompts).
    bool AnyKeyDown() const;
    /// The focus move went down in this frame (any source).
    bool GetNavDown(UINav nav) const;
    /// The UI took this frame's focus move NAV: it goes down nowhere else, so the keys and the
    /// "Jump" or "Fire1" presses that may have brought it are not seen down in this frame (the
    /// Space that pressed a button does not also jump). What is held stays held.
    void ConsumeNav(UINav nav);
    /// Text typed in this frame (UTF-8), for name entry.
    const std::string& TextTyped() const { return Hidden() ? kNoText : text_; }

    // ---- capture (modal panels) ----
    /// HOLDER takes the input from the game until it releases it or LIFE (the holder's life
    /// token: it expires when the holder is freed) runs out. Capturing twice with one holder
    /// counts once.
    void Capture(const void* holder, const std::shared_ptr<char>& life);
    void Release(const void* holder);
    /// Some live holder has the input.
    bool IsCaptured() const;
    /// What a holder reads: the key or virtual button went down in this frame, past any capture.
    bool RawKeyDown(Key key) const { return keyDown_[static_cast<size_t>(key)]; }
    bool RawButtonDown(std::string_view name) const;
    /// Anything went down in this frame, past any capture: a key (but F11, the window's own), a
    /// virtual button from any source, or a focus move (a gamepad's d-pad, A or B).
    bool RawAnyDown() const;

    // ---- devices ----
    /// Game controllers plugged in now (kept up to date by the back end's controller handling).
    int ControllerCount() const { return controllers_; }
    void SetControllerCount(int count) { controllers_ = count; }

    // ---- feeding (back ends, scripts, tests) ----
    /// A key goes down or up. Keys mapped to virtual buttons and axes feed those as the keyboard.
    void SetKey(Key key, bool down);
    void SetButton(std::string_view name, bool down, InputSource source = InputSource::Script);
    /// Holds an axis at VALUE for this source until changed.
    void SetAxis(std::string_view name, float value, InputSource source = InputSource::Script);
    /// A focus move held or let go by SOURCE (the keyboard's are fed by SetKey).
    void SetNav(UINav nav, bool down, InputSource source);
    void AddText(std::string_view utf8) { textFed_ += utf8; }
    /// Releases everything a source holds (a controller unplugged, a lost window focus).
    void ReleaseAll(InputSource source);

    /// Called by the engine at the start of each frame: what was fed since the last frame becomes
    /// this frame's state and the went-down/went-up edges are computed.
    void BeginFrame();

    static constexpr int kButtons = 3;  // Jump, Fire1, Pause
    static int ButtonIndex(std::string_view name);
    static int AxisIndex(std::string_view name);  // Horizontal 0, Vertical 1

private:
    void UpdateKeyboardAxes();
    bool Hidden() const { return releasedThisFrame_ || IsCaptured(); }

    static const std::string kNoText;
    struct Holder {
        const void* who = nullptr;
        std::weak_ptr<char> life;
    };
    std::vector<Holder> holders_;
    bool releasedThisFrame_ = false;  // the last capture ended in this frame

    std::array<bool, static_cast<size_t>(Key::Count)> keysFed_{};
    std::array<bool, static_cast<size_t>(Key::Count)> keys_{};
    std::array<bool, static_cast<size_t>(Key::Count)> keysPrev_{};
    // Each key press between two frames is kept, so a press and release inside one frame counts.
    std::array<bool, static_cast<size_t>(Key::Count)> keysPressedSince_{};
    std::array<std::array<bool, static_cast<size_t>(InputSource::Count)>, kButtons> buttonsFed_{};
    std::array<bool, kButtons> buttonPressedSince_{};
    std::array<bool, kButtons> buttons_{};
    std::array<bool, kButtons> buttonsPrev_{};
    std::array<bool, kButtons> buttonDown_{};
    std::array<std::array<float, static_cast<size_t>(InputSource::Count)>, 2> axesFed_{};
    std::array<float, 2> axes_{};
    std::array<bool, static_cast<size_t>(Key::Count)> keyDown_{};
    static constexpr size_t kNavs = static_cast<size_t>(UINav::Count);
    std::array<std::array<bool, static_cast<size_t>(InputSource::Count)>, kNavs> navFed_{};
    std::array<bool, kNavs> navPressedSince_{};
    std::array<bool, kNavs> nav_{};
    std::array<bool, kNavs> navDown_{};
    std::string textFed_;
    std::string text_;
    int controllers_ = 0;
};

}  // namespace engine
