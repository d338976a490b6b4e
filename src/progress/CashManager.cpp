/*
 * Holds the coin balance as a copy of the one in GameData. Start reads it, OnDataReplaced reads it
 * again, and each payment or reward goes back through Store. Rewards also ask ProgressStore to
 * save, while Buy leaves that to its caller.
 */
#include "progress/CashManager.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/RunLongInstance.h"
#include "platform/io/Log.h"
#include "progress/GameData.h"
#include "progress/ProgressStore.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <climits>

namespace {
// Balances never wrap around: a sum beyond the range of the field stops at its end.
int AddClamped(int a, long long b) { return static_cast<int>(std::clamp<long long>(a + b, INT_MIN, INT_MAX)); }
}  // namespace

CashManager::~CashManager() = default;

void CashManager::Awake() {
    if (!engine::BecomeRunLongInstance(*this)) {
        // Start checks this flag, so a surplus copy neither reads the balance nor subscribes to
        // the record.
        duplicate_ = true;
        return;
    }
    engine().status().AddProvider([this](nlohmann::ordered_json& line) { line["coins"] = coins; }, this);
}

void CashManager::Start() {
    if (duplicate_) return;
    if (!engine().Get<GameData>()) {
        engine::Log::Error("CashManager: no GameData in the scene; the balance starts at 0 and is not kept");
        return;
    }
    coins = engine().Get<GameData>()->GetCoins();
    engine().Get<GameData>()->dataReplacedEvent.Subscribe(this, &CashManager::OnDataReplaced);
}

void CashManager::OnDestroy() { engine().Withdraw<CashManager>(this); }

void CashManager::OnDataReplaced() {
    if (engine().Get<GameData>()) coins = engine().Get<GameData>()->GetCoins();
}

void CashManager::Store() {
    if (engine().Get<GameData>()) engine().Get<GameData>()->SetCoins(coins);
}

bool CashManager::Buy(int value) {
    // A negative price would pass the balance check below and add coins.
    if (value < 0) {
        engine::Log::Errorf("CashManager.Buy: a price of {} coins is not a price; nothing is bought", value);
        return false;
    }
    if (coins < value) return false;
    coins -= value;
    Store();
    return true;
}

void CashManager::ConvertScoreToCash(int score) {
    // A score of 250 gives 2 coins, 99 gives none.
    coins = AddClamped(coins, score / 100);  // C++ division truncates toward zero
    Store();
    // Comes after Store, so that the record already holds the new balance when the save is
    // requested.
    if (ProgressStore* store = engine().Get<ProgressStore>()) store->Changed(ProgressStore::Now);
}

void CashManager::AddCash(int amount) {
    coins = AddClamped(coins, amount);
    Store();
    if (ProgressStore* store = engine().Get<ProgressStore>()) store->Changed(ProgressStore::Now);
}
