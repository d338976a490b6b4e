#pragma once
// The vehicle browser: the browsed vehicle's name, icon and four statistics bars (each scaled to
// the catalogue, VehicleBars), its price with the buy and select buttons, and the coin balance.
// Vehicles are bought with coins here; it decides nothing about vehicles or coins itself: it calls
// the catalogue (VehicleManager) and redraws, whenever the screen comes up too.
//
// The captions of the bars come in two versions, left to right and right to left; the settings
// panel picks one when the language changes to or from Arabic (ShowLayout). Its buttons are bound
// in the scene to the operations below ("VehicleScreen.NextVehicle", ...).
#include "platform/core/Reflect.h"
#include "ui/ShopScreen.h"

namespace engine {
class TextLabel;
class UIImage;
}  // namespace engine

class VehicleScreen : public ShopScreen {
public:
    /// Where a bar starts: its left edge in the left-to-right layout; its right edge (less its
    /// width) in the right-to-left one.
    static constexpr float kBarLeftX = -145.0f;
    static constexpr float kBarRightX = 150.0f;

    VehicleScreen() = default;
    VehicleScreen(const VehicleScreen& other) = default;

    // ---- set in the scene ----
    engine::ComponentLink<engine::TextLabel> vehicleName;  ///< name of the browsed vehicle
    engine::ComponentLink<engine::UIImage> vehicleImage;   ///< its icon
    /// Statistics bars (width and x set, height kept).
    engine::ComponentLink<engine::UIImage> vehicleSpeed;
    engine::ComponentLink<engine::UIImage> vehicleJump;
    engine::ComponentLink<engine::UIImage> vehicleFireRange;
    engine::ComponentLink<engine::UIImage> vehicleFireRate;
    engine::ComponentLink<engine::TextLabel> vehiclePrice;        ///< its price; empty when unlocked
    engine::ComponentLink<engine::TextLabel> cashInVehiclePanel;  ///< coin balance on the vehicle browser
    engine::ObjectLink vehicleBuyButton;                          ///< shown while the browsed vehicle is locked
    engine::ObjectLink vehicleSelectButton;                       ///< shown while it is unlocked
    engine::ObjectLink rtl;  ///< the right-to-left version of the bars' captions; shown only in Arabic
    engine::ObjectLink ltr;  ///< the left-to-right version; shown otherwise

    void Reflect(engine::FieldVisitor& v) override;
    /// Redraws the browser.
    void OnEnable() override;

    /// Redraws the browsed vehicle.
    void ShowVehicleData();
    void NextVehicle();
    void PreviousVehicle();
    /// Buys the browsed vehicle when the balance covers its price; otherwise the refusal is shown.
    void BuyVehicle();
    /// Chooses the browsed vehicle (when unlocked) and goes back to the main menu.
    void SelectVehicle();

    /// Shows the right-to-left or the left-to-right version of the mirrored part.
    void ShowLayout(bool rightToLeft);
    /// The right-to-left version is shown.
    bool RightToLeft() const;
    /// A bar's x for its WIDTH: growing right from a fixed left edge, or (right to left) left
    /// from a fixed right edge.
    static float BarX(float width, bool rightToLeft);
};
