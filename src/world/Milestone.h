#pragma once
// The lettered marker post that stands along the course (a component of the post template).
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Reflect.h"

#include <string>

namespace engine {
class TextLabel;
}

class Milestone : public engine::Component {
public:
    engine::ComponentLink<engine::TextLabel> milestone;  ///< scene: the post's text label

    void Reflect(engine::FieldVisitor& v) override;

    /// Shows T on the label in COLOR, taken at 8 bits per channel as text colours are.
    void SetMilestone(const std::string& t, engine::Color color);
};
