#pragma once
// A picture (or a plain coloured rectangle) filling its UI object's rectangle.
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Reflect.h"

namespace engine {

class UIImage : public Component {
public:
    SpriteRef sprite;  ///< empty: a plain rectangle of `color`
    Color color;       ///< multiplied with the picture; `a` is its opacity
    /// 9-slice border in canvas units: the corners keep their size and the edges and middle
    /// stretch (panels, bars). 0 stretches the whole picture.
    float sliceBorder = 0.0f;
    bool preserveAspect = false;  ///< fit the picture inside the rectangle, keeping its shape
    /// A pointer press on it is taken by the UI (nothing below it is pressed).
    bool raycastTarget = true;

    void Reflect(FieldVisitor& v) override;

    /// Replaces the picture (the next frame draws it).
    void SetSprite(const SpriteRef& s) { sprite = s; }
};

}  // namespace engine
