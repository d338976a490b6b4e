/*
 * Mirrors the mute state of one audio channel onto the label of the same object; with no
 * AudioManager registered, the channel counts as not muted and the label stays hidden.
 */
#include "ui/MutedLabel.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/render/TextLabel.h"

void MutedLabel::Reflect(engine::FieldVisitor& v) { engine::Field(v, "channel", channel); }

void MutedLabel::Start() { Update(); }

void MutedLabel::Update() {
    engine::TextLabel* label = GetComponent<engine::TextLabel>();
    if (!label) return;
    AudioManager* audio = engine().Get<AudioManager>();
    const bool muted = audio && audio->IsMuted(channel);
    if (label->enabled() != muted) label->SetEnabled(muted);
}
