#pragma once
// The order the UI is drawn in, which is also the order presses look through (backwards):
// canvases by sorting order (then creation order), each tree parent first, children in order.
// Inactive objects and everything under them are skipped.
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"

#include <algorithm>
#include <vector>

namespace engine::detail {

/// The canvases to draw, in order: active roots of UI trees (a canvas inside another canvas's
/// tree is drawn with that tree).
std::vector<Canvas*> DrawnCanvases(Engine& engine);

template <class F>
void WalkObject(Canvas& canvas, GameObject& object, F& f) {
    if (!object.activeInHierarchy()) return;
    f(canvas, object);
    for (int i = 0; i < object.childCount(); ++i) WalkObject(canvas, *object.GetChild(i), f);
}

/// Calls F(canvas, object) for every active object of every active canvas in drawing order.
template <class F>
void WalkCanvases(Engine& engine, F&& f) {
    for (Canvas* c : DrawnCanvases(engine)) WalkObject(*c, c->gameObject(), f);
}

}  // namespace engine::detail
