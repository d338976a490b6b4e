#pragma once
// What the screens that sell (the map and vehicle browsers) share: a purchase the balance cannot
// pay changes nothing, but the balance shown flashes and a short sound plays, so that the player
// sees why; one that goes through plays its own sound.
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Reflect.h"
#include "platform/core/Routine.h"

#include <string>

class FixArabicLabel;

namespace engine {
class TextLabel;
}

class ShopScreen : public engine::Component {
public:
    /// Played when a purchase is refused for want of coins, and when one goes through.
    std::string refusedSoundName = "NoCoins";
    std::string boughtSoundName = "Coin";
    /// The colour the balance flashes in when a purchase is refused.
    engine::Color refusedColor{1.0f, 0.3f, 0.25f, 1.0f};

    void Reflect(engine::FieldVisitor& v) override;
    /// A flash still going when the screen goes ends at once, in the balance's own colour.
    void OnDisable() override;

protected:
    /// The refusal a player sees: BALANCE flashes and the refusal sound plays.
    void RefusePurchase(const engine::ComponentLink<engine::TextLabel>& balance);
    void PlayBought();
    /// The shaping options of the settings panel this screen is on (null: the shaper's own).
    const FixArabicLabel* Shaper();

private:
    engine::Routine Flash(engine::ComponentLink<engine::TextLabel> label);
    void Play(const std::string& name);

    engine::Ref<engine::TextLabel> flashing_;  // the balance that flashes now
    engine::Color ownColor_;                   // its colour
};
