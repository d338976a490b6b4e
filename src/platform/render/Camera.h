#pragma once
// The world camera: orthographic, looking at the x-y plane from its object's position.
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace engine {

class Camera : public Component {
public:
    /// Half the visible height in world units; the width follows the 16:9 picture.
    float orthographicSize = 5.0f;
    /// The colour behind everything (each map's sky); code may change it at any time.
    Color backgroundColor{0.05f, 0.06f, 0.12f, 1.0f};

    void Reflect(FieldVisitor& v) override;

    /// Pixels per world unit in a picture PICTUREHEIGHT pixels high.
    float PixelsPerUnit(float pictureHeight) const { return pictureHeight / (2.0f * orthographicSize); }
    /// The first active camera of the scene (null when there is none).
    static Camera* main(Engine& engine);
};

}  // namespace engine
