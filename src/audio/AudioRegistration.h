#pragma once
// Registers the audio subsystem's component kinds and bindable operations.
namespace engine {
class ComponentRegistry;
class OperationRegistry;
class Engine;
}  // namespace engine

#include <string>
#include <vector>

/// AudioManager and its operations ("AudioManager.Play", "AudioManager.SetMasterVolume", ...).
void RegisterAudioComponents(engine::ComponentRegistry& components, engine::OperationRegistry& operations);

/// For --check-content: the sound catalogue's entries and that each clip file exists.
void CheckAudioContent(engine::Engine& engine, std::vector<std::string>& errors);
