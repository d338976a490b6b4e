/*
 * Edits the browsed map's seed through a label. Enabling the panel copies the seed to the label,
 * and physical keys are turned into character codes for KeyPressed, which edits the label's text
 * and stores it in both places.
 */
#include "world/MapNamePanel.h"

#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/io/Log.h"
#include "platform/render/TextLabel.h"
#include "world/Map.h"
#include "world/MapManager.h"

void MapNamePanel::Reflect(engine::FieldVisitor& v) {
    engine::Field(v, "mapNameSEED", mapNameSEED);
    engine::Field(v, "maxSize", maxSize);
}

void MapNamePanel::OnEnable() {
    engine::TextLabel* label = mapNameSEED.get();
    if (!label || !engine().Get<MapManager>()) return;
    const std::string& name = engine().Get<MapManager>()->GetMap().seed;
    label->SetText(name.empty() ? kPlaceholder : name);
}

void MapNamePanel::Update() {
    const engine::Input& in = input();
    // The offset needs Key::A to Key::Z to be consecutive; i = 2 sends 99, which KeyPressed
    // appends as 'C'.
    for (int i = 0; i < 26; ++i)
        if (in.GetKeyDown(static_cast<engine::Key>(static_cast<int>(engine::Key::A) + i))) KeyPressed('a' + i);
    if (in.GetKeyDown(engine::Key::Space)) KeyPressed(32);
    if (in.GetKeyDown(engine::Key::Backspace)) KeyPressed(8);
}

void MapNamePanel::KeyPressed(int key) {
    engine::TextLabel* label = mapNameSEED.get();
    if (!label || !engine().Get<MapManager>()) {
        engine::Log::Error("MapNamePanel: no label (field mapNameSEED) or no map catalogue to type into");
        return;
    }
    // Held by reference, so the assignment at the end changes the map itself.
    std::string& name = engine().Get<MapManager>()->GetMap().seed;
    std::string text = label->text;
    if (name.empty()) text.clear();  // the first key replaces the placeholder
    // Measured after the placeholder is cleared, so its underscores take no room. With maxSize 16,
    // a sixteenth character fits and a seventeenth is dropped.
    const bool room = static_cast<int>(text.size()) < maxSize;
    if (key >= 97 && key <= 122 && room) text.push_back(static_cast<char>(key - 32));
    if (key == 32 && room) {
        text.push_back(' ');
    } else if (key == 8 && !text.empty()) {
        text.pop_back();
    }
    label->SetText(text);
    name = text;
}
