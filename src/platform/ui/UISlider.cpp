/*
 * Keeps a slider's value inside its range and shows it. Both setters pass the new number through
 * Clean, store it and move the fill and handle anchors; SetValue then runs the bindings. ValueAt
 * turns a fraction of the range into such a number.
 */
#include "platform/ui/UISlider.h"

#include "platform/core/Engine.h"
#include "platform/ui/RectTransform.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace engine {

void UISlider::Reflect(FieldVisitor& v) {
    Field(v, "minValue", minValue);
    Field(v, "maxValue", maxValue);
    Field(v, "value", value);
    Field(v, "wholeNumbers", wholeNumbers);
    Field(v, "interactable", interactable);
    Field(v, "fillRect", fillRect);
    Field(v, "handleRect", handleRect);
    Field(v, "onValueChanged", onValueChanged);
}

void UISlider::Awake() {
    value = Clean(value);
    UpdateVisuals();
}

float UISlider::Clean(float v) const {
    // Sorted because std::clamp needs lo <= hi; a reversed range, say 10 to 0, still works.
    float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    // NaN would pass through std::clamp unchanged.
    if (std::isnan(v)) v = lo;
    v = std::clamp(v, lo, hi);
    if (wholeNumbers) v = std::round(v);
    return v;
}

float UISlider::normalizedValue() const {
    // An empty range would divide by zero.
    if (maxValue == minValue) return 0.0f;
    return std::clamp((value - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

float UISlider::ValueAt(float t) const {
    t = std::clamp(t, 0.0f, 1.0f);
    return Clean(minValue + (maxValue - minValue) * t);
}

void UISlider::SetValueWithoutNotify(float v) {
    value = Clean(v);
    UpdateVisuals();
}

void UISlider::SetValue(float v) {
    float before = value;
    SetValueWithoutNotify(v);
    // Compared after cleaning: with wholeNumbers, 3.2 on a slider at 3 rounds back to 3 and runs
    // nothing.
    if (value == before) return;
    std::string argument = fmt::format("{}", value);
    for (const Binding& b : onValueChanged)
        if (!b.empty()) engine().operations().Invoke(engine(), b.text, {argument});
}

void UISlider::UpdateVisuals() {
    float t = normalizedValue();
    if (GameObject* fill = fillRect.get())
        if (auto* r = fill->GetComponent<RectTransform>()) r->anchorMax.x = t;
    if (GameObject* handle = handleRect.get())
        if (auto* r = handle->GetComponent<RectTransform>()) r->anchorMin.x = r->anchorMax.x = t;
}

}  // namespace engine
