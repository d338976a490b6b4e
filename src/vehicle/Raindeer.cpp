/*
 * Moves the object right, about 40 units before its timed removal.
 */
#include "vehicle/Raindeer.h"

#include "platform/core/Engine.h"

void Raindeer::Start() { engine().Destroy(&gameObject(), kLifetime); }

void Raindeer::Update() { transform().Translate({kSpeed * time().deltaTime, 0.0f, 0.0f}); }
