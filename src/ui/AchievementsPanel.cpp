/*
 * Shows the player's achievements as a grid of rows and keeps the game services' screenOpen flag
 * in step with the screen. Start leaves a callback with the services; when they call it with a
 * list, Show spawns any rows still lacking, places and fills them through FillRow, and then
 * activates the screen. Rows stay in rows_ between openings and are reused, so FillRow has to set
 * or clear whatever an earlier achievement left in them. Close hides the screen but keeps the
 * rows.
 */
#include "ui/AchievementsPanel.h"

#include "languages/Localization.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/io/Log.h"
#include "platform/render/TextLabel.h"
#include "platform/text/ArabicShaper.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIImage.h"
#include "progress/GPGSIds.h"
#include "progress/RecordCatalogue.h"

#include <algorithm>

namespace {

constexpr engine::Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};
constexpr engine::Color kLockedIcon{0.32f, 0.35f, 0.5f, 0.85f};
constexpr engine::Color kLockedName{0.78f, 0.8f, 0.9f, 1.0f};

// Searches the names for the one whose id matches. An unknown id comes back unchanged, so the
// caller still has something to build its text keys from.
std::string ConstantNameOf(const std::string& id) {
    for (const char* name : GPGSIds::Names())
        if (GPGSIds::Get(name) == id) return name;
    return id;
}

// Replaces the first "{0}" only; a text without one is returned as it is.
std::string Replace(std::string text, const std::string& value) {
    if (auto at = text.find("{0}"); at != std::string::npos) text.replace(at, 3, value);
    return text;
}

engine::GameObject* Child(engine::GameObject& row, const char* name) { return row.FindChild(name); }

// A row without the named child, or a child without a label, is skipped silently, so a template
// may omit parts. COLOR is applied only when keepColor is false; otherwise the label keeps its own
// colour.
template <typename Text>  // std::string or engine::ShapedText
void SetText(engine::GameObject& row, const char* name, Text text, engine::Color color = kWhite,
             bool keepColor = true) {
    if (engine::GameObject* o = Child(row, name))
        if (auto* l = o->GetComponent<engine::TextLabel>()) {
            l->SetText(std::move(text));
            if (!keepColor) l->color = color;
        }
}

}  // namespace

void AchievementsPanel::Reflect(engine::FieldVisitor& v) {
    engine::Field(v, "screen", screen);
    engine::Field(v, "list", list);
    engine::Field(v, "summary", summary);
    engine::Field(v, "rowTemplate", rowTemplate);
    engine::Field(v, "rowsPerColumn", rowsPerColumn);
    engine::Field(v, "rowSize", rowSize);
    engine::Field(v, "rowGap", rowGap);
}

void AchievementsPanel::Start() {
    // The callback is held by the services and can outlive this panel, so it captures a Ref, which
    // yields null once the panel is gone, instead of a raw this.
    engine::Ref<AchievementsPanel> self(this);
    engine::GameServicesOf(engine()).achievementsScreen = [self](const std::vector<engine::AchievementState>& list) {
        if (AchievementsPanel* panel = self.get()) panel->Show(list);
    };
}

void AchievementsPanel::OnDestroy() {
    engine::GameServices& client = engine::GameServicesOf(engine());
    // Cleared only while this panel's own screen is showing, so that destroying a closed panel
    // does not reset a flag another one has set.
    if (IsOpen()) client.screenOpen = false;
    // A panel of a later scene may have taken the screen over already; a dead one answers nothing.
}

bool AchievementsPanel::IsOpen() const {
    engine::GameObject* s = screen.get();
    return s && s->activeSelf();
}

std::string AchievementsPanel::Localize(const std::string& key) {
    LocalizationTable& table = Localization::Table(engine());
    std::string s = table.Localize(key);
    return s.empty() ? table.GetDefaultTranslation(key) : s;
}

engine::ShapedText AchievementsPanel::Shown(const std::string& text) {
    // Arabic is shaped whatever the language browser's cursor, like every other label (text
    // without Arabic letters comes back as it is); a line is shaped whole, once its numbers and
    // names are in.
    return engine::ArabicShaper::Shape(text);
}

