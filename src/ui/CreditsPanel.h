#pragma once
// The credits roll: blocks of a title and its names, one title and one name on screen at a time,
// each fading in and out. The roll starts each time the panel is shown and stops after the last
// block, leaving both labels empty; it does not loop and does not leave the panel by itself.
//
// A block lasts 7 s per name: a name fades in over 2 s, starts fading out at 5 s and is gone at
// 6.25 s; the next one comes at 7 s. The title fades in over the block's first 2 s and fades out
// with its last name. A block without names shows its title for no time at all.
#include "platform/core/Component.h"
#include "platform/core/Reflect.h"
#include "platform/core/Routine.h"
#include "ui/CreditsItem.h"

#include <vector>

namespace engine {
class TextLabel;
}

class CreditsPanel : public engine::Component {
public:
    /// Fade speeds, in progress per second of frame time.
    static constexpr float kFadeInRate = 0.5f;
    static constexpr float kFadeOutRate = 0.8f;
    /// Seconds a name stays before it fades out, and from then to the next name.
    static constexpr float kNameTime = 5.0f;
    static constexpr float kNameGap = 2.0f;

    // ---- set in the scene ----
    std::vector<CreditsItem> items;                  ///< the blocks in order
    engine::ComponentLink<engine::TextLabel> title;  ///< the current block's title
    engine::ComponentLink<engine::TextLabel> name;   ///< the current name

    // ---- state ----
    bool fadeTitleIn = false;
    bool fadeTitleOut = false;
    bool fadeNameIn = false;
    bool fadeNameOut = false;
    float tTitle = 0.0f;  ///< progress of the title's fade, 0 to 1 and beyond
    float tName = 0.0f;   ///< progress of the name's fade

    void Reflect(engine::FieldVisitor& v) override;
    /// Each time the panel is shown: a new roll from the first block.
    void OnEnable() override;
    /// Advances the fades.
    void Update() override;

    /// The roll, waiting game time.
    engine::Routine ShowCredits();
};
