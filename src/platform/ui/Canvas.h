#pragma once
// The root of a UI tree: its objects are laid out in reference pixels and drawn over the world,
// scaled to the letterboxed 16:9 picture.
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Reflect.h"

#include <vector>

namespace engine {

class Canvas : public Component {
public:
    /// The size of the whole canvas in canvas units; it is scaled to fill the picture.
    Vec2 referenceResolution{1920.0f, 1080.0f};
    /// Canvases draw in ascending order (the same order keeps their creation order).
    int sortingOrder = 0;
    /// Screens of this canvas that come up in the middle of play (the HUD, the stage summary,
    /// pause, game over): while one is hidden its images are made ahead and kept, so the frame
    /// that shows it does not stop to rasterise them.
    std::vector<ObjectLink> preparedScreens;

    void Reflect(FieldVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class UISystem;
    long long sequence_ = 0;  // when it was enabled, for a stable order
};

}  // namespace engine
