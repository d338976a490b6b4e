/*
 * Turns game-flow, sign-in and language events, and button presses, into operations on one
 * MenuStack and on the labels' fonts. Start fills in the outside references and subscribes the
 * handlers. From then on GameManager's events reset or clear the stack, the buttons push onto it
 * or pop back to the root, and the stack's emptied event leads back to GameManager::Menu. The
 * member `language` remembers what the last language event left, so that only a step into or out
 * of Arabic switches layout and fonts.
 */
#include "ui/SettingsPanel.h"

#include "flow/GameManager.h"
#include "languages/FixArabicLabel.h"
#include "languages/Localization.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/io/Log.h"
#include "platform/render/TextLabel.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/MenuStack.h"
#include "progress/PlayGamesScript.h"
#include "ui/MapScreen.h"
#include "ui/MenuText.h"
#include "ui/SettingsRootScreen.h"
#include "ui/SoundScreen.h"
#include "ui/UIManager.h"
#include "ui/VehicleScreen.h"

#include <initializer_list>

namespace Regolith {

namespace {

constexpr const char* kArabic = "Arabic";
constexpr const char* kEnglish = "English";

void Show(const engine::ObjectLink& panel, bool shown) {
    if (engine::GameObject* o = panel.get()) o->SetActive(shown);
}

// Null both when the link gives no object and when the object has no T, so a caller needs a single
// test.
template <class T>
T* ScreenOf(const engine::ObjectLink& screen) {
    engine::GameObject* o = screen.get();
    return o ? o->GetComponent<T>() : nullptr;
}

}  // namespace

void SettingsPanel::Reflect(engine::FieldVisitor& v) {
    engine::Field(v, "menuPanel", menuPanel);
    engine::Field(v, "settingsMenuPanel", settingsMenuPanel);
    engine::Field(v, "fireButton", fireButton);
    engine::Field(v, "jumpButton", jumpButton);
    engine::Field(v, "pauseButton", pauseButton);
    engine::Field(v, "mapPanel", mapPanel);
    engine::Field(v, "mapNamePanel", mapNamePanel);
    engine::Field(v, "vehiclePanel", vehiclePanel);
    engine::Field(v, "audioPanel", audioPanel);
    engine::Field(v, "creditsPanel", creditsPanel);
    engine::Field(v, "fontAssetEuropean", fontAssetEuropean);
    engine::Field(v, "fontAssetArabic", fontAssetArabic);
}

// Looked up at each call rather than kept, so every caller has to test for null.
engine::MenuStack* SettingsPanel::Stack() const { return GetComponent<engine::MenuStack>(); }
SettingsRootScreen* SettingsPanel::Root() const { return ScreenOf<SettingsRootScreen>(settingsMenuPanel); }
MapScreen* SettingsPanel::Maps() const { return ScreenOf<MapScreen>(mapPanel); }
VehicleScreen* SettingsPanel::Vehicles() const { return ScreenOf<VehicleScreen>(vehiclePanel); }
SoundScreen* SettingsPanel::Sound() const { return ScreenOf<SoundScreen>(audioPanel); }

// ---------------------------------------------------------------- lifecycle

void SettingsPanel::FindOuterReferences() {
    // With no Canvas above this object, the links stay as the scene set them.
    engine::Canvas* canvas = gameObject().GetComponentInParent<engine::Canvas>();
    engine::GameObject* root = canvas ? &canvas->gameObject() : nullptr;
    if (!root) return;
    if (!menuPanel)
        if (auto* display = root->GetComponent<UIManager>()) menuPanel = display->menuPanel;
    // Fills a link only when the scene left it unset. The walk does not stop at a match, so the
    // test on link.link.object is what keeps the first one: a second object named "FireButtonText"
    // is passed over.
    auto byName = [&](engine::ComponentLink<engine::TextLabel>& link, const char* name) {
        if (link) return;
        root->ForEachInTree([&](engine::GameObject& o) {
            if (!link.link.object && o.name == name) link.link.object = &o;
        });
    };
    byName(fireButton, "FireButtonText");
    byName(jumpButton, "JumpButtonText");
    byName(pauseButton, "PauseButtonText");
}

void SettingsPanel::Start() {
    fix = GetComponent<FixArabicLabel>();
    FindOuterReferences();
    if (PlayGamesScript* services = engine().Get<PlayGamesScript>())
        services->signInEvent.Subscribe(this, &SettingsPanel::OnSignIn);
    // The registered GameManager is preferred; searching the scene's objects is the fallback.
    gameManager = engine().Get<Regolith::GameManager>();
    if (!gameManager) gameManager = engine().FindObjectOfType<GameManager>();
    if (GameManager* gm = gameManager.get()) {
        gm->settingsEvent.Subscribe(this, &SettingsPanel::OnSettings);
        gm->menuEvent.Subscribe(this, &SettingsPanel::OnMenu);
        gm->newGameEvent.Subscribe(this, &SettingsPanel::OnNewGame);
    } else {
        engine::Log::Error("SettingsPanel: no GameManager in the scene; its screens open on no button");
    }
    if (engine::MenuStack* stack = Stack())
        stack->emptiedEvent.Subscribe(this, &SettingsPanel::OnStackEmptied);
    else
        engine::Log::Errorf("SettingsPanel on \"{}\": no MenuStack on its object; no screen opens", gameObject().name);

    if (SettingsRootScreen* root = Root()) root->WriteCurrentChoices();

    Localization::Table(engine()).languageChangedEvent.Subscribe(this, &SettingsPanel::OnLanguageChange);
    subscribedToLanguage_ = true;
    // The baseline for OnLanguageChange. From "English", a first change to "Arabic" switches
    // layout and fonts, while a change to another language only updates this name.
    language = kEnglish;
    if (VehicleScreen* vehicles = Vehicles()) vehicles->ShowLayout(false);
}

void SettingsPanel::OnDestroy() {
    // The flag is set in Start, so an object destroyed before its Start ran does not unsubscribe a
    // handler it never subscribed.
    if (subscribedToLanguage_)
        Localization::Table(engine()).languageChangedEvent.Unsubscribe(this, &SettingsPanel::OnLanguageChange);
    subscribedToLanguage_ = false;
}

// Passes on the FixArabicLabel found in Start, or null when this object has none.
void SettingsPanel::Localize(engine::TextLabel* text, const std::string& localizationKey) {
    MenuText::Localize(engine(), text, localizationKey, fix.get());
}

// ---------------------------------------------------------------- events

void SettingsPanel::OnSettings(int mode) {
    // Indexed by mode, so the order of the entries is the meaning of the numbers: mode 1 opens
    // mapPanel. The range test has to change together with the length of this array.
    const engine::ObjectLink* screens[] = {&settingsMenuPanel, &mapPanel, &vehiclePanel};
    if (mode < 0 || mode > 2) return;  // no such screen
    engine::MenuStack* stack = Stack();
    if (engine::GameObject* screen = screens[mode]->get(); stack && screen) stack->Reset(*screen);
}

void SettingsPanel::OnMenu(Map& /*map*/) {
    if (engine::MenuStack* stack = Stack()) stack->Clear();
    if (SettingsRootScreen* root = Root()) root->WriteCurrentChoices();
}

void SettingsPanel::OnNewGame(Map& /*map*/) {
    if (engine::MenuStack* stack = Stack()) stack->Clear();
}

void SettingsPanel::OnSignIn() {
    if (SettingsRootScreen* root = Root()) root->WriteSignInColours();
}

void SettingsPanel::OnStackEmptied() {
    if (GameManager* gm = gameManager.get()) gm->Menu();
}

// Compares the table's language with the one handled last. English to French passes both tests by
// and only records the name; French to Arabic takes the first branch, Arabic to English the
// second. At most one branch runs, because `language` is not written until after both.
void SettingsPanel::OnLanguageChange() {
    const std::string current = Localization::Table(engine()).language();
    VehicleScreen* vehicles = Vehicles();
    // Takes the place of both layouts when there is no vehicle browser: Show ignores an empty
    // link, and the fonts still change. It is a named object because rtl and ltr are references
    // that may bind to it.
    const engine::ObjectLink none;
    const engine::ObjectLink& rtl = vehicles ? vehicles->rtl : none;
    const engine::ObjectLink& ltr = vehicles ? vehicles->ltr : none;
    // The version coming is shown before the fonts change, the one going hidden after: the labels
    // of both take the new font.
    if (language != kArabic && current == kArabic) {
        Show(rtl, true);
        ChangeFont(fontAssetArabic, false);
        Show(ltr, false);
    }
    if (language == kArabic && current != kArabic) {
        Show(ltr, true);
        ChangeFont(fontAssetEuropean, false);
        Show(rtl, false);
    }
    language = current;
}

void SettingsPanel::ChangeFont(const engine::FontRef& fontAsset, bool /*rtl*/) {
    auto give = [&](engine::TextLabel* label) {
        if (label) label->font = fontAsset;
    };
    for (const auto* link : {&fireButton, &jumpButton, &pauseButton}) give(link->get());
    // Only labels active now: those of a hidden screen keep their font.
    for (engine::TextLabel* label : gameObject().GetComponentsInChildren<engine::TextLabel>()) give(label);
    // These panels are also reached through their own links, so they need not lie under this
    // object. A label met in both walks just gets the same font twice.
    for (const auto* panel : {&vehiclePanel, &audioPanel, &mapPanel, &creditsPanel})
        if (engine::GameObject* o = panel->get())
            for (engine::TextLabel* label : o->GetComponentsInChildren<engine::TextLabel>()) give(label);
}

// ---------------------------------------------------------------- screens

void SettingsPanel::Open(const engine::ObjectLink& screen) {
    // Without the panel or the stack, the button does nothing.
    engine::GameObject* o = screen.get();
    engine::MenuStack* stack = Stack();
    if (o && stack) stack->Push(*o);
}

void SettingsPanel::ShowMenuPanel() {
    engine::GameObject* root = settingsMenuPanel.get();
    engine::MenuStack* stack = Stack();
    if (!root || !stack) return;
    // A root that comes up redraws itself; one that stayed up (under a question) is redrawn here.
    const bool wasUp = root->activeInHierarchy();
    // PopTo fails when the root is not on the stack, and Reset then puts it there alone. Popping
    // can bring the root up, so wasUp has to be read before this line; read afterwards, it would
    // make Refresh run a second time after the root's own OnEnable.
    if (!stack->PopTo(*root)) stack->Reset(*root);
    if (wasUp)
        if (SettingsRootScreen* screen = Root()) screen->Refresh();
}

void SettingsPanel::ShowMapPanel() { Open(mapPanel); }

void SettingsPanel::ShowMapNamePanel() { Open(mapNamePanel); }

void SettingsPanel::ShowVehiclePanel() { Open(vehiclePanel); }

void SettingsPanel::ShowAudioPanel() { Open(audioPanel); }

// Of the openers here, only this one also acts outside the stack: it deactivates menuPanel
// directly, so whoever brings the main menu back has to activate it.
void SettingsPanel::ShowCreatorsPanel() {
    Open(creditsPanel);
    Show(menuPanel, false);
}

}  // namespace Regolith
