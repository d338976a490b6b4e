/*
 * Exposes the image's picture, colour, slicing and pointer settings as named fields.
 */
#include "platform/ui/UIImage.h"

namespace engine {

void UIImage::Reflect(FieldVisitor& v) {
    Field(v, "sprite", sprite);
    Field(v, "color", color);
    Field(v, "sliceBorder", sliceBorder);
    Field(v, "preserveAspect", preserveAspect);
    Field(v, "raycastTarget", raycastTarget);
}

}  // namespace engine
