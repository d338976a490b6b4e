/*
 * Computes rectangles on demand and caches nothing: RectOf climbs to the nearest Canvas, and Place
 * then lays out each RectTransform inside its parent's result on the way back down.
 */
#include "platform/ui/RectTransform.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"

namespace engine {

void RectTransform::Reflect(FieldVisitor& v) {
    Field(v, "anchorMin", anchorMin);
    Field(v, "anchorMax", anchorMax);
    Field(v, "pivot", pivot);
    Field(v, "anchoredPosition", anchoredPosition);
    Field(v, "sizeDelta", sizeDelta);
}

namespace {
// For example, in a parent 1920 wide at x 0, anchors 0 to 1, sizeDelta -40, pivot 0.5 and no
// offset give width 1880, pivot at 960 and x = 960 - 940 = 20: a margin of 20 on both sides.
UIRect Place(const RectTransform& t, const UIRect& parent) {
    float ax0 = parent.x + t.anchorMin.x * parent.width;
    float ay0 = parent.y + t.anchorMin.y * parent.height;
    float ax1 = parent.x + t.anchorMax.x * parent.width;
    float ay1 = parent.y + t.anchorMax.y * parent.height;
    UIRect r;
    r.width = (ax1 - ax0) + t.sizeDelta.x;
    r.height = (ay1 - ay0) + t.sizeDelta.y;
    // The pivot sits at the point of the anchor rectangle that matches it, moved by the offset.
    float px = ax0 + (ax1 - ax0) * t.pivot.x + t.anchoredPosition.x;
    float py = ay0 + (ay1 - ay0) * t.pivot.y + t.anchoredPosition.y;
    r.x = px - t.pivot.x * r.width;
    r.y = py - t.pivot.y * r.height;
    return r;
}
}  // namespace

// A canvas ends the climb, so a RectTransform on the canvas object itself has no effect.
UIRect RectTransform::RectOf(const GameObject& object) {
    if (const auto* canvas = object.GetComponent<Canvas>())
        return UIRect{0.0f, 0.0f, canvas->referenceResolution.x, canvas->referenceResolution.y};
    GameObject* parent = object.parent();
    if (!parent) return UIRect{};
    UIRect outer = RectOf(*parent);
    if (const auto* t = object.GetComponent<RectTransform>()) return Place(*t, outer);
    return outer;
}

UIRect RectTransform::rect() const { return RectOf(gameObject()); }

Vec2 RectTransform::size() const {
    UIRect r = rect();
    return {r.width, r.height};
}

void RectTransform::SetSize(Vec2 wanted) {
    // Only sizeDelta changes: the stretched part stays what the anchors make it.
    Vec2 now = size();
    // With a stretched width of 200 and sizeDelta 50, asking for 300 adds 50 and gives sizeDelta
    // 100. The pivot point stays put, so a bar with pivot.x 0 grows to the right.
    sizeDelta = sizeDelta + (wanted - now);
}

}  // namespace engine
