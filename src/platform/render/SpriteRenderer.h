#pragma once
// Draws a picture at its object's world position, rotation and scale.
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Reflect.h"

namespace engine {

class SpriteRenderer : public Component {
public:
    SpriteRef sprite;      ///< an SVG or PNG under content/sprites/; empty draws nothing
    Color color;           ///< tint multiplied with the picture; `a` is its opacity
    int sortingLayer = 0;  ///< lower layers draw first (far background < background < ground < ...)
    int sortingOrder = 0;  ///< order inside a layer; equal orders keep their creation order
    bool flipX = false;
    bool flipY = false;
    /// The point of the picture placed at the object's position, as fractions of its size
    /// ((0, 0) bottom-left, (0.5, 0.5) the centre).
    Vec2 pivot{0.5f, 0.5f};
    /// Size in world units before the object's scale; (0, 0): the picture's own size
    /// (100 SVG units or pixels per world unit).
    Vec2 size;

    void Reflect(FieldVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;

    void SetSprite(const SpriteRef& s) { sprite = s; }
    /// The size drawn (world units, before scale): `size`, or the picture's when that is (0, 0).
    /// (0, 0) when the picture cannot be loaded.
    Vec2 DrawSize() const;

private:
    friend class Renderer;
    long long sequence_ = 0;  // registration order, for stable sorting
    bool drawn_ = false;      // drawn before (software drawing: see Renderer::DrawWorld)
    Color drawnColor_;        // the tint it was last drawn with
    int heldFrames_ = 0;      // frames drawn in a row with that tint
};

}  // namespace engine
