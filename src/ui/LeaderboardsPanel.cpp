/*
 * Pages through leaderboards handed over by the game services. Start registers a callback that
 * leads to Show, which builds boards_ from the record catalogues and the delivered scores, picks
 * the first page and opens the screen. ShowBoard then draws the page at current_, and Next and
 * Previous move that index and draw again. The row objects in lines_ are kept and reused from page
 * to page. The services' screenOpen flag is set and cleared along with the screen.
 */
#include "ui/LeaderboardsPanel.h"

#include "languages/Localization.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/io/Log.h"
#include "platform/render/TextLabel.h"
#include "platform/text/ArabicShaper.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIImage.h"
#include "progress/RecordCatalogue.h"

#include <algorithm>

namespace {

constexpr engine::Color kGold{1.0f, 0.83f, 0.35f, 1.0f};
constexpr engine::Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};
constexpr engine::Color kOwnLine{1.0f, 0.83f, 0.35f, 0.3f};
constexpr engine::Color kLine{1.0f, 1.0f, 1.0f, 0.19f};

template <typename Text>  // std::string or engine::ShapedText
void SetLine(engine::GameObject& line, const char* name, Text text, engine::Color color) {
    // The row template needs children with these exact names; a missing child or label is passed
    // over without a message.
    if (engine::GameObject* o = line.FindChild(name))
        if (auto* l = o->GetComponent<engine::TextLabel>()) {
            l->SetText(std::move(text));
            l->color = color;
        }
}

}  // namespace

void LeaderboardsPanel::Reflect(engine::FieldVisitor& v) {
    engine::Field(v, "screen", screen);
    engine::Field(v, "rows", rows);
    engine::Field(v, "boardName", boardName);
    engine::Field(v, "boardIndex", boardIndex);
    engine::Field(v, "yourRank", yourRank);
    engine::Field(v, "rowTemplate", rowTemplate);
    engine::Field(v, "rowHeight", rowHeight);
}

void LeaderboardsPanel::Start() {
    // The callback is held by the services and may be called after this panel is gone, so it
    // captures a Ref and tests it instead of using a plain this.
    engine::Ref<LeaderboardsPanel> self(this);
    engine::GameServicesOf(engine()).leaderboardsScreen = [self](const std::vector<engine::LeaderboardScores>& list) {
        if (LeaderboardsPanel* panel = self.get()) panel->Show(list);
    };
}

void LeaderboardsPanel::OnDestroy() {
    // Destroyed while open, the panel would otherwise leave the services believing that a screen
    // is still up.
    if (IsOpen()) engine::GameServicesOf(engine()).screenOpen = false;
}

bool LeaderboardsPanel::IsOpen() const {
    engine::GameObject* s = screen.get();
    return s && s->activeSelf();
}

std::string LeaderboardsPanel::Localize(const std::string& key) {
    LocalizationTable& table = Localization::Table(engine());
    std::string s = table.Localize(key);
    // An empty result means the current language has no text for the key, so the default
    // translation stands in.
    return s.empty() ? table.GetDefaultTranslation(key) : s;
}

engine::ShapedText LeaderboardsPanel::Shown(const std::string& text) {
    // Arabic is shaped whatever the language browser's cursor, like every other label (text
    // without Arabic letters comes back as it is); a line is shaped whole, once its numbers and
    // names are in.
    return engine::ArabicShaper::Shape(text);
}

void LeaderboardsPanel::Show(const std::vector<engine::LeaderboardScores>& list) {
    // Checked before anything changes, so that screenOpen is not set for a screen that cannot
    // appear.
    if (!screen.get() || !rows.get()) {
        engine::Log::Error("LeaderboardsPanel: the screen or its rows are not set in the scene");
        return;
    }
    // A catalogue board missing from the delivered list still gets a page, with no lines and no
    // score of the player's own.
    auto scoresOf = [&](const std::string& id) {
        auto it = std::find_if(list.begin(), list.end(), [&](const auto& b) { return b.id == id; });
        return it == list.end() ? engine::LeaderboardScores{id, {}, std::nullopt, 0} : *it;
    };
    // The maps' boards, then the vehicles', in catalogue order and under their own names.
    boards_.clear();
    current_ = 0;
    if (RecordCatalogue* maps = RecordCatalogue::Find(engine(), RecordCatalogue::Records::Maps))
        for (int i = 0; i < maps->RecordCount(); ++i) {
            const std::string id = maps->RecordLeaderboardId(i);
            if (id.empty()) continue;
            // The page number is the count of boards added so far, not i, because records without
            // a leaderboard id are skipped. If map 0 has no id and map 2 is to be played, map 1 is
            // page 0 and current_ becomes 1. When the map to play has no id itself, current_ stays
            // 0.
            if (i == maps->RecordToPlay()) current_ = static_cast<int>(boards_.size());
            boards_.push_back(
                {id, Localize("Services.MapBoard") + ": " + Localize(maps->RecordNameKey(i)), scoresOf(id)});
        }
    if (RecordCatalogue* vehicles = RecordCatalogue::Find(engine(), RecordCatalogue::Records::Vehicles))
        for (int i = 0; i < vehicles->RecordCount(); ++i) {
            const std::string id = vehicles->RecordLeaderboardId(i);
            if (id.empty()) continue;
            boards_.push_back(
                {id, Localize("Services.VehicleBoard") + ": " + Localize(vehicles->RecordNameKey(i)), scoresOf(id)});
        }
    // Without the catalogues every board the services know is shown under its identifier.
    if (boards_.empty())
        for (const auto& b : list) boards_.push_back({b.id, b.id, b});
    screen.get()->SetActive(true);
    engine::GameServicesOf(engine()).screenOpen = true;
    ShowBoard();
}