void AchievementsPanel::Show(const std::vector<engine::AchievementState>& achievements) {
    engine::GameObject* parent = list.get();
    if (!parent || !screen.get()) {
        engine::Log::Error("AchievementsPanel: the screen or its list is not set in the scene");
        return;
    }
    // Rows destroyed elsewhere must leave the list first: the layout loop below dereferences every
    // entry without a null check.
    std::erase_if(rows_, [](const engine::Ref<engine::GameObject>& r) { return !r.get(); });
    // Spawns only the shortfall: with 3 rows kept and 5 achievements, 2 are added.
    while (rows_.size() < achievements.size()) {
        engine::GameObject* row = engine().Spawn(rowTemplate.get(), parent);
        if (!row) {
            engine::Log::Errorf("AchievementsPanel: no row template \"{}\"", rowTemplate.name);
            return;
        }
        rows_.emplace_back(row);
    }
    int unlocked = 0;
    // At least 1, because the loop divides by it.
    const int perColumn = std::max(rowsPerColumn, 1);
    for (size_t i = 0; i < rows_.size(); ++i) {
        engine::GameObject* row = rows_[i].get();
        // Rows left over from a longer list are hidden, not destroyed, ready for the next call.
        if (i >= achievements.size()) {
            row->SetActive(false);
            continue;
        }
        row->SetActive(true);
        const int column = static_cast<int>(i) / perColumn;
        const int line = static_cast<int>(i) % perColumn;
        if (auto* rect = row->GetComponent<engine::RectTransform>())
            rect->anchoredPosition = {column * (rowSize.x + rowGap.x), -line * (rowSize.y + rowGap.y)};
        FillRow(*row, achievements[i]);
        unlocked += achievements[i].unlocked ? 1 : 0;
    }
    if (engine::TextLabel* s = summary.get())
        s->SetText(Shown(Localize("Services.Unlocked") + ": " + std::to_string(unlocked) + " / " +
                         std::to_string(achievements.size())));
    screen.get()->SetActive(true);
    engine::GameServicesOf(engine()).screenOpen = true;
}

void AchievementsPanel::FillRow(engine::GameObject& row, const engine::AchievementState& a) {
    const std::string name = ConstantNameOf(a.id);
    std::string value = std::to_string(a.totalSteps);
    if (!a.incremental) {
        // The fallback is what follows the last "on_" in the name, or the whole name without one:
        // "x_on_hill" gives "hill". A map that lists this achievement replaces it with its
        // localised name.
        value = name.substr(name.rfind("on_") == std::string::npos ? 0 : name.rfind("on_") + 3);
        if (RecordCatalogue* maps = RecordCatalogue::Find(engine(), RecordCatalogue::Records::Maps))
            for (int i = 0; i < maps->RecordCount(); ++i)
                if (maps->RecordAchievementName(i) == name) value = Localize(maps->RecordNameKey(i));
    }
    SetText(row, "Name", Shown(Replace(Localize("Services." + name), value)), a.unlocked ? kWhite : kLockedName, false);
    SetText(row, "Description", Shown(Replace(Localize("Services." + name + ".Description"), value)));
    if (engine::GameObject* icon = Child(row, "Icon"))
        if (auto* image = icon->GetComponent<engine::UIImage>()) image->color = a.unlocked ? kWhite : kLockedIcon;
    // An unlocked achievement hides its bar, even an incremental one.
    const bool showBar = a.incremental && !a.unlocked;
    if (engine::GameObject* bar = Child(row, "Bar")) {
        bar->SetActive(showBar);
        if (engine::GameObject* fill = bar->FindChild("Fill")) {
            auto* frame = bar->GetComponent<engine::RectTransform>();
            auto* rect = fill->GetComponent<engine::RectTransform>();
            // The cast avoids integer division, and a total of 0 counts as no progress. For
            // example, 30 of 40 steps give 0.75, so a frame 200 wide gets a fill 150 wide; the
            // clamp keeps the fill inside the frame.
            const float share =
                a.totalSteps > 0 ? std::clamp(static_cast<float>(a.currentSteps) / a.totalSteps, 0.0f, 1.0f) : 0.0f;
            if (frame && rect) rect->SetSize({frame->size().x * share, rect->size().y});
            fill->SetActive(share > 0.0f);
        }
    }
    // The empty string clears the steps a reused row may still show; the mark below is cleared the
    // same way.
    SetText(row, "Steps",
            a.incremental ? std::to_string(a.currentSteps) + " / " + std::to_string(a.totalSteps) : std::string());
    SetText(row, "Mark", Shown(a.unlocked ? Localize("Services.Unlocked") : std::string()));
}

// The flag is cleared even when the screen link is empty.
void AchievementsPanel::Close() {
    if (engine::GameObject* s = screen.get()) s->SetActive(false);
    engine::GameServicesOf(engine()).screenOpen = false;
}
