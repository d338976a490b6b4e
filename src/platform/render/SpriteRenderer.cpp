/*
 * Makes a sprite known to the Renderer while it is enabled and works out its size in world units;
 * with no Renderer among the systems, enabling and disabling do nothing.
 */
#include "platform/render/SpriteRenderer.h"

#include "platform/core/Engine.h"
#include "platform/render/Renderer.h"
#include "platform/render/detail/SpriteCache.h"

namespace engine {

void SpriteRenderer::Reflect(FieldVisitor& v) {
    Field(v, "sprite", sprite);
    Field(v, "color", color);
    Field(v, "sortingLayer", sortingLayer);
    Field(v, "sortingOrder", sortingOrder);
    Field(v, "flipX", flipX);
    Field(v, "flipY", flipY);
    Field(v, "pivot", pivot);
    Field(v, "size", size);
}

void SpriteRenderer::OnEnable() {
    if (auto* r = engine().GetSystem<Renderer>()) r->Add(*this);
}

void SpriteRenderer::OnDisable() {
    if (auto* r = engine().GetSystem<Renderer>()) r->Remove(*this);
}

Vec2 SpriteRenderer::DrawSize() const {
    // One non-zero component is enough to override the picture, so (2, 0) is returned as it
    // stands.
    if (size.x != 0.0f || size.y != 0.0f) return size;
    if (sprite.empty()) return {};
    // A picture of 256 by 128 units gives 2.56 by 1.28.
    return detail::SpriteNaturalSize(engine().config().contentDir, sprite.path) * 0.01f;
}

}  // namespace engine
