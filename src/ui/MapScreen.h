#pragma once
// The map browser: the browsed map (its name and icon), the browsed level with its name, its
// price and the buy, lock and select buttons, and the coin balance. Levels are bought with coins
// here. It decides nothing about maps or coins itself: it calls the catalogue (MapManager) and
// redraws. Selecting the generated map opens its map-name screen over this one.
//
// It sits on the map browser's screen object and redraws whenever the screen comes up; its
// buttons are bound in the scene to the operations below ("MapScreen.NextMap", ...).
#include "platform/core/Reflect.h"
#include "ui/ShopScreen.h"

#include <array>
#include <string>

namespace engine {
class TextLabel;
class UIImage;
}  // namespace engine

class MapScreen : public ShopScreen {
public:
    MapScreen();
    MapScreen(const MapScreen& other) = default;

    // ---- set in the scene ----
    engine::ComponentLink<engine::TextLabel> mapName;         ///< name of the browsed map
    engine::ComponentLink<engine::UIImage> mapImage;          ///< icon of the browsed map
    engine::ComponentLink<engine::TextLabel> mapDifficulty;   ///< name of the browsed level
    engine::ComponentLink<engine::TextLabel> mapPrice;        ///< price of the browsed level; empty when owned
    engine::ComponentLink<engine::TextLabel> cashInMapPanel;  ///< coin balance on the map browser
    engine::ObjectLink mapBuyButton;                          ///< shown while the browsed level is not owned
    engine::ComponentLink<engine::TextLabel> mapBuyText;      ///< its caption: enabled when the level below is owned
    engine::ComponentLink<engine::TextLabel> mapLockedText;   ///< how a locked level is unlocked; shown with the lock
    engine::ComponentLink<engine::UIImage> mapLockedIcon;     ///< the lock, instead of the buy caption
    engine::ObjectLink mapSelectButton;                       ///< shown while the browsed level is owned
    engine::ComponentLink<engine::TextLabel> mapSelectText;   ///< not changed by the code

    /// Localisation keys of the difficulty names, by level.
    std::array<std::string, 5> difficultyStrings;

    void Reflect(engine::FieldVisitor& v) override;
    /// Redraws the browser.
    void OnEnable() override;

    /// Redraws the browsed map and level.
    void ShowMapData();
    void NextMap();
    void PreviousMap();
    void NextDifficulty();
    void PrevDifficulty();
    /// Buys the browsed level when the balance covers its price; otherwise the refusal is shown.
    void BuyMap();
    /// Chooses the browsed map and level; back to the main menu, or to the map-name screen (over
    /// this one) for the generated map.
    void SelectMap();
};
