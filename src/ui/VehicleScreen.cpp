/*
 * Draws the card of the vehicle being browsed and passes the player's button presses on to the
 * catalogue. The position in the list, the prices and the unlocked flags live in VehicleManager;
 * the screen keeps no copy, so each change is followed by ShowVehicleData, which reads everything
 * again. The reading direction is not stored either: ShowLayout switches the two caption objects,
 * and RightToLeft reads it back from them when the bars are placed.
 */
#include "ui/VehicleScreen.h"

#include "flow/GameManager.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/ObjectTemplate.h"
#include "platform/io/Log.h"
#include "platform/render/TextLabel.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIImage.h"
#include "ui/MenuText.h"
#include "ui/VehicleBars.h"
#include "vehicle/Vehicle.h"
#include "vehicle/VehicleManager.h"
#include "vehicle/VehicleStats.h"

#include <optional>
#include <string>
#include <utility>

namespace {

void Show(const engine::ObjectLink& object, bool shown) {
    if (engine::GameObject* o = object.get()) o->SetActive(shown);
}

void SetText(const engine::ComponentLink<engine::TextLabel>& label, std::string text) {
    if (engine::TextLabel* l = label.get()) l->SetText(std::move(text));
}

// Changes only the width and x, so the height and y set in the scene survive. A missing image or
// rectangle skips that one bar and leaves the others to be drawn.
void SizeBar(const engine::ComponentLink<engine::UIImage>& bar, float width, bool rightToLeft) {
    engine::UIImage* image = bar.get();
    if (!image) return;
    auto* rect = image->gameObject().GetComponent<engine::RectTransform>();
    if (!rect) return;
    rect->SetSize({width, rect->size().y});
    rect->anchoredPosition = {VehicleScreen::BarX(width, rightToLeft), rect->anchoredPosition.y};
}

}  // namespace

void VehicleScreen::Reflect(engine::FieldVisitor& v) {
    engine::Field(v, "vehicleName", vehicleName);
    engine::Field(v, "vehicleImage", vehicleImage);
    engine::Field(v, "vehicleSpeed", vehicleSpeed);
    engine::Field(v, "vehicleJump", vehicleJump);
    engine::Field(v, "vehicleFireRange", vehicleFireRange);
    engine::Field(v, "vehicleFireRate", vehicleFireRate);
    engine::Field(v, "vehiclePrice", vehiclePrice);
    engine::Field(v, "cashInVehiclePanel", cashInVehiclePanel);
    engine::Field(v, "vehicleBuyButton", vehicleBuyButton);
    engine::Field(v, "vehicleSelectButton", vehicleSelectButton);
    engine::Field(v, "rtl", rtl);
    engine::Field(v, "ltr", ltr);
    // The base class adds its own fields; without this call they would not be visited.
    ShopScreen::Reflect(v);
}

void VehicleScreen::OnEnable() { ShowVehicleData(); }

// The result is the x of the left edge in both layouts. Right to left, a bar 300 wide sits at 150
// - 300 = -150 and one 50 wide at 100, so both end at 150.
float VehicleScreen::BarX(float width, bool rightToLeft) { return rightToLeft ? kBarRightX - width : kBarLeftX; }

void VehicleScreen::ShowLayout(bool rightToLeft) {
    // The version coming is shown before the one going is hidden, as the layout always switched.
    Show(rightToLeft ? rtl : ltr, true);
    // The bars are not moved here; they take the new side the next time ShowVehicleData runs.
    Show(rightToLeft ? ltr : rtl, false);
}

// A missing right-to-left object counts as left to right.
bool VehicleScreen::RightToLeft() const { return rtl.get() && rtl.get()->activeSelf(); }

// Without a catalogue the card is left exactly as it was. Otherwise every part is rewritten, so
// nothing of the previously browsed vehicle remains.
void VehicleScreen::ShowVehicleData() {
    const VehicleManager* catalogue = engine().Get<VehicleManager>();
    if (!catalogue) return;
    const Vehicle& v = catalogue->GetVehicle();
    SetText(cashInVehiclePanel, std::to_string(MenuText::Cash(engine())));
    MenuText::LocalizeShaped(engine(), vehicleName.get(), v.vehicleName, Shaper());
    if (engine::UIImage* image = vehicleImage.get()) image->SetSprite(v.icon);
    // Each bar spans its figure over the whole catalogue, so the card tells every vehicle apart.
    Regolith::VehicleBars::Figures widths{};  // no controller: the bars stay empty
    // The scale is worked out again on each redraw from the whole catalogue, locked vehicles
    // included, so a bar does not change length when a vehicle is bought.
    if (const std::optional<VehicleStats> stats = Regolith::VehicleBars::StatsOf(v))
        widths = Regolith::VehicleBars::Of(catalogue->vehicles).Widths(*stats);
    else
        engine::Log::Errorf("VehicleScreen: the vehicle \"{}\" has no PlayerController in \"{}\"; its bars stay empty",
                            v.vehicleName, v.playerPrefab.name);
    const bool rightToLeft = RightToLeft();
    using Regolith::VehicleBars;
    SizeBar(vehicleSpeed, widths[VehicleBars::Speed], rightToLeft);
    SizeBar(vehicleJump, widths[VehicleBars::Jump], rightToLeft);
    SizeBar(vehicleFireRange, widths[VehicleBars::FireRange], rightToLeft);
    SizeBar(vehicleFireRate, widths[VehicleBars::FireRate], rightToLeft);
    // Exactly one of the two buttons is shown, and both are set in each branch because the last
    // vehicle drawn may have been in the other state.
    if (v.unlocked) {
        SetText(vehiclePrice, "");
        Show(vehicleBuyButton, false);
        Show(vehicleSelectButton, true);
    } else {
        SetText(vehiclePrice, std::to_string(v.price));
        Show(vehicleBuyButton, true);
        Show(vehicleSelectButton, false);
    }
}

void VehicleScreen::NextVehicle() {
    // The catalogue has to move first, since the redraw asks it which vehicle is current.
    if (VehicleManager* vehicles = engine().Get<VehicleManager>()) vehicles->NextVehicle();
    ShowVehicleData();
}

void VehicleScreen::PreviousVehicle() {
    if (VehicleManager* vehicles = engine().Get<VehicleManager>()) vehicles->PreviousVehicle();
    ShowVehicleData();
}

void VehicleScreen::BuyVehicle() {
    VehicleManager* vehicles = engine().Get<VehicleManager>();
    if (!vehicles) return;
    const Vehicle& v = vehicles->GetVehicle();
    // A balance equal to the price is enough: 500 coins buy a vehicle that costs 500. A refusal
    // returns before the catalogue is called.
    if (MenuText::Cash(engine()) < v.price) {
        RefusePurchase(cashInVehiclePanel);
        return;
    }
    // The flag is read before and after the call, so the purchase sound plays only when this call
    // unlocked the vehicle. That relies on v referring to the catalogue's own entry; a copy would
    // never show the change.
    const bool before = v.unlocked;
    vehicles->BuyVehicle();
    if (!before && v.unlocked) PlayBought();
    ShowVehicleData();
}

void VehicleScreen::SelectVehicle() {
    // The choice is made before the menu opens, so whatever reacts to the menu already finds the
    // new vehicle. The menu opens whether or not the catalogue took the choice.
    if (VehicleManager* vehicles = engine().Get<VehicleManager>()) vehicles->SetVehicleToPlay();
    if (auto* gm = engine().Get<Regolith::GameManager>()) gm->Menu();
}
