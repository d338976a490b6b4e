#pragma once
// The heading of the generated map's map-name screen: the browsed map's name and icon, written
// whenever the screen comes up. The typing itself is MapNamePanel's, on the same screen.
#include "platform/core/Component.h"
#include "platform/core/Reflect.h"

namespace engine {
class TextLabel;
class UIImage;
}  // namespace engine

class MapNameScreen : public engine::Component {
public:
    engine::ComponentLink<engine::TextLabel> mapNameInMap;  ///< scene: name of the browsed map
    engine::ComponentLink<engine::UIImage> mapNameImage;    ///< scene: its icon

    void Reflect(engine::FieldVisitor& v) override;
    void OnEnable() override;
};
