/*
 * Breaks label text into lines and draws them into one white picture, kept both as a surface and
 * as a texture. Make takes the font from Font and the broken text from Lines, then blits one
 * rendered surface per line onto a sheet. Lines measures with the same cached font that Make draws
 * with, so the measured widths match the drawing. LinesFromEnd works out, for a label, the
 * per-line flags in the form that the key's linesFromEnd takes.
 */
#include "platform/render/detail/TextRender.h"

#include "platform/io/Log.h"
#include "platform/render/TextLabel.h"
#include "platform/render/detail/SpriteCache.h"

#include <algorithm>
#include <utility>

namespace engine::detail {

TextRenderer::TextRenderer(SDL_Renderer* renderer) : renderer_(renderer) {
    // TTF_Init and TTF_Quit are counted: each renderer holds the library for itself.
    if (TTF_Init() == 0)
        ttf_ = true;
    else
        Log::Errorf("Text cannot be drawn: {}", TTF_GetError());
}

TextRenderer::~TextRenderer() {
    // Fonts have to be closed while the library is still up, so this comes before TTF_Quit. Null
    // entries are sizes that failed to open.
    for (auto& [key, font] : fonts_)
        if (font) TTF_CloseFont(font);
    if (ttf_) TTF_Quit();
}

TTF_Font* TextRenderer::Font(const std::string& file, int pixels) {
    auto key = std::make_pair(file, pixels);
    if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
    TTF_Font* font = ttf_ ? TTF_OpenFont(file.c_str(), pixels) : nullptr;
    if (!font && ttf_) Log::Errorf("Font {} at {} px cannot be opened: {}", file, pixels, TTF_GetError());
    // A failure is cached as null too, so a missing file is tried and logged once per size.
    fonts_[key] = font;
    return font;
}

namespace {

// Text that is empty or cannot be measured counts as 0 wide, so it fits any wrap width.
int Width(TTF_Font* font, const std::string& s) {
    int w = 0, h = 0;
    if (s.empty() || TTF_SizeUTF8(font, s.c_str(), &w, &h) != 0) return 0;
    return w;
}

// Splits at each single space and keeps empty words, so joining with one space restores the
// paragraph: "a  b" gives "a", "", "b". The <= lets a trailing space yield a last empty word.
std::vector<std::string> Words(const std::string& paragraph) {
    std::vector<std::string> words;
    size_t i = 0;
    while (i <= paragraph.size()) {
        size_t j = paragraph.find(' ', i);
        if (j == std::string::npos) j = paragraph.size();
        words.push_back(paragraph.substr(i, j - i));
        i = j + 1;
    }
    return words;
}

}  // namespace

std::vector<bool> LinesFromEnd(const TextLabel& label) {
    // Two newlines make three lines, the same count of paragraphs that TextRenderer::Lines walks
    // through.
    const size_t count = static_cast<size_t>(std::count(label.text.begin(), label.text.end(), '\n')) + 1;
    std::vector<bool> fromEnd(count, label.rtl);
    if (const ShapedText* shaped = label.Shaped())
        for (size_t i = 0; i < count; ++i) fromEnd[i] = shaped->RightToLeft(i);
    return fromEnd;
}

std::vector<std::string> TextRenderer::Lines(const TextKey& key) {
    std::vector<std::string> lines;
    TTF_Font* font = Font(key.fontFile, key.pixelSize);
    size_t start = 0;
    for (size_t index = 0;; ++index) {
        size_t end = key.text.find('\n', start);
        std::string paragraph = key.text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (!paragraph.empty() && paragraph.back() == '\r') paragraph.pop_back();
        // Without a font nothing can be measured, so the paragraph passes unwrapped.
        if (!font || key.wrapWidth <= 0 || Width(font, paragraph) <= key.wrapWidth) {
            lines.push_back(paragraph);
        } else {
            std::vector<std::string> words = Words(paragraph);
            std::vector<std::string> wrapped;
            std::string line;
            bool first = true;
            // Display-order right-to-left text begins at its right end: fill lines from the end.
            const bool fromEnd = index < key.linesFromEnd.size() && key.linesFromEnd[index];
            // Adds a word to the current line, or ends the line when the joined text would be too
            // wide. With room for two of the words A B C, filling from the start gives "A B", "C";
            // filling from the end gives "B C", "A". A word wider than the limit is never split
            // and gets a line to itself.
            auto place = [&](const std::string& word) {
                std::string candidate = first ? word : (fromEnd ? word + " " + line : line + " " + word);
                if (!first && Width(font, candidate) > key.wrapWidth) {
                    wrapped.push_back(line);
                    line = word;
                } else {
                    line = candidate;
                }
                // Tells a line not yet begun from one holding an empty word, which still needs its
                // joining space.
                first = false;
            };
            if (fromEnd)
                for (auto it = words.rbegin(); it != words.rend(); ++it) place(*it);
            else
                for (const auto& w : words) place(w);
            wrapped.push_back(line);
            lines.insert(lines.end(), wrapped.begin(), wrapped.end());
        }
        if (end == std::string::npos) break;
        // After a final newline start equals the text's size, so "a\n" ends with an empty line.
        start = end + 1;
    }
    return lines;
}

std::shared_ptr<TextPicture> TextRenderer::Make(const TextKey& key) {
    auto picture = std::make_shared<TextPicture>();
    picture->key = key;
    // Empty text is a valid picture without a texture; null is kept for a font that cannot open.
    if (key.text.empty()) return picture;
    TTF_Font* font = Font(key.fontFile, key.pixelSize);
    if (!font) return nullptr;
    std::vector<std::string> lines = Lines(key);
    int skip = TTF_FontLineSkip(font);
    std::vector<SurfacePtr> rendered;
    int width = 0;
    for (const auto& line : lines) {
        // A blank line gets a null surface but keeps its index, so the lines below it stay at
        // their height.
        SurfacePtr s(line.empty() ? nullptr
                                  : TTF_RenderUTF8_Blended(font, line.c_str(), SDL_Color{255, 255, 255, 255}));
        if (s) width = std::max(width, s->w);
        rendered.push_back(std::move(s));
    }
    int height = skip * static_cast<int>(lines.size());
    if (width > 0 && height > 0) {
        SurfacePtr sheet(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888));
        if (sheet) {
            // Transparent white, not black, so that filtering at glyph edges mixes in no dark
            // colour.
            SDL_FillRect(sheet.get(), nullptr, SDL_MapRGBA(sheet->format, 255, 255, 255, 0));
            for (size_t i = 0; i < rendered.size(); ++i) {
                SDL_Surface* s = rendered[i].get();
                if (!s) continue;
                int x = key.halign < 0 ? 0 : key.halign > 0 ? width - s->w : (width - s->w) / 2;
                SDL_Rect at{x, static_cast<int>(i) * skip, s->w, s->h};
                // Copies the glyphs' alpha unchanged instead of blending it with the sheet.
                SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_NONE);
                SDL_BlitSurface(s, nullptr, sheet.get(), &at);
            }
            // The texture is made first, as the move below empties sheet.
            picture->texture = TextureFromSurface(renderer_, sheet.get());
            picture->pixels = std::move(sheet);
        }
    }
    picture->width = width;
    picture->height = height;
    return picture;
}

}  // namespace engine::detail
