#pragma once
// The game services' achievements screen: every achievement with its name, description and
// either its progress bar (incremental ones: steps reached of the total) or its unlocked mark.
// The services hand it the player's achievements when PlayGamesScript::ShowAchievementsUI is
// answered; it lays out one row per achievement (from `rowTemplate`) in columns of
// `rowsPerColumn`, in the order of the game-services identifiers. Escape, gamepad B and the close
// button leave it (its UIPanel's cancel button).
//
// Texts are the keys "Services.<constant name>" and "Services.<constant name>.Description"; "{0}"
// in them is the total of an incremental achievement, or the name of the map a map achievement
// belongs to.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Reflect.h"
#include "platform/services/GameServices.h"
#include "platform/text/ArabicShaper.h"

#include <string>
#include <vector>

namespace engine {
class GameObject;
class TextLabel;
}  // namespace engine

class AchievementsPanel : public engine::Component {
public:
    // ---- set in the scene ----
    engine::ObjectLink screen;                         ///< the screen, shown while open
    engine::ObjectLink list;                           ///< the rows go under it, from its top-left corner
    engine::ComponentLink<engine::TextLabel> summary;  ///< "Unlocked: 3 / 22"
    engine::TemplateRef rowTemplate;                   ///< one row: Icon, Name, Description, Bar/Fill, Steps, Mark
    int rowsPerColumn = 8;
    engine::Vec2 rowSize{580.0f, 88.0f};  ///< canvas units
    engine::Vec2 rowGap{15.0f, 6.0f};     ///< between columns, between rows

    void Reflect(engine::FieldVisitor& v) override;
    /// Offers itself to the services as their achievements screen.
    void Start() override;
    void OnDestroy() override;

    /// Shows the screen with LIST (as the services answer ShowAchievementsUI).
    void Show(const std::vector<engine::AchievementState>& list);
    /// Leaves the screen.
    void Close();
    bool IsOpen() const;
    /// The rows made so far (tests).
    size_t RowCount() const { return rows_.size(); }

private:
    /// The key's text in the current language (English when it has none), as the sheets hold it.
    std::string Localize(const std::string& key);
    /// TEXT as a label shows it: Arabic shaped into display order.
    engine::ShapedText Shown(const std::string& text);
    void FillRow(engine::GameObject& row, const engine::AchievementState& a);

    std::vector<engine::Ref<engine::GameObject>> rows_;
};
