/*
 * Gathers what the sources feed between two frames and turns it into one steady state per frame.
 * For buttons, axes and focus moves each source has its own slot, so one source letting go does
 * not drop what another still holds. New presses are latched as well, and BeginFrame merges slots
 * and latches into the held and went-down arrays that the read calls look at, so nothing fed shows
 * before the next BeginFrame. SetKey also drives buttons, focus moves and axes as the keyboard
 * source. A capture hides the plain reads, while the Raw calls and GetNavDown go past it.
 */
#include "platform/input/Input.h"

#include <algorithm>
#include <cctype>

namespace engine {
namespace {

// Indexed by the value of Key, so each name must stand at the same place as its enumerator.
constexpr const char* kKeyNames[] = {
    "Unknown", "Escape", "LeftControl", "Left", "Right", "Up", "Down", "Space", "Return", "Backspace", "F11", "Tab",
    "A",       "B",      "C",           "D",    "E",     "F",  "G",    "H",     "I",      "J",         "K",   "L",
    "M",       "N",      "O",           "P",    "Q",     "R",  "S",    "T",     "U",      "V",         "W",   "X",
    "Y",       "Z",      "0",           "1",    "2",     "3",  "4",    "5",     "6",      "7",         "8",   "9"};
// Compares the number of entries only; two swapped names would still compile.
static_assert(sizeof(kKeyNames) / sizeof(kKeyNames[0]) == static_cast<size_t>(Key::Count));

constexpr size_t K(Key k) { return static_cast<size_t>(k); }

}  // namespace

// A single letter or digit is computed from the enum, which needs A to Z and Num0 to Num9 to stay
// unbroken runs: "c" becomes 'C', 2 past 'A', so Key::C. Longer names must match the table
// exactly, case included.
Key KeyFromName(std::string_view name) {
    if (name.size() == 1) {
        // toupper takes only unsigned char values or EOF, so a char that may be negative is cast
        // first.
        char c = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
        if (c >= 'A' && c <= 'Z') return static_cast<Key>(K(Key::A) + (c - 'A'));
        if (c >= '0' && c <= '9') return static_cast<Key>(K(Key::Num0) + (c - '0'));
    }
    for (size_t i = 1; i < K(Key::Count); ++i)
        if (name == kKeyNames[i]) return static_cast<Key>(i);
    if (name == "Enter") return Key::Return;
    return Key::Unknown;
}

// KEY must be below Key::Count, as the table is read without a check.
const char* KeyName(Key key) { return kKeyNames[K(key)]; }

// TextTyped returns a reference, so its empty answer needs a string that outlives the call.
const std::string Input::kNoText;

Input::Input() = default;

// The result is the slot in the button arrays; -1 marks an unknown name and must be tested before
// indexing.
int Input::ButtonIndex(std::string_view name) {
    if (name == "Jump") return 0;
    if (name == "Fire1") return 1;
    if (name == "Pause") return 2;
    return -1;
}

int Input::AxisIndex(std::string_view name) {
    if (name == "Horizontal") return 0;
    if (name == "Vertical") return 1;
    return -1;
}

bool Input::GetKey(Key key) const { return !Hidden() && keys_[K(key)]; }
bool Input::GetKeyDown(Key key) const { return !Hidden() && keyDown_[K(key)]; }
// Compares this frame with the last, so a tap that was kept for one frame reports its release in
// the next.
bool Input::GetKeyUp(Key key) const { return !Hidden() && !keys_[K(key)] && keysPrev_[K(key)]; }

bool Input::GetButton(std::string_view name) const {
    int i = ButtonIndex(name);
    return !Hidden() && i >= 0 && buttons_[i];
}
bool Input::GetButtonDown(std::string_view name) const { return !Hidden() && RawButtonDown(name); }
bool Input::RawButtonDown(std::string_view name) const {
    int i = ButtonIndex(name);
    return i >= 0 && buttonDown_[i];
}
bool Input::RawAnyDown() const {
    for (size_t k = 0; k < keyDown_.size(); ++k)
        if (keyDown_[k] && k != K(Key::F11)) return true;
    return std::any_of(buttonDown_.begin(), buttonDown_.end(), [](bool b) { return b; }) ||
           std::any_of(navDown_.begin(), navDown_.end(), [](bool b) { return b; });
}
bool Input::GetButtonUp(std::string_view name) const {
    int i = ButtonIndex(name);
    return !Hidden() && i >= 0 && !buttons_[i] && buttonsPrev_[i];
}
float Input::GetAxis(std::string_view name) const {
    int i = AxisIndex(name);
    // An unknown axis and a hidden frame both read as a centred axis.
    return !Hidden() && i >= 0 ? axes_[i] : 0.0f;
}

void Input::Capture(const void* holder, const std::shared_ptr<char>& life) {
    // An expired entry with the same address belongs to a freed holder whose memory was used
    // again, so it does not count as this holder's capture.
    for (const Holder& h : holders_)
        if (h.who == holder && !h.life.expired()) return;
    holders_.push_back({holder, life});
}

void Input::Release(const void* holder) {
    // Taken before the erase: only a release that ends the last live capture hides the rest of the
    // frame.
    const bool was = IsCaptured();
    std::erase_if(holders_, [&](const Holder& h) { return h.who == holder || h.life.expired(); });
    if (was && !IsCaptured()) releasedThisFrame_ = true;
}

bool Input::IsCaptured() const {
    return std::any_of(holders_.begin(), holders_.end(), [](const Holder& h) { return !h.life.expired(); });
}

// Not hidden by a capture, so a panel that holds the input can still move its focus.
bool Input::GetNavDown(UINav nav) const { return navDown_[static_cast<size_t>(nav)]; }

void Input::ConsumeNav(UINav nav) {
    if (!navDown_[static_cast<size_t>(nav)]) return;
    // Only the went-down flags are cleared, here and in drop. The held state stays set, so the
    // next BeginFrame sees no new edge while the key is still down.
    navDown_[static_cast<size_t>(nav)] = false;
    // The keys and gamepad buttons of each move, and the game's buttons they also press.
    auto drop = [&](std::initializer_list<Key> keys, bool jump, bool fire) {
        for (Key k : keys) keyDown_[K(k)] = false;
        if (jump) buttonDown_[ButtonIndex("Jump")] = false;
        if (fire) buttonDown_[ButtonIndex("Fire1")] = false;
    };
    switch (nav) {
        case UINav::Up:
            drop({Key::Up}, true, false);
            break;  // Up also jumps
        case UINav::Down:
            drop({Key::Down}, false, false);
            break;
        case UINav::Left:
            drop({Key::Left}, false, false);
            break;
        case UINav::Right:
            drop({Key::Right}, false, false);
            break;
        case UINav::Submit:
            drop({Key::Return, Key::Space}, true, true);
            break;  // Space, A jump; Return fires
        case UINav::Cancel:
            drop({Key::Escape}, false, true);
            break;  // B fires
        case UINav::Count:
            break;
    }
}

void Input::SetNav(UINav nav, bool down, InputSource source) {
    auto& fed = navFed_[static_cast<size_t>(nav)];
    // Read before the slot is overwritten: a second source joining a move that is already held is
    // not a new press.
    bool wasHeld = std::any_of(fed.begin(), fed.end(), [](bool b) { return b; });
    fed[static_cast<size_t>(source)] = down;
    if (down && !wasHeld) navPressedSince_[static_cast<size_t>(nav)] = true;
}

bool Input::AnyKeyDown() const {
    if (Hidden()) return false;
    return std::any_of(keyDown_.begin(), keyDown_.end(), [](bool b) { return b; }) ||
           std::any_of(buttonDown_.begin(), buttonDown_.end(), [](bool b) { return b; });
}

void Input::SetKey(Key key, bool down) {
    if (key == Key::Unknown) return;
    // A repeated down for a key that is already fed latches no second press.
    if (down && !keysFed_[K(key)]) keysPressedSince_[K(key)] = true;
    keysFed_[K(key)] = down;
    // Keyboard mapping of the virtual buttons: Space and Up jump; X, K and Return fire (left
    // Control is kept free for the hidden sequence); P pauses. W steers up without jumping, so
    // the sequence's "up" steps, which a jump at the same moment would break, can be keyed.
    auto held = [&](std::initializer_list<Key> ks) {
        return std::any_of(ks.begin(), ks.end(), [&](Key k) { return keysFed_[K(k)]; });
    };
    // Each mapping is worked out again from all its keys, so letting go of Space while Up is down
    // keeps "Jump" held, and pressing both gives one press.
    SetButton("Jump", held({Key::Space, Key::Up}), InputSource::Keyboard);
    SetButton("Fire1", held({Key::X, Key::K, Key::Return}), InputSource::Keyboard);
    SetButton("Pause", held({Key::P}), InputSource::Keyboard);
    SetNav(UINav::Up, held({Key::Up}), InputSource::Keyboard);
    SetNav(UINav::Down, held({Key::Down}), InputSource::Keyboard);
    SetNav(UINav::Left, held({Key::Left}), InputSource::Keyboard);
    SetNav(UINav::Right, held({Key::Right}), InputSource::Keyboard);
    SetNav(UINav::Submit, held({Key::Return, Key::Space}), InputSource::Keyboard);
    SetNav(UINav::Cancel, held({Key::Escape}), InputSource::Keyboard);
    UpdateKeyboardAxes();
}

void Input::UpdateKeyboardAxes() {
    auto v = [&](Key a, Key b) { return (keysFed_[K(a)] ? 1.0f : 0.0f) + (keysFed_[K(b)] ? 1.0f : 0.0f); };
    // Each direction is capped at 1 before the subtraction: Right and D against Left give 1 - 1 =
    // 0, where the bare sum would give 2 - 1 = 1.
    float h = std::min(1.0f, v(Key::Right, Key::D)) - std::min(1.0f, v(Key::Left, Key::A));
    float vert = std::min(1.0f, v(Key::Up, Key::W)) - std::min(1.0f, v(Key::Down, Key::S));
    axesFed_[0][static_cast<size_t>(InputSource::Keyboard)] = h;
    axesFed_[1][static_cast<size_t>(InputSource::Keyboard)] = vert;
}

void Input::SetButton(std::string_view name, bool down, InputSource source) {
    int i = ButtonIndex(name);
    if (i < 0) return;
    bool wasHeld = std::any_of(buttonsFed_[i].begin(), buttonsFed_[i].end(), [](bool b) { return b; });
    buttonsFed_[i][static_cast<size_t>(source)] = down;
    if (down && !wasHeld) buttonPressedSince_[i] = true;
}

void Input::SetAxis(std::string_view name, float value, InputSource source) {
    int i = AxisIndex(name);
    if (i < 0) return;
    axesFed_[i][static_cast<size_t>(source)] = std::clamp(value, -1.0f, 1.0f);
}

// Latched presses are left alone, so a press fed just before this call still counts for one frame.
void Input::ReleaseAll(InputSource source) {
    for (auto& b : buttonsFed_) b[static_cast<size_t>(source)] = false;
    for (auto& a : axesFed_) a[static_cast<size_t>(source)] = 0.0f;
    for (auto& n : navFed_) n[static_cast<size_t>(source)] = false;
    if (source == InputSource::Keyboard) {
        keysFed_.fill(false);
        UpdateKeyboardAxes();
    }
}

void Input::BeginFrame() {
    releasedThisFrame_ = false;
    std::erase_if(holders_, [](const Holder& h) { return h.life.expired(); });
    // The old state must be saved before the loop overwrites it, or no release could be seen.
    keysPrev_ = keys_;
    for (size_t k = 0; k < keys_.size(); ++k) {
        // A press and release between two frames leaves keysFed_ false but the latch true: the key
        // reads held and down in this frame, and up in the next.
        keys_[k] = keysFed_[k] || keysPressedSince_[k];
        // The latch alone is enough, so a key let go and pressed again between two frames goes
        // down anew although it was held in both.
        keyDown_[k] = keysPressedSince_[k] || (keys_[k] && !keysPrev_[k]);
        keysPressedSince_[k] = false;
    }
    buttonsPrev_ = buttons_;
    for (int i = 0; i < kButtons; ++i) {
        bool held = std::any_of(buttonsFed_[i].begin(), buttonsFed_[i].end(), [](bool b) { return b; });
        buttons_[i] = held || buttonPressedSince_[i];
        buttonDown_[i] = buttonPressedSince_[i] || (buttons_[i] && !buttonsPrev_[i]);
        buttonPressedSince_[i] = false;
    }
    for (size_t n = 0; n < kNavs; ++n) {
        bool held = std::any_of(navFed_[n].begin(), navFed_[n].end(), [](bool b) { return b; });
        bool before = nav_[n];
        nav_[n] = held || navPressedSince_[n];
        navDown_[n] = navPressedSince_[n] || (nav_[n] && !before);
        navPressedSince_[n] = false;
    }
    for (int a = 0; a < 2; ++a) {
        float sum = 0.0f;
        for (float v : axesFed_[a]) sum += v;
        // Sources add up before the clamp: keyboard 1 and stick 0.5 give 1, keyboard 1 and stick
        // -1 cancel to 0.
        axes_[a] = std::clamp(sum, -1.0f, 1.0f);
    }
    text_ = std::move(textFed_);
    // A moved-from string has an unspecified value, so it is emptied before new text is appended.
    textFed_.clear();
}

}  // namespace engine
