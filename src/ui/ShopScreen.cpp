/*
 * Gives the selling screens their response to a purchase: a sound, and a flashing balance on
 * refusal. RefusePurchase starts Flash, which marks itself as running through flashing_ and keeps
 * the label's colour in ownColor_; OnDisable uses the same two to restore the label.
 */
#include "ui/ShopScreen.h"

#include "audio/AudioManager.h"
#include "languages/FixArabicLabel.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/render/TextLabel.h"

namespace {
constexpr int kFlashes = 3;                // colour changes of a refused purchase's balance
constexpr float kFlashHalfPeriod = 0.12f;  // seconds in each colour
}  // namespace

void ShopScreen::Reflect(engine::FieldVisitor& v) {
    engine::Field(v, "refusedSoundName", refusedSoundName);
    engine::Field(v, "boughtSoundName", boughtSoundName);
    engine::Field(v, "refusedColor", refusedColor);
}

void ShopScreen::OnDisable() {
    if (engine::TextLabel* l = flashing_.get()) l->color = ownColor_;
    flashing_.reset();
}

void ShopScreen::Play(const std::string& name) {
    // An empty name means no sound.
    if (AudioManager* audio = engine().Get<AudioManager>(); audio && !name.empty()) audio->Play(name);
}

void ShopScreen::PlayBought() { Play(boughtSoundName); }

const FixArabicLabel* ShopScreen::Shaper() { return gameObject().GetComponentInParent<FixArabicLabel>(); }

void ShopScreen::RefusePurchase(const engine::ComponentLink<engine::TextLabel>& balance) {
    Play(refusedSoundName);
    // A refusal during a flash plays its sound again but starts no second Flash, which could take
    // refusedColor for the label's own colour.
    if (balance && !flashing_) StartCoroutine(Flash(balance));
}

engine::Routine ShopScreen::Flash(engine::ComponentLink<engine::TextLabel> label) {
    flashing_ = label.get();
    ownColor_ = label ? label->color : engine::Color{};
    // Three rounds of two 0.12 s waits last about 0.72 s. The label is looked up again after each
    // wait, as it may have gone.
    for (int i = 0; i < kFlashes; ++i) {
        if (engine::TextLabel* l = label.get()) l->color = refusedColor;
        co_await engine::WaitForSeconds{kFlashHalfPeriod};
        if (engine::TextLabel* l = label.get()) l->color = ownColor_;
        co_await engine::WaitForSeconds{kFlashHalfPeriod};
    }
    flashing_.reset();
}
