/*
 * Copies the mixer's levels into three sliders when the screen is enabled, and turns button
 * presses into slider moves. OnEnable reads AudioManager and updates the sliders silently, while
 * StepVolume changes a slider with notification and leaves the rest to whatever listens to it.
 */
#include "ui/SoundScreen.h"

#include "audio/AudioManager.h"
#include "platform/core/Engine.h"
#include "platform/io/Log.h"
#include "platform/ui/UISlider.h"

void SoundScreen::Reflect(engine::FieldVisitor& v) {
    engine::Field(v, "masterVolume", masterVolume);
    engine::Field(v, "musicVolume", musicVolume);
    engine::Field(v, "sfxVolume", sfxVolume);
}

void SoundScreen::OnEnable() {
    const AudioManager* audio = engine().Get<AudioManager>();
    if (!audio) return;
    // The screen shows the levels that hold; showing them must not write them back.
    if (engine::UISlider* s = masterVolume.get()) s->SetValueWithoutNotify(audio->GetMasterVolume());
    if (engine::UISlider* s = musicVolume.get()) s->SetValueWithoutNotify(audio->GetMusicVolume());
    if (engine::UISlider* s = sfxVolume.get()) s->SetValueWithoutNotify(audio->GetSFXVolume());
}

void SoundScreen::StepVolume(int channel, int step) {
    // The position in this array is the channel number, so channel 1 moves the music slider; the
    // range check below relies on its three entries.
    const engine::ComponentLink<engine::UISlider>* sliders[] = {&masterVolume, &musicVolume, &sfxVolume};
    if (channel < 0 || channel > 2) {
        engine::Log::Errorf("SoundScreen: no volume channel {} (0 master, 1 music, 2 effects)", channel);
        return;
    }
    if (engine::UISlider* s = sliders[channel]->get()) s->SetValue(s->value + static_cast<float>(step));
}
