/*
 * Hands the camera's two settings to a field visitor and picks the first enabled camera among the
 * engine's Camera components.
 */
#include "platform/Camera.h"

#include "platform/Engine.h"

namespace engine {

void Camera::Reflect(FieldVisitor& v) {
    Field(v, "orthographicSize", orthographicSize);
    Field(v, "backgroundColor", backgroundColor);
}

Camera* Camera::main(Engine& engine) {
    for (Camera* c : engine.FindObjectsOfType<Camera>())
        if (c->enabled()) return c;
    return nullptr;
}

}  // namespace engine
