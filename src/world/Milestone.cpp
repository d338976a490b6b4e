/*
 * Puts text and a colour on the linked label; without a label it logs the object's name and
 * changes nothing.
 */
#include "world/Milestone.h"

#include "platform/core/GameObject.h"
#include "platform/io/Log.h"
#include "platform/render/TextLabel.h"

namespace {
// Passes the channel through its 8-bit value, so the result is a whole number of 255ths.
float To8Bits(float c) { return static_cast<float>(engine::Color::To8(c)) / 255.0f; }
}  // namespace

void Milestone::Reflect(engine::FieldVisitor& v) { engine::Field(v, "milestone", milestone); }

void Milestone::SetMilestone(const std::string& t, engine::Color color) {
    engine::TextLabel* label = milestone.get();
    if (!label) {
        engine::Log::Errorf("Milestone on {}: no text label is set (field milestone)", gameObject().name);
        return;
    }
    label->SetText(t);
    label->color = engine::Color{To8Bits(color.r), To8Bits(color.g), To8Bits(color.b), To8Bits(color.a)};
}
