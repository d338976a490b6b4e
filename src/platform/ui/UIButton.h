#pragma once
// A button: a press and release on it runs its `onClick` bindings. Its image shows the normal,
// hover, pressed or disabled look. As an on-screen control it also holds a virtual button
// ("Jump", "Fire1", "Pause") or an axis direction ("Horizontal" at +1 or −1) in the input layer
// while a pointer holds it down, exactly as a key would.
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Math.h"
#include "platform/core/Reflect.h"

#include <string>
#include <vector>

namespace engine {

class UIImage;

class UIButton : public Component {
public:
    bool interactable = true;
    /// The image that shows the looks; empty: the UIImage on this object.
    ComponentLink<UIImage> targetGraphic;
    SpriteRef normalSprite;    ///< empty: the image's own sprite when the button wakes
    SpriteRef hoverSprite;     ///< empty: the normal sprite
    SpriteRef pressedSprite;   ///< empty: the normal sprite
    SpriteRef disabledSprite;  ///< empty: the normal sprite
    Color normalColor;         ///< multiplied with the image colour set at wake-up
    Color hoverColor{0.96f, 0.96f, 0.96f, 1.0f};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    /// Run in order on each click ("GameManager.NewGame", "GameManager.Settings(1)").
    std::vector<Binding> onClick;
    /// On-screen control: "Jump", "Fire1", "Pause", "Horizontal" or "Vertical"; empty for none.
    std::string virtualInput;
    float axisValue = 1.0f;  ///< the axis direction held (+1 or −1)

    /// Raised on each click, after the bindings (for code).
    Event<> clicked;

    void Reflect(FieldVisitor& v) override;
    void Awake() override;
    void OnDisable() override;

    /// Runs the click as a pointer release on it would.
    void Click();
    bool IsPressed() const { return pressedBy_ != kNoPointer; }
    bool IsHovered() const { return hovered_; }
    /// The keyboard and gamepad focus is on it (it then shows its hover look).
    bool IsFocused() const { return focused_; }
    /// Shows the look of the current state on the target image (the renderer calls it each
    /// drawn frame, so a change of `interactable` shows at once).
    void ApplyLook();

    static constexpr int kNoPointer = -1000;

private:
    friend class UISystem;

    int pressedBy_ = kNoPointer;  // the pointer holding it down
    bool inside_ = false;         // that pointer is over it
    bool hovered_ = false;
    bool focused_ = false;
    bool lookCaptured_ = false;
    SpriteRef baseSprite_;  // the normal look
    Color baseColor_;
    SpriteRef shownSprite_;  // what the look last put on the image
    Color shownColor_;
};

}  // namespace engine
