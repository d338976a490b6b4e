/*
 * Fills the component registry with the engine's own kinds, tying each C++ class to the text name
 * it is registered under. The class is passed as a template argument, so its full definition must
 * be included above, and a new kind needs both its include and its own Add line.
 */
#include "platform/PlatformComponents.h"

#include "platform/Audio.h"
#include "platform/Camera.h"
#include "platform/Canvas.h"
#include "platform/Collider2D.h"
#include "platform/ComponentRegistry.h"
#include "platform/ModalPanel.h"
#include "platform/Operations.h"
#include "platform/RectTransform.h"
#include "platform/Rigidbody2D.h"
#include "platform/SpriteRenderer.h"
#include "platform/TextLabel.h"
#include "platform/UIButton.h"
#include "platform/UIImage.h"
#include "platform/UIPanel.h"
#include "platform/UISlider.h"
#include "platform/VideoOverlay.h"

namespace engine {

// The names are separate string literals: renaming a class leaves its registered name unchanged,
// and a mistyped name still compiles.
void RegisterPlatformComponents(ComponentRegistry& components, OperationRegistry& operations) {
    // Each engine facility registers its kinds below (physics, drawing, UI, audio).
    components.Add<Rigidbody2D>("Rigidbody2D");
    components.Add<BoxCollider2D>("BoxCollider2D");
    components.Add<CircleCollider2D>("CircleCollider2D");
    components.Add<AudioSource>("AudioSource");
    components.Add<Camera>("Camera");
    components.Add<SpriteRenderer>("SpriteRenderer");
    components.Add<Canvas>("Canvas");
    components.Add<RectTransform>("RectTransform");
    components.Add<UIImage>("UIImage");
    components.Add<UIButton>("UIButton");
    components.Add<UISlider>("UISlider");
    components.Add<UIPanel>("UIPanel");
    components.Add<TextLabel>("TextLabel");
    components.Add<ModalPanel>("ModalPanel");
    components.Add<VideoOverlay>("VideoOverlay");
    (void)operations;
}

}  // namespace engine
