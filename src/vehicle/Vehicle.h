#pragma once
// One vehicle of the catalogue (authored content, an entry of content/vehicles.json): its name,
// leaderboard, icon, price and the two templates that drive it.
#include "platform/core/Reflect.h"

#include <string>

struct Vehicle {
    std::string vehicleName;           ///< localisation key of the display name; item id of the purchase event
    std::string leaderboardName;       ///< GPGSIds constant name of the vehicle's leaderboard
    engine::SpriteRef icon;            ///< shown in the vehicle screen and the in-game display
    engine::SpriteRef lifeIcon;        ///< the small picture beside the lives count (empty: the scene's)
    engine::TemplateRef playerPrefab;  ///< driven by the player (PlayerController, Player, UserControl)
    engine::TemplateRef aiPrefab;      ///< drives itself in the menu (PlayerController, Player, AIControl)
    bool unlocked = false;             ///< may be selected; rebuilt from the progress store on start
    int price = 0;                     ///< price in coins

    void Reflect(engine::FieldVisitor& v);
};
