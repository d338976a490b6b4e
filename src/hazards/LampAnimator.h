#pragma once
// Loops a sequence of sprites without end (blinking lamps): each frame stays until more than
// animationTime of frame time has passed. The first picture is whatever the renderer holds; the
// loop then shows 1, 2, …, last, 0, 1, …
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Reflect.h"
#include "platform/render/SpriteRenderer.h"

#include <vector>

class LampAnimator : public engine::Component {
public:
    LampAnimator() = default;
    LampAnimator(const LampAnimator&) = default;

    engine::Ref<engine::SpriteRenderer> spriteRenderer;  ///< the object's renderer, taken on the first frame
    std::vector<engine::SpriteRef> sprites;              ///< scene: the frames
    float animationTime = 0.5f;                          ///< scene: seconds per frame

    void Reflect(engine::FieldVisitor& v) override;
    void Start() override;
    void Update() override;

    int CurrentFrame() const { return current; }

private:
    int current = 0;
    float lastTimeUpdated = 0.0f;
};
