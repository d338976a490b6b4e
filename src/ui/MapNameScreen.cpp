/*
 * Writes the browsed map's localised name and its icon each time the screen is enabled, reading
 * both afresh from MapManager.
 */
#include "ui/MapNameScreen.h"

#include "languages/FixArabicLabel.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/render/TextLabel.h"
#include "platform/ui/UIImage.h"
#include "ui/MenuText.h"
#include "world/Map.h"
#include "world/MapManager.h"

void MapNameScreen::Reflect(engine::FieldVisitor& v) {
    engine::Field(v, "mapNameInMap", mapNameInMap);
    engine::Field(v, "mapNameImage", mapNameImage);
}

void MapNameScreen::OnEnable() {
    const MapManager* maps = engine().Get<MapManager>();
    // Without a MapManager the heading keeps whatever it showed before.
    if (!maps) return;
    const Map& m = maps->GetMap();
    MenuText::LocalizeShaped(engine(), mapNameInMap.get(), m.mapName,
                             gameObject().GetComponentInParent<FixArabicLabel>());
    if (engine::UIImage* image = mapNameImage.get()) image->SetSprite(m.icon);
}
