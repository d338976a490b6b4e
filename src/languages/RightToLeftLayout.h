#pragma once
// RightToLeftLayout: mirrors the horizontal layout of its object and of everything under it while
// the applied language is written right to left, so that a panel reads in that direction: of two
// buttons side by side the first is now on the right, and an icon at a button's left edge moves
// to its right edge. Anchors, pivots and positions are mirrored about the middle of each parent;
// sizes and everything vertical stay. The template holds the left-to-right layout, which comes
// back when a left-to-right language is applied. Keys and gamepad follow, since they move the
// focus by the buttons' places.
//
// Only for layouts that code does not move: the places are taken when the component is created,
// and a rectangle moved by code later is put back to its mirrored template place.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

#include <vector>

namespace engine {
class RectTransform;
}

class RightToLeftLayout : public engine::Component {
public:
    /// Takes the left-to-right places of every rectangle in the object's tree.
    void Awake() override;
    /// Follows the applied language while the object is shown.
    void OnEnable() override;
    void OnDisable() override;

    /// Lays the tree out for the applied language.
    void Follow();
    /// The tree is laid out right to left now.
    bool Mirrored() const { return mirrored_; }

private:
    struct Place {
        engine::Ref<engine::RectTransform> rect;
        float anchorMinX = 0.0f;
        float anchorMaxX = 0.0f;
        float pivotX = 0.0f;
        float positionX = 0.0f;
    };
    std::vector<Place> places_;
    bool mirrored_ = false;
    bool following_ = false;
};
