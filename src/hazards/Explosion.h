#pragma once
// A sprite sequence for explosions and effects: each frame stays until more than animationTime
// of frame time has passed; after the last the object vanishes, or with `loop` the sequence
// starts over after a pause (random up to delayTime with randomDelay). At each frame change the
// object may bob vertically between minYoffset and maxYoffset around where it started. A loop
// given an owner (the explosion that left it, see ExplosionEffect) ends with it: once the owner
// is gone the sequence plays to its last frame and the object vanishes, so effects stuck to a
// vehicle that survives its hits (undead) do not pile up.
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/Reflect.h"
#include "platform/render/SpriteRenderer.h"

#include <vector>

class Explosion : public engine::Component {
public:
    Explosion() = default;
    Explosion(const Explosion&) = default;

    std::vector<engine::SpriteRef> sprites;  ///< scene: the frames
    float animationTime = 0.1f;              ///< scene: seconds each frame stays before the next
    engine::ObjectLink parent;               ///< scene: kept for the templates; the sequence does not use it
    float maxYoffset = 0.0f;                 ///< scene: upper bound of the bob
    float minYoffset = 0.0f;                 ///< scene: lower bound of the bob
    float verticalSpeed = 0.0f;              ///< scene: bob step per frame change
    float initialOffset = 0.0f;              ///< scene: starting bob offset
    bool loop = false;                       ///< scene: repeat instead of vanishing
    bool updatePosition = true;              ///< scene: bob at each frame change
    float delayTime = 0.0f;                  ///< scene: pause before the first frame and between loops, seconds
    bool randomDelay = true;                 ///< scene: the pause between loops is drawn in [0, delayTime]

    void Reflect(engine::FieldVisitor& v) override;
    void Start() override;
    void Update() override;

    /// The loop ends when OWNER does (see above).
    void SetOwner(engine::GameObject& owner);

    int CurrentFrame() const { return current; }
    float VerticalPosition() const { return verticalPosition; }

private:
    void Bob();

    engine::Ref<engine::SpriteRenderer> spriteRenderer;
    engine::Ref<engine::GameObject> owner;
    bool owned = false;
    int current = 0;
    float lastTimeUpdated = 0.0f;
    float verticalPosition = 0.0f;
    float currentVerticalSpeed = 0.0f;
    engine::Vec3 centerPoint;
    float delay = 0.0f;
};
