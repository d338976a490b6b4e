/*
 * Flips a tree of rectangles horizontally to suit the applied language. Awake records the original
 * places, and Follow computes from those records, not from the current values, so running it
 * repeatedly never flips a layout back.
 */
#include "languages/RightToLeftLayout.h"

#include "languages/LanguageManager.h"
#include "languages/Localization.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/ui/RectTransform.h"

void RightToLeftLayout::Awake() {
    places_.clear();
    for (engine::RectTransform* r : gameObject().GetComponentsInChildren<engine::RectTransform>(true))
        places_.push_back({r, r->anchorMin.x, r->anchorMax.x, r->pivot.x, r->anchoredPosition.x});
}

void RightToLeftLayout::OnEnable() {
    // The language may have changed while the component was disabled and not subscribed, so the
    // layout is brought up to date first.
    Follow();
    if (!following_) Localization::Table(engine()).languageChangedEvent.Subscribe(this, &RightToLeftLayout::Follow);
    following_ = true;
}

void RightToLeftLayout::OnDisable() {
    if (following_) Localization::Table(engine()).languageChangedEvent.Unsubscribe(this, &RightToLeftLayout::Follow);
    following_ = false;
}

void RightToLeftLayout::Follow() {
    const bool rtl = LanguageManager::IsRightToLeft(engine(), Localization::Table(engine()).language());
    for (const Place& p : places_) {
        engine::RectTransform* r = p.rect.get();
        // A recorded rectangle may be gone by now; it is skipped.
        if (!r) continue;
        // Mirrored about the parent's middle: a fraction f of the parent becomes 1 - f, and an
        // offset to the right the same offset to the left.
        r->anchorMin.x = rtl ? 1.0f - p.anchorMaxX : p.anchorMinX;
        // Minimum and maximum trade places to stay in order: anchors 0.0 to 0.25 become 0.75 to
        // 1.0.
        r->anchorMax.x = rtl ? 1.0f - p.anchorMinX : p.anchorMaxX;
        r->pivot.x = rtl ? 1.0f - p.pivotX : p.pivotX;
        r->anchoredPosition.x = rtl ? -p.positionX : p.positionX;
    }
    mirrored_ = rtl;
}
