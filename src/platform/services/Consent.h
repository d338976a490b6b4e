#pragma once
// What the player allowed the advertising and analytics services to do with personal data. The
// game's consent panel sets it; the services read it on every request. Until the player agrees,
// nothing personal leaves the game: adverts are still shown (chosen without knowing who watches)
// and analytics events are still recorded (naming no player). Agreeing lets requests carry the
// player's pseudonymous id, so adverts can be personalised and events told apart by player.
#include <string>

namespace engine {

class Engine;

class Consent {
public:
    /// The player agreed: requests may carry PLAYERID (this installation's pseudonymous id).
    void Give(std::string playerId);
    /// The player refused (or took a consent back): no request carries personal data.
    void Refuse();
    /// Personal data may be used: the player agreed and an id is known.
    bool Given() const { return !playerId_.empty(); }
    /// The id a request may carry; empty while consent is not given.
    const std::string& PlayerId() const { return playerId_; }

private:
    std::string playerId_;
};

/// The engine's consent (not given until the game says otherwise).
Consent& ConsentOf(Engine& engine);

}  // namespace engine
