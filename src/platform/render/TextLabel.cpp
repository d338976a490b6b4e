/*
 * Makes a label known to the Renderer while it is enabled, and answers for its alignment and the
 * size of its picture. The picture is only measured here, and a label that has none yet reports a
 * zero size.
 */
#include "platform/render/TextLabel.h"

#include "platform/core/Engine.h"
#include "platform/render/Renderer.h"
#include "platform/render/detail/TextRender.h"

#include <array>

namespace engine {

namespace {
// Indexed by the enumerator's value, so the order must stay that of TextAlignment.
constexpr std::array<const char*, 9> kAlignmentNames{"TopLeft", "Top",        "TopRight", "Left",       "Center",
                                                     "Right",   "BottomLeft", "Bottom",   "BottomRight"};
}

std::span<const char* const> EnumNames(TextAlignment) { return kAlignmentNames; }

// A copy draws its own picture when it is first shown.
TextLabel::TextLabel(const TextLabel& other) : Component(other), TextLabelDef(other), shaped_(other.shaped_) {}

TextLabel::~TextLabel() = default;

void TextLabel::Reflect(FieldVisitor& v) {
    Field(v, "text", text);
    Field(v, "font", font);
    Field(v, "fontSize", fontSize);
    Field(v, "color", color);
    Field(v, "alpha", alpha);
    Field(v, "rtl", rtl);
    Field(v, "alignment", alignment);
    Field(v, "wordWrap", wordWrap);
}

void TextLabel::OnEnable() {
    if (auto* r = engine().GetSystem<Renderer>()) r->Add(*this);
}

void TextLabel::OnDisable() {
    if (auto* r = engine().GetSystem<Renderer>()) r->Remove(*this);
}

Vec2 TextLabel::DrawnSize() const {
    if (!picture_) return {};
    return {static_cast<float>(picture_->width), static_cast<float>(picture_->height)};
}

int TextLabel::HorizontalAlignment() const {
    // The enumerators run in rows of three, left to right: BottomRight is 8, and 8 % 3 - 1 gives
    // 1, which rtl turns into -1. A new enumerator must keep that pattern.
    int h = static_cast<int>(alignment) % 3 - 1;  // -1 left, 0 centre, 1 right
    return rtl ? -h : h;
}

}  // namespace engine
