#include "world/StageGenerator.h"

#include "platform/core/Random.h"

int StageGenerator::PieceId(int entry, int gameLevel) {
    if (entry > 100 * gameLevel + 100) return 0;
    return entry % 100;  // C++ keeps the sign of the entry, as the layouts expect
}

std::string StageGenerator::MilestoneLetter(int stage, int i) {
    return std::string(1, static_cast<char>(5 * stage + 60 + i));
}

std::string StageGenerator::StageEndLetter(int stage) {
    if (stage == 5) return "Z";
    return std::string(1, static_cast<char>(5 * stage + 64));
}

float StageGenerator::StageLength(int stage) {
    if (stage == 5) return 1200.0f;
    if (stage >= 1 && stage <= 4) return 1000.0f;
    return 0.0f;
}

std::u16string StageGenerator::ToUtf16(std::string_view text) {
    std::u16string out;
    size_t i = 0;
    auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    while (i < text.size()) {
        unsigned char b = byte(i);
        char32_t cp = 0xFFFD;
        size_t len = 1;
        if (b < 0x80) {
            cp = b;
        } else if ((b & 0xE0) == 0xC0) {
            len = 2;
        } else if ((b & 0xF0) == 0xE0) {
            len = 3;
        } else if ((b & 0xF8) == 0xF0) {
            len = 4;
        }
        if (len > 1) {
            bool ok = i + len <= text.size();
            for (size_t k = 1; ok && k < len; ++k) ok = (byte(i + k) & 0xC0) == 0x80;
            if (ok) {
                cp = b & (0x7F >> len);
                for (size_t k = 1; k < len; ++k) cp = (cp << 6) | (byte(i + k) & 0x3F);
            } else {
                cp = 0xFFFD;
                len = 1;
            }
        }
        if (cp >= 0x10000 && cp <= 0x10FFFF) {
            cp -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
        } else {
            out.push_back(cp > 0x10FFFF ? u'\uFFFD' : static_cast<char16_t>(cp));
        }
        i += len;
    }
    return out;
}

std::int32_t StageGenerator::ConvertMapNameToSeed(std::string_view name) {
    // Unsigned arithmetic wraps by definition; the result is read back as two's complement.
    std::uint32_t sum = 0;
    std::uint32_t weight = 1;
    for (char16_t c : ToUtf16(name)) {
        sum += (static_cast<std::uint32_t>(c) - 65u) * weight;
        weight *= 30u;
    }
    return static_cast<std::int32_t>(sum);
}

void StageGenerator::GenerateStage(std::int32_t seed, int maxPrefab, const std::vector<std::vector<int>*>& layouts) {
    engine::RandomGenerator random(static_cast<std::uint32_t>(seed));
    int n = 3;  // the height budget: rises spend it upwards, falls bring it back
    for (size_t position = 0; position < layouts.size(); ++position) {
        std::vector<int>* layout = layouts[position];
        if (!layout) continue;
        const int flatChance = FlatChance(position);
        int rest = 0;  // flat pieces still owed to the piece placed last
        for (size_t k = 6; k < layout->size(); ++k) {
            int piece = 0;
            if (rest > 0) {
                // The vehicle lands a jump about a piece further on and needs a moment to aim:
                // every piece to meet is followed by flat ground, so that no two pieces ever have
                // to be met at once, whatever the name.
                --rest;
            } else if (random.Next(100) >= flatChance) {
                const int b = random.Next(maxPrefab);
                const bool early = static_cast<int>(k) < kFirstSlopedPiece;
                if (IsRising(b)) {
                    if (early) {
                        piece = 0;  // a slope among the first pieces would not match its picture
                    } else if (n > 5) {
                        piece = 5;
                        n -= 1;
                    } else {
                        n += 1;
                        piece = b;
                    }
                } else if (b == 5) {
                    if (early) {
                        piece = 0;
                    } else if (n < 1) {
                        piece = 4;
                        n += 1;
                    } else {
                        piece = 5;
                        n -= 1;
                    }
                } else if (b == 13 || b == 15) {
                    piece = 0;
                } else {
                    piece = b;
                }
            }
            if (IsMet(piece)) rest = kRestAfterPiece;
            (*layout)[k] = piece;
        }
    }
}
