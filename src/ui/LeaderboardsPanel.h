#pragma once
// The game services' leaderboards screen: each map's and each vehicle's leaderboard in catalogue
// order, one at a time, with the best scores of the profiles in the store and this player's rank.
// The previous and next buttons (and the arrows, which move the focus onto them) page through the
// boards; it opens on the board of the map selected for play. Escape, gamepad B and the close
// button leave it.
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

class LeaderboardsPanel : public engine::Component {
public:
    // ---- set in the scene ----
    engine::ObjectLink screen;                            ///< the screen, shown while open
    engine::ObjectLink rows;                              ///< the score lines go under it, from its top
    engine::ComponentLink<engine::TextLabel> boardName;   ///< "Map: Classic"
    engine::ComponentLink<engine::TextLabel> boardIndex;  ///< "1 / 10"
    engine::ComponentLink<engine::TextLabel> yourRank;    ///< "Your rank: 2 / 3", or "No score yet"
    engine::TemplateRef rowTemplate;                      ///< one line: Rank, Player, Score
    float rowHeight = 53.0f;                              ///< canvas units from one line to the next

    /// A board as the screen pages through it.
    struct Board {
        std::string id;
        std::string caption;  ///< "Map: Classic", in reading order
        engine::LeaderboardScores scores;
    };

    void Reflect(engine::FieldVisitor& v) override;
    void Start() override;
    void OnDestroy() override;

    /// Shows the screen with the boards the services hand it (ShowLeaderboardUI's answer).
    void Show(const std::vector<engine::LeaderboardScores>& boards);
    void Close();
    void Next();
    void Previous();
    bool IsOpen() const;
    const std::vector<Board>& Boards() const { return boards_; }
    int Current() const { return current_; }

private:
    /// The key's text in the current language (English when it has none), as the sheets hold it.
    std::string Localize(const std::string& key);
    /// TEXT as a label shows it: Arabic shaped into display order.
    engine::ShapedText Shown(const std::string& text);
    void ShowBoard();

    std::vector<Board> boards_;
    int current_ = 0;
    std::vector<engine::Ref<engine::GameObject>> lines_;
};
