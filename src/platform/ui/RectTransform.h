#pragma once
// The rectangle of a UI object, laid out inside its parent's rectangle (or its canvas's).
// Canvas units are reference pixels (1920 × 1080 by default), x to the right, y up, with the
// origin at the canvas's bottom-left corner.
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace engine {

/// A rectangle in canvas units: X, Y is its bottom-left corner.
struct UIRect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
    bool Contains(Vec2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
    Vec2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    bool operator==(const UIRect&) const = default;
};

/// Anchors are fractions of the parent rectangle ((0, 0) its bottom-left, (1, 1) its top-right).
/// Equal anchors pin a fixed-size rectangle to a point; apart, the rectangle stretches with the
/// parent and SIZEDELTA is what it adds to the stretched size. The pivot is the point of this
/// rectangle (as fractions of it) placed at the anchor point plus ANCHOREDPOSITION.
class RectTransform : public Component {
public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition;           ///< canvas units from the anchor point to the pivot
    Vec2 sizeDelta{100.0f, 100.0f};  ///< the size (canvas units) when the anchors meet

    void Reflect(FieldVisitor& v) override;

    /// The rectangle in canvas units, from the anchors of this object and those above it.
    UIRect rect() const;
    /// The size it has now (the stretched size plus sizeDelta).
    Vec2 size() const;
    /// Sets the size along each axis, keeping the anchors (for bars whose width follows a value).
    void SetSize(Vec2 size);

    /// The rectangle of OBJECT's area: its RectTransform's, or its parent's when it has none, or
    /// its canvas's when it is the canvas. Objects outside any canvas get an empty rectangle.
    static UIRect RectOf(const GameObject& object);
};

}  // namespace engine
