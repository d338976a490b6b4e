/*
 * Draws the browsed map and level from MapManager and passes the buttons' actions on to it. Each
 * browsing action changes the manager first and then calls ShowMapData, which reads everything
 * again, so this screen holds no copy of the selection. A level is drawn in one of three states:
 * owned, for sale, or locked because the level below is not owned. Buying checks the balance here
 * first; selecting ends in the main menu or the map-name screen.
 */
#include "ui/MapScreen.h"

#include "flow/GameManager.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/render/TextLabel.h"
#include "platform/ui/UIImage.h"
#include "ui/MenuText.h"
#include "ui/SettingsPanel.h"
#include "world/Map.h"
#include "world/MapManager.h"

#include <string>
#include <utility>

namespace {

void Show(const engine::ObjectLink& object, bool shown) {
    if (engine::GameObject* o = object.get()) o->SetActive(shown);
}

void SetText(const engine::ComponentLink<engine::TextLabel>& label, std::string text) {
    if (engine::TextLabel* l = label.get()) l->SetText(std::move(text));
}

}  // namespace

// The order matters: the level number is the index into these keys.
MapScreen::MapScreen()
    : difficultyStrings{"Maps.Difficulty.Beginner", "Maps.Difficulty.Easy", "Maps.Difficulty.Normal",
                        "Maps.Difficulty.Hard", "Maps.Difficulty.Expert"} {}

void MapScreen::Reflect(engine::FieldVisitor& v) {
    engine::Field(v, "mapName", mapName);
    engine::Field(v, "mapImage", mapImage);
    engine::Field(v, "mapDifficulty", mapDifficulty);
    engine::Field(v, "mapPrice", mapPrice);
    engine::Field(v, "cashInMapPanel", cashInMapPanel);
    engine::Field(v, "mapBuyButton", mapBuyButton);
    engine::Field(v, "mapBuyText", mapBuyText);
    engine::Field(v, "mapLockedText", mapLockedText);
    engine::Field(v, "mapLockedIcon", mapLockedIcon);
    engine::Field(v, "mapSelectButton", mapSelectButton);
    engine::Field(v, "mapSelectText", mapSelectText);
    ShopScreen::Reflect(v);
}

void MapScreen::OnEnable() { ShowMapData(); }

void MapScreen::ShowMapData() {
    const MapManager* maps = engine().Get<MapManager>();
    if (!maps) return;
    const Map& m = maps->GetMap();
    const int d = m.difficulty;
    SetText(cashInMapPanel, std::to_string(MenuText::Cash(engine())));
    MenuText::LocalizeShaped(engine(), mapName.get(), m.mapName, Shaper());
    if (engine::UIImage* image = mapImage.get()) image->SetSprite(m.icon);
    // Keeps the level within the five names: a difficulty of 7 is drawn as 4, and -1 as 0.
    const int shown = d < 0 ? 0 : (d > 4 ? 4 : d);
    MenuText::LocalizeShaped(engine(), mapDifficulty.get(), difficultyStrings[static_cast<size_t>(shown)], Shaper());
    const auto level = static_cast<size_t>(shown);
    if (m.owned[level]) {
        SetText(mapPrice, "");
        Show(mapBuyButton, false);
        Show(mapSelectButton, true);
        // The hint has to be switched off here, since the return skips the lines below that set
        // it.
        if (engine::TextLabel* hint = mapLockedText.get()) hint->SetEnabled(false);
        return;
    }
    Show(mapSelectButton, false);
    // A level beyond the end of the price list shows 0: with three prices, level 3 has none.
    SetText(mapPrice, std::to_string(level < m.prices.size() ? m.prices[level] : 0));
    Show(mapBuyButton, true);
    // Level 0 has nothing below it and can be bought straight away; level 3 needs level 2 owned.
    // Testing d first also keeps level - 1 from wrapping below zero.
    const bool below = d <= 0 || m.owned[level - 1];
    if (engine::TextLabel* t = mapBuyText.get()) t->SetEnabled(below);
    if (engine::UIImage* lock = mapLockedIcon.get()) lock->SetEnabled(!below);
    // The line that says how a locked level is unlocked shows with the lock.
    if (engine::TextLabel* hint = mapLockedText.get()) hint->SetEnabled(!below);
}

void MapScreen::NextMap() {
    if (MapManager* maps = engine().Get<MapManager>()) maps->NextMap();
    ShowMapData();
}

void MapScreen::PreviousMap() {
    if (MapManager* maps = engine().Get<MapManager>()) maps->PreviousMap();
    ShowMapData();
}

void MapScreen::NextDifficulty() {
    if (MapManager* maps = engine().Get<MapManager>()) maps->NextDifficulty();
    ShowMapData();
}

void MapScreen::PrevDifficulty() {
    if (MapManager* maps = engine().Get<MapManager>()) maps->PrevDifficulty();
    ShowMapData();
}

void MapScreen::BuyMap() {
    MapManager* maps = engine().Get<MapManager>();
    if (!maps) return;
    const Map& m = maps->GetMap();
    // A negative level turns into a huge index here, which the size tests below read as price 0
    // and not owned.
    const auto d = static_cast<size_t>(m.difficulty);
    const int price = d < m.prices.size() ? m.prices[d] : 0;
    // A balance equal to the price is enough: 500 coins buy a level for 500. The refusal leaves
    // before the manager is asked to buy.
    if (MenuText::Cash(engine()) < price) {
        RefusePurchase(cashInMapPanel);
        return;
    }
    // Ownership is noted before the call and compared after it, so the bought effect plays only
    // when this call made the level owned.
    const bool ownedBefore = d < m.owned.size() && m.owned[d];
    maps->BuyMap();
    if (!ownedBefore && d < m.owned.size() && m.owned[d]) PlayBought();
    ShowMapData();
}

void MapScreen::SelectMap() {
    MapManager* maps = engine().Get<MapManager>();
    if (!maps) return;
    // The choice is made before the branch, so it holds whichever screen comes next, even if no
    // SettingsPanel or GameManager is found.
    maps->SetMapToPlay();
    if (maps->GetMap().random) {
        if (auto* settings = gameObject().GetComponentInParent<Regolith::SettingsPanel>()) settings->ShowMapNamePanel();
    } else if (auto* gm = engine().Get<Regolith::GameManager>()) {
        gm->Menu();
    }
}
