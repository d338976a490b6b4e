#include "ui/SettingsPanel.h"

#include "audio/AudioManager.h"
#include "flow/GameManager.h"
#include "languages/FixArabicLabel.h"
#include "languages/Language.h"
#include "languages/LanguageManager.h"
#include "languages/Localization.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/ObjectTemplate.h"
#include "platform/io/Log.h"
#include "platform/render/TextLabel.h"
#include "platform/text/ArabicShaper.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UISlider.h"
#include "progress/CashManager.h"
#include "progress/PlayGamesScript.h"
#include "ui/UIManager.h"
#include "ui/VehicleBars.h"
#include "vehicle/Vehicle.h"
#include "vehicle/VehicleManager.h"
#include "vehicle/VehicleStats.h"
#include "world/Map.h"
#include "world/MapManager.h"

#include <algorithm>
#include <initializer_list>
#include <optional>
#include <utility>

namespace Regolith {

namespace {

constexpr const char* kArabic = "Arabic";
constexpr const char* kEnglish = "English";
constexpr int kFlashes = 3;                // colour changes of a refused purchase's balance
constexpr float kFlashHalfPeriod = 0.12f;  // seconds in each colour

void Show(const engine::ObjectLink& panel, int state) {
    if (state < 0) return;
    if (engine::GameObject* o = panel.get()) o->SetActive(state != 0);
}

void SetText(const engine::ComponentLink<engine::TextLabel>& label, std::string text) {
    if (engine::TextLabel* l = label.get()) l->SetText(std::move(text));
}

void Play(engine::Engine& engine, const std::string& name) {
    if (AudioManager* audio = engine.Get<AudioManager>(); audio && !name.empty()) audio->Play(name);
}

// The second pass some labels take after Localize: diacritics shown, Western digits, for every
// language.
engine::ShapedText ShapeAgain(const std::string& text) { return engine::ArabicShaper::Shape(text, true, false); }

void SizeBar(const engine::ComponentLink<engine::UIImage>& bar, float width, bool rightToLeft) {
    engine::UIImage* image = bar.get();
    if (!image) return;
    auto* rect = image->gameObject().GetComponent<engine::RectTransform>();
    if (!rect) return;
    rect->SetSize({width, rect->size().y});
    rect->anchoredPosition = {SettingsPanel::BarX(width, rightToLeft), rect->anchoredPosition.y};
}

}  // namespace

SettingsPanel::SettingsPanel()
    : difficultyStrings{"Maps.Difficulty.Beginner", "Maps.Difficulty.Easy", "Maps.Difficulty.Normal",
                        "Maps.Difficulty.Hard", "Maps.Difficulty.Expert"} {}

void SettingsPanel::Reflect(engine::FieldVisitor& v) {
    engine::Field(v, "menuPanel", menuPanel);
    engine::Field(v, "background", background);
    engine::Field(v, "settingsMenuPanel", settingsMenuPanel);
    engine::Field(v, "currentMap", currentMap);
    engine::Field(v, "currentVehicle", currentVehicle);
    engine::Field(v, "cashInMenuPanel", cashInMenuPanel);
    engine::Field(v, "fireButton", fireButton);
    engine::Field(v, "jumpButton", jumpButton);
    engine::Field(v, "pauseButton", pauseButton);
    engine::Field(v, "mapPanel", mapPanel);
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
    engine::Field(v, "mapNamePanel", mapNamePanel);
    engine::Field(v, "mapNameSEED", mapNameSEED);
    engine::Field(v, "mapNameInMap", mapNameInMap);
    engine::Field(v, "mapNameImage", mapNameImage);
    engine::Field(v, "vehiclePanel", vehiclePanel);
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
    engine::Field(v, "audioPanel", audioPanel);
    engine::Field(v, "masterVolume", masterVolume);
    engine::Field(v, "musicVolume", musicVolume);
    engine::Field(v, "sfxVolume", sfxVolume);
    engine::Field(v, "achievementsButtonText", achievementsButtonText);
    engine::Field(v, "leaderboardButtonText", leaderboardButtonText);
    engine::Field(v, "languageText", languageText);
    engine::Field(v, "signInButtonText", signInButtonText);
    engine::Field(v, "audioButtonText", audioButtonText);
    engine::Field(v, "creditsText", creditsText);
    engine::Field(v, "backText", backText);
    engine::Field(v, "languageFlag", languageFlag);
    engine::Field(v, "creditsPanel", creditsPanel);
    engine::Field(v, "fontAssetEuropean", fontAssetEuropean);
    engine::Field(v, "fontAssetArabic", fontAssetArabic);
    engine::Field(v, "refusedSoundName", refusedSoundName);
    engine::Field(v, "boughtSoundName", boughtSoundName);
    engine::Field(v, "refusedColor", refusedColor);
}

// ---------------------------------------------------------------- lifecycle

void SettingsPanel::FindOuterReferences() {
    engine::Canvas* canvas = gameObject().GetComponentInParent<engine::Canvas>();
    engine::GameObject* root = canvas ? &canvas->gameObject() : nullptr;
    if (!root) return;
    if (!menuPanel)
        if (auto* display = root->GetComponent<UIManager>()) menuPanel = display->menuPanel;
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
    gameManager = engine().Get<Regolith::GameManager>();
    if (!gameManager) gameManager = engine().FindObjectOfType<GameManager>();
    if (GameManager* gm = gameManager.get()) {
        gm->settingsEvent.Subscribe(this, &SettingsPanel::OnSettings);
        gm->menuEvent.Subscribe(this, &SettingsPanel::OnMenu);
    } else {
        engine::Log::Error("SettingsPanel: no GameManager in the scene; its screens open on no button");
    }

    Show(settingsMenuPanel, 1);
    Show(mapPanel, 0);
    Show(vehiclePanel, 0);
    Show(audioPanel, 0);

    if (engine().Get<MapManager>()) Localize(currentMap.get(), engine().Get<MapManager>()->GetMapToPlay().mapName);
    if (engine().Get<VehicleManager>())
        Localize(currentVehicle.get(), engine().Get<VehicleManager>()->GetVehicleToPlay().vehicleName);

    Localization::Table(engine()).languageChangedEvent.Subscribe(this, &SettingsPanel::OnLanguageChange);
    subscribedToLanguage_ = true;
    language = kEnglish;
    Show(rtl, 0);
    Show(ltr, 1);
}

void SettingsPanel::OnDestroy() {
    if (subscribedToLanguage_)
        Localization::Table(engine()).languageChangedEvent.Unsubscribe(this, &SettingsPanel::OnLanguageChange);
    subscribedToLanguage_ = false;
}

// ---------------------------------------------------------------- helpers

void SettingsPanel::SetPanels(int backdrop, int settings, int map, int mapNameScreen, int vehicle, int audio,
                              int credits, int menu) {
    Show(background, backdrop);
    Show(settingsMenuPanel, settings);
    Show(mapPanel, map);
    Show(mapNamePanel, mapNameScreen);
    Show(vehiclePanel, vehicle);
    Show(audioPanel, audio);
    Show(creditsPanel, credits);
    Show(menuPanel, menu);
}

void SettingsPanel::Localize(engine::TextLabel* text, const std::string& localizationKey) {
    if (!text) return;
    LocalizationTable& table = Localization::Table(engine());
    const std::string s = table.Localize(localizationKey);
    if (s.empty()) {
        text->SetText(table.GetDefaultTranslation(localizationKey));
        text->rtl = false;
    } else if (text->rtl) {
        text->SetText(FixArabicText(s));
    } else {
        text->SetText(s);
    }
}

// The label's text is in reading order whether or not Localize shaped it (a shaped label keeps its
// source): this pass shapes that again with its own options and never turns a shaped text back.
void SettingsPanel::Shape(engine::TextLabel* text) {
    if (text) text->SetText(ShapeAgain(text->text));
}

engine::ShapedText SettingsPanel::FixArabicText(const std::string& text) const {
    if (const FixArabicLabel* shaper = fix.get()) return shaper->FixArabicText(text);
    return engine::ArabicShaper::Shape(text);
}

int SettingsPanel::Cash() const { return engine().Get<CashManager>() ? engine().Get<CashManager>()->GetCash() : 0; }

void SettingsPanel::WriteCurrentChoices() {
    if (engine().Get<MapManager>()) {
        Localize(currentMap.get(), engine().Get<MapManager>()->GetMapToPlay().mapName);
        Shape(currentMap.get());
    }
    if (engine().Get<VehicleManager>()) {
        Localize(currentVehicle.get(), engine().Get<VehicleManager>()->GetVehicleToPlay().vehicleName);
        Shape(currentVehicle.get());
    }
}

void SettingsPanel::WriteSignInColours() {
    const engine::Color c = PlayGamesScript::IsAuthenticated(engine()) ? kSignedInColor : kSignedOutColor;
    for (const auto* link : {&achievementsButtonText, &leaderboardButtonText})
        if (engine::TextLabel* l = link->get()) l->color = c;
}

void SettingsPanel::RefusePurchase(const engine::ComponentLink<engine::TextLabel>& label) {
    Play(engine(), refusedSoundName);
    if (label && !flashing_) StartCoroutine(Flash(label));
}

engine::Routine SettingsPanel::Flash(engine::ComponentLink<engine::TextLabel> label) {
    flashing_ = true;
    const engine::Color own = label ? label->color : engine::Color{};
    for (int i = 0; i < kFlashes; ++i) {
        if (engine::TextLabel* l = label.get()) l->color = refusedColor;
        co_await engine::WaitForSeconds{kFlashHalfPeriod};
        if (engine::TextLabel* l = label.get()) l->color = own;
        co_await engine::WaitForSeconds{kFlashHalfPeriod};
    }
    flashing_ = false;
}

float SettingsPanel::BarX(float width, bool rightToLeft) { return rightToLeft ? kBarRightX - width : kBarLeftX; }

// ---------------------------------------------------------------- events

void SettingsPanel::OnSettings(int mode) {
    switch (mode) {
        case 0:
            ShowMenuPanel();
            break;
        case 1:
            ShowMapPanel();
            break;
        case 2:
            ShowVehiclePanel();
            break;
        default:
            break;  // no such screen
    }
}

void SettingsPanel::OnMenu(Map& /*map*/) { WriteCurrentChoices(); }

void SettingsPanel::OnSignIn() { WriteSignInColours(); }

void SettingsPanel::OnLanguageChange() {
    const std::string current = Localization::Table(engine()).language();
    if (language != kArabic && current == kArabic) {
        Show(rtl, 1);
        ChangeFont(fontAssetArabic, false);
        Show(ltr, 0);
    }
    if (language == kArabic && current != kArabic) {
        Show(ltr, 1);
        ChangeFont(fontAssetEuropean, false);
        Show(rtl, 0);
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
    for (const auto* panel : {&vehiclePanel, &audioPanel, &mapPanel, &creditsPanel})
        if (engine::GameObject* o = panel->get())
            for (engine::TextLabel* label : o->GetComponentsInChildren<engine::TextLabel>()) give(label);
}

// ---------------------------------------------------------------- screens

void SettingsPanel::ShowMenuPanel() {
    SetPanels(1, 1, 0, 0, 0, 0, 0, -1);
    if (engine().Get<MapManager>()) engine().Get<MapManager>()->SetMapToPlay();
    if (engine().Get<VehicleManager>()) engine().Get<VehicleManager>()->SetVehicleToPlay();
    WriteCurrentChoices();
    SetText(cashInMenuPanel, std::to_string(Cash()));
    WriteSignInColours();
    ShowCursorLanguage();
}

void SettingsPanel::ShowMapPanel() {
    SetPanels(1, 0, 1, 0, 0, 0, 0, -1);
    ShowMapData();
}

void SettingsPanel::ShowMapNamePanel() {
    SetPanels(1, 0, 0, 1, 0, 0, 0, -1);
    if (!engine().Get<MapManager>()) return;
    const Map& m = engine().Get<MapManager>()->GetMap();
    Localize(mapNameInMap.get(), m.mapName);
    Shape(mapNameInMap.get());
    if (engine::UIImage* image = mapNameImage.get()) image->SetSprite(m.icon);
}

void SettingsPanel::ShowVehiclePanel() {
    SetPanels(1, 0, 0, 0, 1, 0, 0, -1);
    ShowVehicleData();
}

void SettingsPanel::ShowAudioPanel() {
    Show(background, 1);
    if (AudioManager* audio = engine().Get<AudioManager>()) {
        // The screen shows the stored levels; setting them here must not write them back.
        if (engine::UISlider* s = masterVolume.get()) s->SetValueWithoutNotify(audio->GetMasterVolume());
        if (engine::UISlider* s = musicVolume.get()) s->SetValueWithoutNotify(audio->GetMusicVolume());
        if (engine::UISlider* s = sfxVolume.get()) s->SetValueWithoutNotify(audio->GetSFXVolume());
    }
    SetPanels(1, 0, 0, 0, 0, 1, 0, -1);
}

void SettingsPanel::ShowCreatorsPanel() { SetPanels(0, 0, 0, 0, 0, 0, 1, 0); }

void SettingsPanel::ShowMapData() {
    if (!engine().Get<MapManager>()) return;
    const Map& m = engine().Get<MapManager>()->GetMap();
    const int d = m.difficulty;
    SetText(cashInMapPanel, std::to_string(Cash()));
    Localize(mapName.get(), m.mapName);
    Shape(mapName.get());
    if (engine::UIImage* image = mapImage.get()) image->SetSprite(m.icon);
    const int shown = d < 0 ? 0 : (d > 4 ? 4 : d);
    Localize(mapDifficulty.get(), difficultyStrings[static_cast<size_t>(shown)]);
    Shape(mapDifficulty.get());
    const auto level = static_cast<size_t>(shown);
    if (m.owned[level]) {
        SetText(mapPrice, "");
        Show(mapBuyButton, 0);
        Show(mapSelectButton, 1);
        if (engine::TextLabel* hint = mapLockedText.get()) hint->SetEnabled(false);
        return;
    }
    Show(mapSelectButton, 0);
    SetText(mapPrice, std::to_string(level < m.prices.size() ? m.prices[level] : 0));
    Show(mapBuyButton, 1);
    const bool below = d <= 0 || m.owned[level - 1];
    if (engine::TextLabel* t = mapBuyText.get()) t->SetEnabled(below);
    if (engine::UIImage* lock = mapLockedIcon.get()) lock->SetEnabled(!below);
    // The line that says how a locked level is unlocked shows with the lock.
    if (engine::TextLabel* hint = mapLockedText.get()) hint->SetEnabled(!below);
}

void SettingsPanel::ShowVehicleData() {
    if (!engine().Get<VehicleManager>()) return;
    const Vehicle& v = engine().Get<VehicleManager>()->GetVehicle();
    SetText(cashInVehiclePanel, std::to_string(Cash()));
    Localize(vehicleName.get(), v.vehicleName);
    Shape(vehicleName.get());
    if (engine::UIImage* image = vehicleImage.get()) image->SetSprite(v.icon);
    // Each bar spans its figure over the whole catalogue, so the card tells every vehicle apart.
    const VehicleManager& catalogue = *engine().Get<VehicleManager>();
    VehicleBars::Figures widths{};  // no controller: the bars stay empty
    if (const std::optional<VehicleStats> stats = VehicleBars::StatsOf(v))
        widths = VehicleBars::Of(catalogue.vehicles).Widths(*stats);
    else
        engine::Log::Errorf("SettingsPanel: the vehicle \"{}\" has no PlayerController in \"{}\"; its bars stay empty",
                            v.vehicleName, v.playerPrefab.name);
    const bool rightToLeft = rtl.get() && rtl.get()->activeSelf();
    SizeBar(vehicleSpeed, widths[VehicleBars::Speed], rightToLeft);
    SizeBar(vehicleJump, widths[VehicleBars::Jump], rightToLeft);
    SizeBar(vehicleFireRange, widths[VehicleBars::FireRange], rightToLeft);
    SizeBar(vehicleFireRate, widths[VehicleBars::FireRate], rightToLeft);
    if (v.unlocked) {
        SetText(vehiclePrice, "");
        Show(vehicleBuyButton, 0);
        Show(vehicleSelectButton, 1);
    } else {
        SetText(vehiclePrice, std::to_string(v.price));
        Show(vehicleBuyButton, 1);
        Show(vehicleSelectButton, 0);
    }
}

// ---------------------------------------------------------------- maps

void SettingsPanel::NextMap() {
    if (engine().Get<MapManager>()) engine().Get<MapManager>()->NextMap();
    ShowMapData();
}

void SettingsPanel::PreviousMap() {
    if (engine().Get<MapManager>()) engine().Get<MapManager>()->PreviousMap();
    ShowMapData();
}

void SettingsPanel::NextDifficulty() {
    if (engine().Get<MapManager>()) engine().Get<MapManager>()->NextDifficulty();
    ShowMapData();
}

void SettingsPanel::PrevDifficulty() {
    if (engine().Get<MapManager>()) engine().Get<MapManager>()->PrevDifficulty();
    ShowMapData();
}

void SettingsPanel::BuyMap() {
    MapManager* maps = engine().Get<MapManager>();
    if (!maps) return;
    const Map& m = maps->GetMap();
    const auto d = static_cast<size_t>(m.difficulty);
    const int price = d < m.prices.size() ? m.prices[d] : 0;
    if (Cash() < price) {
        RefusePurchase(cashInMapPanel);
        return;
    }
    const bool ownedBefore = d < m.owned.size() && m.owned[d];
    maps->BuyMap();
    if (!ownedBefore && d < m.owned.size() && m.owned[d]) Play(engine(), boughtSoundName);
    ShowMapData();
}

void SettingsPanel::SelectMap() {
    MapManager* maps = engine().Get<MapManager>();
    if (!maps) return;
    maps->SetMapToPlay();
    if (maps->GetMap().random) {
        ShowMapNamePanel();
    } else if (GameManager* gm = gameManager.get()) {
        gm->Menu();
    }
}

// ---------------------------------------------------------------- vehicles

void SettingsPanel::NextVehicle() {
    if (engine().Get<VehicleManager>()) engine().Get<VehicleManager>()->NextVehicle();
    ShowVehicleData();
}

void SettingsPanel::PreviousVehicle() {
    if (engine().Get<VehicleManager>()) engine().Get<VehicleManager>()->PreviousVehicle();
    ShowVehicleData();
}

void SettingsPanel::BuyVehicle() {
    VehicleManager* vehicles = engine().Get<VehicleManager>();
    if (!vehicles) return;
    const Vehicle& v = vehicles->GetVehicle();
    if (Cash() < v.price) {
        RefusePurchase(cashInVehiclePanel);
        return;
    }
    const bool before = v.unlocked;
    vehicles->BuyVehicle();
    if (!before && v.unlocked) Play(engine(), boughtSoundName);
    ShowVehicleData();
}

void SettingsPanel::SelectVehicle() {
    if (engine().Get<VehicleManager>()) engine().Get<VehicleManager>()->SetVehicleToPlay();
    if (GameManager* gm = gameManager.get()) gm->Menu();
}

// ---------------------------------------------------------------- sound

void SettingsPanel::StepVolume(int channel, int step) {
    const engine::ComponentLink<engine::UISlider>* sliders[] = {&masterVolume, &musicVolume, &sfxVolume};
    if (channel < 0 || channel > 2) {
        engine::Log::Errorf("SettingsPanel: no volume channel {} (0 master, 1 music, 2 effects)", channel);
        return;
    }
    if (engine::UISlider* s = sliders[channel]->get()) s->SetValue(s->value + static_cast<float>(step));
}

// ---------------------------------------------------------------- languages

void SettingsPanel::ShowCursorLanguage() {
    LanguageManager* languages = engine().Get<LanguageManager>();
    if (!languages) return;
    const Language entry = languages->CurrentLanguage();
    if (engine::UIImage* flag = languageFlag.get()) flag->SetSprite(entry.flag);
    if (engine::TextLabel* t = languageText.get()) {
        t->font = entry.font;
        if (entry.rtl)
            t->SetText(FixArabicText(entry.name));
        else
            t->SetText(entry.name);
    }
}

void SettingsPanel::NextLanguage() {
    if (engine().Get<LanguageManager>()) engine().Get<LanguageManager>()->NextLanguage();
    ShowCursorLanguage();
}

void SettingsPanel::PrevLanguage() {
    if (engine().Get<LanguageManager>()) engine().Get<LanguageManager>()->PrevLanguage();
    ShowCursorLanguage();
}

void SettingsPanel::ChangeLanguage() {
    if (engine().Get<LanguageManager>()) engine().Get<LanguageManager>()->ChamgeLanguage();
}

// ---------------------------------------------------------------- game services

void SettingsPanel::SignIn() { PlayGamesScript::SignIn(engine()); }

void SettingsPanel::ShowAchievementsUI() { PlayGamesScript::ShowAchievementsUI(engine()); }

void SettingsPanel::ShowLeaderboardUI() { PlayGamesScript::ShowLeaderboardUI(engine()); }

}  // namespace Regolith
