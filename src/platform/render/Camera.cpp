/*
 * Exposes the camera's settings to a field visitor and finds an enabled camera.
 */
#include "platform/render/Camera.h"

#include "platform/core/Engine.h"

namespace engine {

void Camera::Reflect(FieldVisitor& v) {
    Field(v, "orthographicSize", orthographicSize);
    Field(v, "backgroundColor", backgroundColor);
}

Camera* Camera::main(Engine& engine) {
    // Among several enabled cameras, the search's order decides.
    for (Camera* c : engine.FindObjectsOfType<Camera>())
        if (c->enabled()) return c;
    return nullptr;
}

}  // namespace engine
