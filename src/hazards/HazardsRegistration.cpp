/*
 * Ties each component class of this subsystem to a string in the registry it is given. The strings
 * equal the class names, odd spellings included, but they are separate literals: renaming a class
 * leaves its string as it was, and a mismatch still compiles.
 */
#include "hazards/HazardsRegistration.h"

#include "hazards/ActivateOnPlayer.h"
#include "hazards/ApplyColor.h"
#include "hazards/BonusHandler.h"
#include "hazards/BunkerCollisionHandler.h"
#include "hazards/CollisionHandler.h"
#include "hazards/Damage.h"
#include "hazards/Disable.h"
#include "hazards/EnemyMovement.h"
#include "hazards/Explosion.h"
#include "hazards/ExplosionEffect.h"
#include "hazards/ExplosionHandler.h"
#include "hazards/JungleTree.h"
#include "hazards/LampAnimator.h"
#include "hazards/ShootOnPlayer.h"
#include "hazards/SpeederMovement.h"
#include "hazards/UFOControler.h"
#include "hazards/VirusControler.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Operations.h"

// A new component kind needs its header included above and an Add line here. The compiler reports
// a missing include, but not a missing Add.
void RegisterHazardsComponents(engine::ComponentRegistry& components, engine::OperationRegistry& operations) {
    // Movers
    components.Add<EnemyMovement>("EnemyMovement");
    components.Add<SpeederMovement>("SpeederMovement");
    components.Add<UFOControler>("UFOControler");
    components.Add<VirusControler>("VirusControler");
    // Wake-up triggers
    components.Add<ShootOnPlayer>("ShootOnPlayer");
    components.Add<ActivateOnPlayer>("ActivateOnPlayer");
    // Hits, bonuses and explosions
    components.Add<CollisionHandler>("CollisionHandler");
    components.Add<BunkerCollisionHandler>("BunkerCollisionHandler");
    components.Add<ExplosionHandler>("ExplosionHandler");
    components.Add<BonusHandler>("BonusHandler");
    components.Add<ExplosionEffect>("ExplosionEffect");
    // ExplosionEffect looks for this component on the effect it spawns, to set the owner of its
    // loop.
    components.Add<Explosion>("Explosion");
    // ExplosionHandler recognises a shot by this component.
    components.Add<Disable>("Disable");
    components.Add<Damage>("Damage");
    // Scenery effects
    components.Add<JungleTree>("JungleTree");
    components.Add<LampAnimator>("LampAnimator");
    components.Add<ApplyColor>("ApplyColor");
    (void)operations;  // nothing of this subsystem is bound to a control
}
