/*
 * Makes the sound manager and five of its methods available by name through the engine's
 * registries, and checks the catalogue file without a scene.
 */
#include "audio/AudioRegistration.h"

#include "audio/AudioManager.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Engine.h"
#include "platform/core/Operations.h"

void RegisterAudioComponents(engine::ComponentRegistry& components, engine::OperationRegistry& operations) {
    components.Add<AudioManager>("AudioManager");
    operations.Bind<AudioManager>("AudioManager.Play", &AudioManager::Play);
    operations.Bind<AudioManager>("AudioManager.Stop", &AudioManager::Stop);
    // The audio menu's sliders pass their value (decibels) as the argument.
    operations.Bind<AudioManager>("AudioManager.SetMasterVolume", &AudioManager::SetMasterVolume);
    operations.Bind<AudioManager>("AudioManager.SetMusicVolume", &AudioManager::SetMusicVolume);
    operations.Bind<AudioManager>("AudioManager.SetSFXVolume", &AudioManager::SetSFXVolume);
}

void CheckAudioContent(engine::Engine& engine, std::vector<std::string>& errors) {
    std::vector<Sound> sounds;
    // The temporary manager never wakes; it only supplies the default catalogue path. The list
    // starts empty, so names are compared within the file alone.
    AudioManager::ReadCatalogue(engine, AudioManager().catalogue, sounds, errors, true);
}
