#include "hazards/BonusHandler.h"

#include "flow/GameManager.h"
#include "hazards/AchievementSteps.h"
#include "platform/Collider2D.h"
#include "platform/GameObject.h"
#include "vehicle/Player.h"

void BonusHandler::Reflect(engine::FieldVisitor& v) {
    engine::Field(v, "score", score);
    engine::Field(v, "achievementNames", achievementNames);
}

void BonusHandler::Start() { gameManager = Regolith::GameManager::Instance; }

void BonusHandler::OnTriggerEnter2D(engine::Collider2D& other) {
    if (!other.gameObject().GetComponent<Player>() || !gameManager) return;
    if (score > 0 && gameManager->ScoreChanged(score)) {
        incrementAchievements();
        score = 0;
    }
}

void BonusHandler::incrementAchievements() { AchievementSteps::Increment(achievementNames); }