void LeaderboardsPanel::ShowBoard() {
    engine::GameObject* parent = rows.get();
    if (!parent) return;
    // Null when there are no boards; count is then 0, so the row loop hides every line before it
    // could read a score.
    const Board* board = boards_.empty() ? nullptr : &boards_[static_cast<size_t>(current_)];
    if (engine::TextLabel* l = boardName.get()) l->SetText(Shown(board ? board->caption : std::string()));
    if (engine::TextLabel* l = boardIndex.get())
        l->SetText(board ? std::to_string(current_ + 1) + " / " + std::to_string(boards_.size()) : std::string());
    const size_t count = board ? board->scores.top.size() : 0;
    // Rows destroyed elsewhere are dropped first, because the loop below uses each entry without a
    // null test. A failed spawn returns before it is stored for the same reason.
    std::erase_if(lines_, [](const engine::Ref<engine::GameObject>& r) { return !r.get(); });
    // Rows are added but not removed when a page needs fewer: after a page of 10 scores, a page of
    // 4 shows four lines and hides six.
    while (lines_.size() < count) {
        engine::GameObject* line = engine().Spawn(rowTemplate.get(), parent);
        if (!line) {
            engine::Log::Errorf("LeaderboardsPanel: no row template \"{}\"", rowTemplate.name);
            return;
        }
        lines_.emplace_back(line);
    }
    const std::string me = engine::GameServicesOf(engine()).Config().player;
    for (size_t i = 0; i < lines_.size(); ++i) {
        engine::GameObject* line = lines_[i].get();
        line->SetActive(i < count);
        if (i >= count) continue;
        const engine::LeaderboardScore& s = board->scores.top[i];
        // The player's own line is found by comparing names with the configured player, and gets
        // the gold text and tint.
        const bool mine = s.player == me;
        if (auto* rect = line->GetComponent<engine::RectTransform>())
            rect->anchoredPosition = {0.0f, -static_cast<float>(i) * rowHeight};
        if (auto* image = line->GetComponent<engine::UIImage>()) image->color = mine ? kOwnLine : kLine;
        const engine::Color color = mine ? kGold : kWhite;
        SetLine(*line, "Rank", std::to_string(s.rank), color);
        SetLine(*line, "Player", Shown(s.player), color);
        SetLine(*line, "Score", std::to_string(s.score), color);
    }
    // The player's own rank comes from a separate field, so it can be shown even when the player
    // is not among the top lines.
    if (engine::TextLabel* l = yourRank.get()) {
        if (board && board->scores.mine)
            l->SetText(Shown(Localize("Services.YourRank") + ": " + std::to_string(board->scores.mine->rank) + " / " +
                             std::to_string(board->scores.players) + "   (" +
                             std::to_string(board->scores.mine->score) + ")"));
        else
            l->SetText(Shown(Localize("Services.NoScore")));
    }
}

void LeaderboardsPanel::Next() {
    if (boards_.empty()) return;
    // Wraps from the last board to the first; the test above also keeps the modulo from dividing
    // by zero.
    current_ = (current_ + 1) % static_cast<int>(boards_.size());
    ShowBoard();
}

void LeaderboardsPanel::Previous() {
    if (boards_.empty()) return;
    // The size is added before 1 is taken off because a negative number stays negative under % in
    // C++. With 10 boards, page 0 gives (0 + 10 - 1) % 10 = 9 instead of -1, which would be no
    // valid index.
    current_ = (current_ + static_cast<int>(boards_.size()) - 1) % static_cast<int>(boards_.size());
    ShowBoard();
}

// Only hides the screen; boards_ and the rows stay until the next Show rebuilds the list and
// reuses the rows.
void LeaderboardsPanel::Close() {
    if (engine::GameObject* s = screen.get()) s->SetActive(false);
    engine::GameServicesOf(engine()).screenOpen = false;
}
