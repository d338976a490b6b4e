/*
 * Runs a button's click and paints its state onto a UIImage. Awake records the image's normal
 * look, and ApplyLook derives the shown sprite and colour from that record and the interactable,
 * pressed, hovered and focused state. Because the result is written back to the same image, the
 * button also remembers what it last wrote, to tell its own changes from those of other code.
 */
#include "platform/ui/UIButton.h"

#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/io/Log.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UISystem.h"

namespace engine {

void UIButton::Reflect(FieldVisitor& v) {
    Field(v, "interactable", interactable);
    Field(v, "targetGraphic", targetGraphic);
    Field(v, "normalSprite", normalSprite);
    Field(v, "hoverSprite", hoverSprite);
    Field(v, "pressedSprite", pressedSprite);
    Field(v, "disabledSprite", disabledSprite);
    Field(v, "normalColor", normalColor);
    Field(v, "hoverColor", hoverColor);
    Field(v, "pressedColor", pressedColor);
    Field(v, "disabledColor", disabledColor);
    Field(v, "onClick", onClick);
    Field(v, "virtualInput", virtualInput);
    Field(v, "axisValue", axisValue);
}

void UIButton::Awake() {
    UIImage* image = targetGraphic ? targetGraphic.get() : GetComponent<UIImage>();
    // Captured once, so a second Awake cannot take a tinted look for the normal one. The shown
    // values copy the image, not the base: if normalSprite differs from the image's sprite,
    // ApplyLook would otherwise see a foreign change and overwrite the base.
    if (image && !lookCaptured_) {
        baseSprite_ = normalSprite.empty() ? image->sprite : normalSprite;
        baseColor_ = image->color;
        shownSprite_ = image->sprite;
        shownColor_ = image->color;
        lookCaptured_ = true;
    }
    ApplyLook();
    if (!virtualInput.empty() && Input::ButtonIndex(virtualInput) < 0 && Input::AxisIndex(virtualInput) < 0)
        Log::Warningf(
            "Button \"{}\": virtualInput \"{}\" is not \"Jump\", \"Fire1\", \"Pause\", \"Horizontal\" or \"Vertical\"",
            gameObject().name, virtualInput);
}

void UIButton::OnDisable() {
    // A hidden button lets go of whatever it held.
    pressedBy_ = kNoPointer;
    inside_ = false;
    hovered_ = false;
    focused_ = false;
    if (auto* ui = engine().GetSystem<UISystem>()) ui->Released(*this);
    // Runs after the flags are cleared, so the image is left without its pressed or hover look.
    ApplyLook();
}

void UIButton::Click() {
    if (!interactable) return;
    // What the bindings do may ask which button ran them (a menu remembers the button that opened
    // a screen); a click inside a click gives the outer one back after.
    UISystem* ui = engine().GetSystem<UISystem>();
    Ref<UIButton> outer;
    if (ui) {
        outer = ui->clicking_;
        ui->clicking_ = this;
    }
    for (const Binding& b : onClick)
        if (!b.empty()) engine().operations().Invoke(engine(), b.text);
    clicked.Raise();
    if (ui) {
        ui->clicking_ = outer;
        // Raised once clicking_ is restored, so listeners no longer see this button as the one
        // clicking. On-screen controls do not raise it.
        if (virtualInput.empty()) ui->buttonClicked.Raise(*this);
    }
}

void UIButton::ApplyLook() {
    UIImage* image = targetGraphic ? targetGraphic.get() : GetComponent<UIImage>();
    if (!image || !lookCaptured_) return;
    // Code that gave the image another picture or colour since (a browsed map's icon) changed
    // the normal look.
    if (!(image->sprite == shownSprite_)) baseSprite_ = image->sprite;
    // With base 0.5 and pressed tint 0.78 the image gets 0.39; the next call finds the 0.39 it
    // wrote and keeps base 0.5. Without this check against shownColor_ the tint would compound on
    // each call.
    if (!(image->color == shownColor_)) baseColor_ = image->color;
    const SpriteRef* sprite = &baseSprite_;
    Color tint = normalColor;
    // Disabled wins over pressed, and pressed over hover or focus. A press whose pointer has moved
    // off falls through to the hover or normal look. A state without its own sprite keeps the base
    // sprite and changes only the tint.
    if (!interactable) {
        if (!disabledSprite.empty()) sprite = &disabledSprite;
        tint = disabledColor;
    } else if (IsPressed() && inside_) {
        if (!pressedSprite.empty()) sprite = &pressedSprite;
        tint = pressedColor;
    } else if (hovered_ || focused_) {
        if (!hoverSprite.empty()) sprite = &hoverSprite;
        tint = hoverColor;
    }
    if (!(image->sprite == *sprite)) image->sprite = *sprite;
    image->color = baseColor_ * tint;
    shownSprite_ = image->sprite;
    shownColor_ = image->color;
}

}  // namespace engine
