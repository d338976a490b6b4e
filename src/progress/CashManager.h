#pragma once
// The coin balance: the one place where it changes. Every change is written at once into the
// progress record's `coins`; earning also asks the game-services bridge to save.
//
// The balance follows the live progress record: when the record is replaced whole (a load, or a
// cloud copy adopted by the game-services bridge) the balance is read again from the new record,
// so no later purchase or reward writes a balance computed from the older record over it.
#include "platform/core/Component.h"

class CashManager : public engine::Component {
public:
    CashManager() = default;
    CashManager(const CashManager& other);
    ~CashManager() override;

    /// The live manager, set on creation; a second copy destroys its own object.

    void Awake() override;
    /// Reads the balance from the progress record (loading it if need be) and follows the record.
    void Start() override;
    void OnDestroy() override;

    /// The current balance.
    int GetCash() const { return coins; }
    /// Pays VALUE coins when the balance covers it (a balance equal to the price is enough):
    /// true, and the record holds the new balance. False and nothing changes otherwise. No save
    /// here: the buyer asks for one. A negative price is a content fault: refused with an error.
    bool Buy(int value);
    /// Adds SCORE / 100 coins (truncated toward zero), writes the record and asks for a save.
    void ConvertScoreToCash(int score);
    /// Adds AMOUNT coins, writes the record and asks for a save.
    void AddCash(int amount);

private:
    void OnDataReplaced();
    void Store();

    int coins = 0;  ///< the balance
    bool duplicate_ = false;
};
