#pragma once
// The map-name screen of the generated map: the player types the map's name on an on-screen
// keyboard (capital letters and spaces, at most `maxSize`), and the name, with the level played,
// decides the course. The name lives in the browsed map's `seed`, in memory only.
#include "platform/core/Component.h"
#include "platform/core/Reflect.h"

#include <string>

namespace engine {
class TextLabel;
}

class MapNamePanel : public engine::Component {
public:
    /// What an empty name shows until the first key.
    static constexpr const char* kPlaceholder = "________";

    engine::ComponentLink<engine::TextLabel> mapNameSEED;  ///< scene: shows the name being typed
    int maxSize = 16;                                      ///< the most characters a name may have

    void Reflect(engine::FieldVisitor& v) override;
    /// Shows the browsed map's name, or the placeholder when it has none.
    void OnEnable() override;
    /// The keyboard types as the on-screen keys do: the letters, Space and Backspace.
    void Update() override;
    /// One key of the on-screen keyboard by character code: 97 to 122 add the capital letter,
    /// 32 a space (both up to maxSize characters), 8 removes the last character; the browsed
    /// map's name becomes what the label shows. Any other code changes nothing more.
    void KeyPressed(int key);
};
