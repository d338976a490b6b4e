#include "vehicle/EngineSound.h"

#include "audio/AudioManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Reflect.h"
#include "vehicle/PlayerController.h"

void EngineSound::Reflect(engine::FieldVisitor& v) { engine::Field(v, "soundName", soundName); }

void EngineSound::Start() { controller = GetComponent<PlayerController>(); }

void EngineSound::Update() {
    const PlayerController* c = controller.get();
    Set(c && c->m_Started);
}

void EngineSound::OnDisable() { Set(false); }

void EngineSound::Set(bool on) {
    if (on == playing) return;
    playing = on;
    if (soundName.empty() || !engine().Get<AudioManager>()) return;
    if (on)
        engine().Get<AudioManager>()->Play(soundName);
    else
        engine().Get<AudioManager>()->Stop(soundName);
}
