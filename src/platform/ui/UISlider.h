#pragma once
// A horizontal slider: a pointer pressed on it and dragged sets its value from where it is across
// the slider's rectangle, from minValue at the left edge to maxValue at the right edge.
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Reflect.h"

#include <vector>

namespace engine {

class UISlider : public Component {
public:
    float minValue = 0.0f;
    float maxValue = 1.0f;
    float value = 0.0f;
    bool wholeNumbers = false;  ///< values are rounded to whole numbers
    bool interactable = true;
    /// The fill: its right anchor follows the value (0 at minValue, 1 at maxValue).
    ObjectLink fillRect;
    /// The handle: both its horizontal anchors follow the value.
    ObjectLink handleRect;
    /// Run on each change, with the new value appended as the last argument
    /// ("AudioManager.SetMusicVolume" gets the slider's value).
    std::vector<Binding> onValueChanged;

    void Reflect(FieldVisitor& v) override;
    void Awake() override;

    /// Sets the value (clamped, rounded when wholeNumbers) and runs the bindings when it changed.
    void SetValue(float v);
    /// The same without running the bindings.
    void SetValueWithoutNotify(float v);
    /// The value as a fraction of the range (0 to 1).
    float normalizedValue() const;
    /// The value at fraction T of the range (T clamped to 0..1, rounded when wholeNumbers).
    float ValueAt(float t) const;
    /// Moves the fill and handle to the current value.
    void UpdateVisuals();

private:
    friend class UISystem;
    float Clean(float v) const;
    int pressedBy_ = -1000;
};

}  // namespace engine
