#pragma once
// Tints the sprites of a course piece with the colours of the stage being played, so that one set
// of artwork serves every map and stage. The tint is taken when the piece is made and again on its
// first frame: a piece keeps the colours of the stage during which it was created.
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Reflect.h"

#include <vector>

class ApplyColor : public engine::Component {
public:
    ApplyColor() = default;
    ApplyColor(const ApplyColor&) = default;

    std::vector<engine::ObjectLink> objectsToBeUpdated;        ///< scene: take the stage's foreground colour
    std::vector<engine::ObjectLink> objectsToBeUpdatedColor2;  ///< scene: take its background colour
    std::vector<engine::ObjectLink> objectsToBeUpdatedColor3;  ///< scene: take its far-background colour

    void Reflect(engine::FieldVisitor& v) override;
    /// Tints with the current stage of the map to play, at once (a piece is drawn before its
    /// first frame) and again on the first frame, which decides; logs an error there and leaves
    /// the artwork's colours when there is no map catalogue, no map or no such stage.
    void Awake() override;
    void Start() override;

    /// Replaces the sprite renderer colour of every listed object: the first list gets COLOR1,
    /// the second COLOR2, the third COLOR3.
    void SetColor(engine::Color color1, engine::Color color2, engine::Color color3);

private:
    void TintFromStage(bool report);
};
