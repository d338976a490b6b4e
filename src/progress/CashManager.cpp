#include "progress/CashManager.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/RunLongInstance.h"
#include "platform/io/Log.h"
#include "progress/GameData.h"
#include "progress/PlayGamesScript.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <climits>

namespace {
// Balances never wrap around: a sum beyond the range of the field stops at its end.
int AddClamped(int a, long long b) { return static_cast<int>(std::clamp<long long>(a + b, INT_MIN, INT_MAX)); }

void SaveProgress() {
    if (PlayGamesScript::Instance)
        PlayGamesScript::Instance->SaveData();
    else if (GameData::instance)
        GameData::instance->Save();
}
}  // namespace

CashManager::CashManager(const CashManager& other) : engine::Component(other) {}

CashManager::~CashManager() { instance.Release(this); }

void CashManager::Awake() {
    if (!engine::BecomeRunLongInstance(*this, instance)) {
        duplicate_ = true;
        return;
    }
    engine().status().AddProvider([this](nlohmann::ordered_json& line) { line["coins"] = coins; }, this);
}

void CashManager::Start() {
    if (duplicate_) return;
    if (!GameData::instance) {
        engine::Log::Error("CashManager: no GameData in the scene; the balance starts at 0 and is not kept");
        return;
    }
    coins = GameData::instance->GetCoins();
    GameData::instance->dataReplacedEvent.Subscribe(this, &CashManager::OnDataReplaced);
}

void CashManager::OnDestroy() { instance.Release(this); }

void CashManager::OnDataReplaced() {
    if (GameData::instance) coins = GameData::instance->GetCoins();
}

void CashManager::Store() {
    if (GameData::instance) GameData::instance->SetCoins(coins);
}

bool CashManager::Buy(int value) {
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
    coins = AddClamped(coins, score / 100);  // C++ division truncates toward zero
    Store();
    SaveProgress();
}

void CashManager::AddCash(int amount) {
    coins = AddClamped(coins, amount);
    Store();
    SaveProgress();
}
