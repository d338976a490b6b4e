#include "hazards/BonusHandler.h"

#include "audio/AudioManager.h"
#include "flow/GameManager.h"
#include "hazards/AchievementSteps.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider2D.h"
#include "platform/render/SpriteRenderer.h"
#include "vehicle/Player.h"

void BonusHandler::Reflect(engine::FieldVisitor& v) {
    engine::Field(v, "score", score);
    engine::Field(v, "achievementNames", achievementNames);
}

void BonusHandler::Start() { gameManager = engine().Get<Regolith::GameManager>(); }

void BonusHandler::OnTriggerEnter2D(engine::Collider2D& other) {
    if (!other.gameObject().GetComponent<Player>() || !gameManager) return;
    if (score > 0 && gameManager->ScoreChanged(score)) {
        incrementAchievements();
        score = 0;
        // A collected bonus disappears from view; the object stays, so the piece that carries it
        // is unchanged and a second pass still pays nothing.
        for (auto* sprite : gameObject().GetComponentsInChildren<engine::SpriteRenderer>()) sprite->SetEnabled(false);
        if (engine().Get<AudioManager>()) engine().Get<AudioManager>()->Play("Bonus");
    }
}

void BonusHandler::incrementAchievements() { AchievementSteps::Increment(engine(), achievementNames); }
