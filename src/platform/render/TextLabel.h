#pragma once
// A text label: UTF-8 text in a font asset, laid out in its UI object's rectangle with line
// breaks ("\n") and word wrap. The picture of the text is made once and kept until the text,
// font, size, wrap width or layout changes; colour and alpha are applied when drawing.
// Text is drawn left to right as given, or, when it was set as a ShapedText (the Arabic shaper's
// result, see FixArabicLabel), in the shaper's display order; `text` always holds the reading
// order. The `rtl` flag mirrors the alignment; plain text with it wraps from the end. Shaped text
// wraps each line by the line's own direction (a right-to-left line begins at its right end).
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Reflect.h"
#include "platform/text/ArabicShaper.h"

#include <memory>
#include <optional>
#include <span>
#include <string>

namespace engine {

namespace detail {
struct TextPicture;
}

/// Where the text sits in its rectangle.
enum class TextAlignment : int {
    TopLeft,
    Top,
    TopRight,
    Left,
    Center,
    Right,
    BottomLeft,
    Bottom,
    BottomRight,
};
std::span<const char* const> EnumNames(TextAlignment);

/// What a template sets on a label (its reflected fields); a spawned copy takes it whole and
/// draws its own picture when it is first shown.
struct TextLabelDef {
    std::string text;          ///< UTF-8 in reading order; "\n" breaks a line
    FontRef font{"European"};  ///< content/fonts/<name>.json
    float fontSize = 0.0f;     ///< canvas units (reference pixels); 0: the font asset's size
    Color color;               ///< text colour
    float alpha = 1.0f;        ///< opacity, multiplied with color.a
    bool rtl = false;          ///< right-to-left: alignment mirrored, wrapping from the end
    TextAlignment alignment = TextAlignment::Center;
    bool wordWrap = true;  ///< break lines at spaces to fit the rectangle's width
};

class TextLabel : public Component, public TextLabelDef {
public:
    TextLabel() = default;
    TextLabel(const TextLabel& other);
    ~TextLabel() override;

    void Reflect(FieldVisitor& v) override;
    /// An enabled label is known to the renderer (a label outside any canvas is drawn in the world).
    void OnEnable() override;
    void OnDisable() override;

    /// Shows VALUE as it is.
    void SetText(std::string value) {
        text = std::move(value);
        shaped_.reset();
    }
    /// Shows the shaped form of VALUE's source: `text` becomes the source, in reading order.
    void SetText(ShapedText value) {
        text = value.Source();
        shaped_ = std::move(value);
    }
    /// The shaped text being shown, or null: null once `text` no longer holds its source.
    const ShapedText* Shaped() const { return shaped_ && shaped_->Source() == text ? &*shaped_ : nullptr; }
    /// The text as drawn from left to right: the shaped form while there is one, else `text`.
    const std::string& DrawnText() const {
        const ShapedText* s = Shaped();
        return s ? s->Display() : text;
    }
    /// The horizontal alignment after the rtl mirror: -1 left, 0 centre, 1 right.
    int HorizontalAlignment() const;
    /// How many times the text picture was made (tests and benchmarks).
    int Rebuilds() const { return rebuilds_; }
    /// The size in pixels of the text as last drawn (its lines laid out in the rectangle), to
    /// compare with the rectangle's size on screen; (0, 0) before it is drawn or when empty.
    Vec2 DrawnSize() const;

private:
    friend class Renderer;
    std::optional<ShapedText> shaped_;
    std::shared_ptr<detail::TextPicture> picture_;
    int rebuilds_ = 0;
};

}  // namespace engine
