// The coin balance: purchases, earnings, and the balance following the live progress record.
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "progress/CashManager.h"
#include "progress/GameData.h"
#include "progress/PlayGamesScript.h"
#include "support/TestEngine.h"

#include <gtest/gtest.h>

namespace {

// GameData, the bridge and CashManager in a headless scene, after their first frame.
class CashTest : public ::testing::Test {
protected:
    void SetUp() override {
        testing_support::TestEngineOptions o;
        o.systems = false;
        engine = testing_support::MakeEngine(o);
        auto* root = engine->CreateObject("Managers");
        data = engine->CreateObject("GameData", root)->AddComponent<GameData>();
        bridge = engine->CreateObject("PlayGamesScript", root)->AddComponent<PlayGamesScript>();
        cash = engine->CreateObject("CashManager", root)->AddComponent<CashManager>();
        engine->RunFrames(1);
    }

    // Copies the whole record, changes the coins alone and puts it back. It writes to GameData,
    // not to CashManager, so the tests that buy right after it also show that the balance follows
    // with no frame in between.
    void SetBalance(int coins) {
        CustomData d = data->GetCustomData();
        d.coins = coins;
        data->SetData(d);
    }

    // The engine owns the objects; the three pointers below only borrow from it and are valid
    // while it lives. Each test gets a new fixture, so no balance or counter carries over.
    std::unique_ptr<engine::Engine> engine;
    GameData* data = nullptr;
    PlayGamesScript* bridge = nullptr;
    CashManager* cash = nullptr;
};

TEST_F(CashTest, ABalanceEqualToThePriceBuysAndOneCoinLessDoesNot) {
    SetBalance(500);
    // Read after SetBalance, so the comparison below covers the purchase alone.
    const auto counter = data->GetCustomData().updated;
    EXPECT_TRUE(cash->Buy(500));
    EXPECT_EQ(cash->GetCash(), 0);
    EXPECT_EQ(data->GetCoins(), 0);
    EXPECT_EQ(data->GetCustomData().updated, counter) << "a purchase does not save by itself";

    SetBalance(499);
    EXPECT_FALSE(cash->Buy(500));
    EXPECT_EQ(cash->GetCash(), 499);
    EXPECT_EQ(data->GetCoins(), 499);
}

TEST_F(CashTest, PointsBecomeOneCoinPerHundredTruncatedAndEveryConversionSaves) {
    struct Case {
        int score;
        int coins;
    };
    // Integer division by 100 drops the rest: 12345 gives 123, 199 gives 1 and 99 gives 0. The
    // balance is reset to 10 on each pass, so the expected totals are 133, 11, 10 and 10.
    for (Case c : {Case{12345, 123}, Case{199, 1}, Case{99, 0}, Case{0, 0}}) {
        SetBalance(10);
        const auto counter = data->GetCustomData().updated;
        cash->ConvertScoreToCash(c.score);
        engine->RunFrames(1);  // the store writes at the end of the frame
        EXPECT_EQ(cash->GetCash(), 10 + c.coins) << c.score;
        EXPECT_EQ(data->GetCoins(), cash->GetCash()) << c.score;
        EXPECT_EQ(data->GetCustomData().updated, counter + 1) << c.score << ": saved, also for 0 points";
    }
}

TEST_F(CashTest, AddCashAddsWritesAndSaves) {
    SetBalance(1);
    const auto counter = data->GetCustomData().updated;
    cash->AddCash(41);
    engine->RunFrames(1);
    EXPECT_EQ(cash->GetCash(), 42);
    EXPECT_EQ(data->GetCoins(), 42);
    EXPECT_EQ(data->GetCustomData().updated, counter + 1);
}

TEST_F(CashTest, ANegativePriceIsRefused) {
    SetBalance(100);
    // Subtracting -50 would raise the balance to 150, so a negative price must be turned down even
    // though 100 coins would cover it.
    EXPECT_FALSE(cash->Buy(-50));
    EXPECT_EQ(cash->GetCash(), 100);
}

TEST_F(CashTest, TheBalanceFollowsACloudRecordAdoptedAsTheLiveRecord) {
    SetBalance(500);
    CustomData cloud;
    // The cloud balance is lower than the local 500, so a result of 40 can come neither from
    // keeping the larger value nor from adding the two.
    cloud.coins = 40;
    cloud.updated = 9;
    engine->settings().SetInt("IsFirstTime", 1);
    bridge->StringToGameData(cloud.ToText(), data->GetDataString());
    // The replaced local balance is kept aside first; the cloud record is live a few frames on.
    engine->RunFrames(4);
    EXPECT_EQ(data->GetCoins(), 40);
    EXPECT_EQ(cash->GetCash(), 40) << "the balance is the adopted record's";
    // A later purchase starts from the adopted balance, not the older one.
    EXPECT_TRUE(cash->Buy(30));
    EXPECT_EQ(data->GetCoins(), 10);
    EXPECT_FALSE(cash->Buy(30));
    // 1000 points add 10 coins to the 10 left after the purchase. No frame runs before the check:
    // the coins in the record change at once, and only the save waits for the end of the frame.
    cash->ConvertScoreToCash(1000);
    EXPECT_EQ(data->GetCoins(), 20);
}

TEST_F(CashTest, ASecondManagerRemovesItselfAndTheFirstStays) {
    auto* second = engine->CreateObject("Second")->AddComponent<CashManager>();
    EXPECT_EQ(engine->Get<CashManager>(), cash);
    // No frame has run since the component was added, so the second object is already marked as
    // destroyed when AddComponent returns, while its pointer can still be read.
    EXPECT_TRUE(second->gameObject().IsDestroyed());
}

}  // namespace
