/*
 * Hands each field of a stage record to the visitor under its own name; these strings are the
 * field keys, so renaming one changes what the visitor sees.
 */
#include "world/Stage.h"

#include "platform/core/Reflect.h"

void Stage::Reflect(engine::FieldVisitor& v) {
    engine::Field(v, "menu", menu);
    engine::Field(v, "level", level);
    engine::Field(v, "background", background);
    engine::Field(v, "farBackground", farBackground);
    engine::Field(v, "foregroundColor", foregroundColor);
    engine::Field(v, "backgroundColor", backgroundColor);
    engine::Field(v, "farBackgroundColor", farBackgroundColor);
    engine::Field(v, "skyColor", skyColor);
    engine::Field(v, "milestoneColor", milestoneColor);
}
