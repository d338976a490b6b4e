/*
 * Fills the two registries with the engine's own component kinds and one menu operation, tying
 * each C++ type to a text name. The name is a separate string: renaming a class does not change
 * it, and changing the string changes the key under which the kind is registered.
 */
#include "platform/app/PlatformComponents.h"

#include "platform/audio/Audio.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Engine.h"
#include "platform/core/Operations.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextLabel.h"
#include "platform/services/VideoOverlay.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/MenuStack.h"
#include "platform/ui/ModalPanel.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UIPanel.h"
#include "platform/ui/UISlider.h"

namespace engine {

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
    // ModalPanel's submit and cancel links point at UIButton components, which is one of the kinds
    // registered above.
    components.Add<ModalPanel>("ModalPanel");
    components.Add<VideoOverlay>("VideoOverlay");
    components.Add<MenuScreen>("MenuScreen");
    // The operation bound below is a member function of this type. Operations are invoked by name,
    // as an input script's Call action does, so "MenuStack.Pop" must match what callers spell.
    components.Add<MenuStack>("MenuStack");
    // The back buttons of the menu screens (and Escape, through their panels' cancel buttons).
    operations.Bind<MenuStack>("MenuStack.Pop", &MenuStack::Pop);
}

}  // namespace engine
