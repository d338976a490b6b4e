#pragma once
// The coin balance: the one place where it changes. Every change is written at once into the
// progress record's `coins`; earned coins are also on disk by the end of the frame.
//
// The balance follows the live progress record: when the record is replaced whole (a load, or a
// cloud copy adopted by the game-services bridge) the balance is read again from the new record,
// so no later purchase or reward writes a balance computed from the older record over it.
#include "platform/core/Component.h"

class CashManager : public engine::Component {
public:
    CashManager() = default;
    CashManager(const CashManager& other) = default;
    ~CashManager() override;

    /// The live manager, set on creation; a second copy destroys its own object.

    void Awake() override;
    /// Reads the balance from the progress record (loading it if need be) and follows the record.
    void Start() override;
    void OnDestroy() override;

    /// The current balance.
    int GetCash() const { return coins; }
    /// Pays VALUE coins when the balance covers it (a balance equal to the price is enough):
    /// true, and the record holds the new balance. False and nothing changes otherwise. The buyer
    /// says when it must be written. A negative price is a content fault: refused with an error.
    bool Buy(int value);
    /// Adds SCORE / 100 coins (truncated toward zero) and writes the record, which is saved by
    /// the end of the frame (also for 0 coins).
    void ConvertScoreToCash(int score);
    /// Adds AMOUNT coins and writes the record, which is saved by the end of the frame.
    void AddCash(int amount);

private:
    void OnDataReplaced();
    void Store();

    int coins = 0;  ///< the balance
    bool duplicate_ = false;
};
