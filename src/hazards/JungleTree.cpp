/*
 * Moves a tree up and down by blending its local position towards one of two ends. Start picks the
 * first height, Update covers a fraction of the remaining way each frame and flips the direction
 * near an end, and Slerp does the blending with the vector helpers below.
 */
#include "hazards/JungleTree.h"

#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/core/Reflect.h"
#include "platform/core/Time.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

float Dot(engine::Vec3 a, engine::Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
float Length(engine::Vec3 a) { return std::sqrt(Dot(a, a)); }
engine::Vec3 Lerp(engine::Vec3 a, engine::Vec3 b, float t) { return a + (b - a) * t; }

}  // namespace

void JungleTree::Reflect(engine::FieldVisitor& v) {
    engine::Field(v, "minHeight", minHeight);
    engine::Field(v, "maxHeight", maxHeight);
    engine::Field(v, "animationSpeed", animationSpeed);
}

void JungleTree::Start() {
    // The cast drops the fraction: trees starting at 12.3 s and 12.9 s both use seed 12.
    engine::Random heights(static_cast<std::uint32_t>(time().realtime));
    float h = heights.Range(minHeight.y, maxHeight.y);
    transform().localPosition = {0.0f, h, 0.0f};
}

void JungleTree::Update() {
    const engine::Vec3 target = up ? maxHeight : minHeight;
    // The step is a share of what remains, so it shrinks near the end. With a speed of 1 and a
    // physics step of 0.02, a tree going straight up from 1 to 3 reaches 1.04 on the first frame.
    engine::Vec3 p = Slerp(transform().localPosition, target, animationSpeed * time().fixedDeltaTime);
    transform().localPosition = p;
    // The turn comes just short of the end because the shrinking steps only approach it. For
    // heights 1 and 3 the turns are above 2.97 and below 1.01. With a lower end of 0 the second
    // test would be p.y < 0, which an approach from above does not meet.
    if (p.y > 0.99f * maxHeight.y) up = false;
    if (p.y < 1.01f * minHeight.y) up = true;
}

engine::Vec3 JungleTree::Slerp(engine::Vec3 a, engine::Vec3 b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    const float la = Length(a);
    const float lb = Length(b);
    // A vector of almost no length has no usable direction, and dividing by its length would blow
    // up.
    if (la < 1e-6f || lb < 1e-6f) return Lerp(a, b, t);
    const engine::Vec3 da = a * (1.0f / la);
    const engine::Vec3 db = b * (1.0f / lb);
    const float length = la + (lb - la) * t;
    // Rounding can push the product slightly past 1, where acos gives NaN.
    const float cosAngle = std::clamp(Dot(da, db), -1.0f, 1.0f);
    engine::Vec3 dir;
    if (cosAngle > 0.9995f) {
        // Nearly the same direction: a straight blend is exact enough.
        dir = Lerp(da, db, t);
    } else {
        float angle = std::acos(cosAngle);
        // The direction of b with a's part removed; for opposite directions any perpendicular
        // serves, and z (out of the picture) keeps the sprite's x and y on the line between them.
        engine::Vec3 ortho = db - da * cosAngle;
        float lo = Length(ortho);
        if (lo < 1e-6f) {
            // The helper axis must not be nearly parallel to da, or removing da's part would leave
            // almost nothing to normalise. Halfway from (0, 1, 0) to (0, -1, 0) the result is (0,
            // 0, 1), so x and y are 0, the middle of the line.
            ortho = std::abs(da.z) < 0.9f ? engine::Vec3{0.0f, 0.0f, 1.0f} : engine::Vec3{1.0f, 0.0f, 0.0f};
            ortho = ortho - da * Dot(ortho, da);
            lo = Length(ortho);
        }
        ortho = ortho * (1.0f / lo);
        dir = da * std::cos(angle * t) + ortho * std::sin(angle * t);
    }
    // The straight blend comes out shorter than 1, so dir is normalised before it gets the blended
    // length. Halfway from (2, 0, 0) to (0, 4, 0) the length is 3, giving about (2.12, 2.12, 0).
    const float ld = Length(dir);
    return ld > 1e-6f ? dir * (length / ld) : Lerp(a, b, t);
}
