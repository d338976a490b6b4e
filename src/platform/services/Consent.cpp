/*
 * Keeps the player's id as the only record of consent: refusing empties it.
 */
#include "platform/services/Consent.h"

#include "platform/core/Engine.h"

namespace engine {

void Consent::Give(std::string playerId) { playerId_ = std::move(playerId); }

void Consent::Refuse() { playerId_.clear(); }

Consent& ConsentOf(Engine& engine) { return engine.Service<Consent>(); }

}  // namespace engine
