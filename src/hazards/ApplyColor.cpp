/*
 * Colours the listed sprites of a piece from the current stage of the map to play. Awake and Start
 * share TintFromStage, and each failed lookup returns before any sprite is touched.
 */
#include "hazards/ApplyColor.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/io/Log.h"
#include "platform/render/SpriteRenderer.h"
#include "world/MapManager.h"

void ApplyColor::Reflect(engine::FieldVisitor& v) {
    engine::Field(v, "objectsToBeUpdated", objectsToBeUpdated);
    engine::Field(v, "objectsToBeUpdatedColor2", objectsToBeUpdatedColor2);
    engine::Field(v, "objectsToBeUpdatedColor3", objectsToBeUpdatedColor3);
}

void ApplyColor::Awake() {
    // A piece spawned in the middle of a frame is drawn at its end, before its Start: it takes
    // the colours now, so that it is never drawn in the artwork's own.
    TintFromStage(false);
}

// The second pass reads the stage again, so its colours replace those from Awake if the stage has
// changed in between.
void ApplyColor::Start() { TintFromStage(true); }

// REPORT is false from Awake and true from Start, so a lasting problem is logged once per piece
// instead of twice.
void ApplyColor::TintFromStage(bool report) {
    MapManager* maps = engine().Get<MapManager>();
    if (!maps) {
        if (report) engine::Log::Error("ApplyColor: MapManager intance not found!");
        return;
    }
    // The index must be proved in range before GetMapToPlay is called.
    if (maps->mapToPlayIndex < 0 || maps->mapToPlayIndex >= maps->GetMapCount()) {
        if (report) engine::Log::Error("ApplyColor: Map not found!");
        return;
    }
    const Map& map = maps->GetMapToPlay();
    const int stage = maps->currentStage;
    if (stage < 0 || stage >= static_cast<int>(map.stages.size())) {
        if (report)
            engine::Log::Errorf("ApplyColor on {}: the map to play has no stage {}; the piece keeps its colours",
                                gameObject().name, stage);
        return;
    }
    const Stage& s = map.stages[static_cast<size_t>(stage)];
    SetColor(s.foregroundColor, s.backgroundColor, s.farBackgroundColor);
}

void ApplyColor::SetColor(engine::Color color1, engine::Color color2, engine::Color color3) {
    // Empty links and objects without a sprite renderer of their own are skipped; children are not
    // searched.
    auto tint = [](const std::vector<engine::ObjectLink>& objects, engine::Color color) {
        for (const engine::ObjectLink& link : objects)
            if (engine::GameObject* o = link.get())
                if (auto* renderer = o->GetComponent<engine::SpriteRenderer>()) renderer->color = color;
    };
    // The lists are applied in order, so an object in several of them ends with the colour of the
    // last.
    tint(objectsToBeUpdated, color1);
    tint(objectsToBeUpdatedColor2, color2);
    tint(objectsToBeUpdatedColor3, color3);
}
