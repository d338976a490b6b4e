#pragma once
// Text pictures for labels: lines broken at "\n" and wrapped at spaces to a width, each line
// drawn with SDL2_ttf in white (the label's colour is applied when drawing), put together into
// one texture.
#include "platform/render/detail/BlendPicture.h"
#include "platform/render/detail/SdlPointers.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace engine {
class TextLabel;
}

namespace engine::detail {

/// Everything the picture of a label depends on.
struct TextKey {
    std::string text;
    std::string fontFile;
    int pixelSize = 0;
    int wrapWidth = 0;  ///< pixels; 0 does not wrap
    int halign = 0;     ///< -1 left, 0 centre, 1 right
    /// For each line (split at "\n"), whether it wraps from its end (it reads right to left in
    /// display order); lines past the end wrap from their start.
    std::vector<bool> linesFromEnd;
    bool operator==(const TextKey&) const = default;
};

/// Which lines of LABEL's drawn text wrap from their end: each right-to-left line of a shaped
/// text; every line of a plain text in a right-to-left label.
std::vector<bool> LinesFromEnd(const TextLabel& label);

struct TextPicture {
    TextKey key;
    TexturePtr texture;  ///< null for empty text
    SurfacePtr pixels;   ///< the same white picture, for tinted copies
    int width = 0;
    int height = 0;
    /// Software drawing: the picture with the label's colour multiplied in (see
    /// Renderer::DrawLabelPicture), and the colour asked for lately.
    std::unique_ptr<BlendPicture> tinted;
    Uint32 tintedColour = 0;
    Uint32 askedColour = 0;
    int askedFrames = 0;
};

class TextRenderer {
public:
    explicit TextRenderer(SDL_Renderer* renderer);
    ~TextRenderer();

    /// The font file at PIXELS size (opened once); null (logged once) when it cannot open.
    TTF_Font* Font(const std::string& file, int pixels);
    /// The lines KEY's text is laid out in.
    std::vector<std::string> Lines(const TextKey& key);
    /// Makes the picture of KEY; null when the font cannot open.
    std::shared_ptr<TextPicture> Make(const TextKey& key);

private:
    SDL_Renderer* renderer_;
    std::map<std::pair<std::string, int>, TTF_Font*> fonts_;
    bool ttf_ = false;
};

}  // namespace engine::detail
