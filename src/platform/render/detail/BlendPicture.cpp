/*
 * Blends straight-alpha ARGB8888 pictures and plain colours onto 32-bit surfaces on the processor.
 * A BlendPicture sorts its pixels once into runs per row, leaving out the clear ones; Draw then
 * clips each run and either copies it or hands it to BlendRow. The row loops go from AVX2 to SSE2
 * to single pixels, each continuing at the index where the wider one stopped, so they must all
 * compute the same result. Unpremultiply turns premultiplied pixels into the straight alpha that
 * the blends expect.
 */
#include "platform/render/detail/BlendPicture.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <utility>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#elif defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine::detail {

namespace {

// Opaque runs shorter than this are blended with their neighbours: a picture's soft edges
// alternate opaque and see-through pixels, and short copies cost more than they save.
constexpr int kShortestCopy = 8;

// x / 255 for x below 65535, exactly: (x + 1 + (x >> 8)) >> 8.
inline Uint32 Div255(Uint32 x) { return (x + 1 + (x >> 8)) >> 8; }

// Each sum is a weighted mean of two bytes times 255, so it is at most 65025 and within Div255's
// range. The division rounds down: 200 at alpha 128 over 100 is 200 × 128 + 100 × 127 = 38300,
// which gives 150. Over an opaque pixel the alpha stays 255.
inline Uint32 BlendPixel(Uint32 s, Uint32 d) {
    const Uint32 a = s >> 24, keep = 255 - a;
    Uint32 oa = Div255(255 * a + (d >> 24) * keep);
    Uint32 r = Div255(((s >> 16) & 255) * a + ((d >> 16) & 255) * keep);
    Uint32 g = Div255(((s >> 8) & 255) * a + ((d >> 8) & 255) * keep);
    Uint32 b = Div255((s & 255) * a + (d & 255) * keep);
    return (oa << 24) | (r << 16) | (g << 8) | b;
}

// In 16-bit lanes, little-endian ARGB8888 is B, G, R, A: alpha is lane 3 of each pixel. The
// alpha lane blends 255 (the picture's own share) with the alpha under it.
#if defined(__x86_64__) || defined(__i386__)
#define REGOLITH_BLEND_AVX2 1
// Lets single functions use AVX2 in a build that does not assume it. They may run only where the
// processor has it, so calls to the row functions stand behind useAvx2.
#define AVX2 __attribute__((target("avx2")))

// (x + 1 + (x >> 8)) >> 8 in each 16-bit lane: x / 255.
AVX2 inline __m256i Div255x16(__m256i v) {
    // The largest input, 65025, grows to 65025 + 1 + 254 = 65280, which still fits an unsigned
    // 16-bit lane. The shifts must be logical ones, as such values have the top bit set.
    v = _mm256_add_epi16(_mm256_add_epi16(v, _mm256_set1_epi16(1)), _mm256_srli_epi16(v, 8));
    return _mm256_srli_epi16(v, 8);
}

AVX2 inline __m256i BlendLanes(__m256i s, __m256i d) {
    const __m256i full = _mm256_set1_epi16(255);
    const __m256i alphaLanes = _mm256_setr_epi16(0, 0, 0, -1, 0, 0, 0, -1, 0, 0, 0, -1, 0, 0, 0, -1);
    // Copies lane 3, the alpha, over all four lanes of its pixel. This must come before the next
    // step, which overwrites that lane in S with 255.
    __m256i a = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(s, 0xFF), 0xFF);
    s = _mm256_blendv_epi8(s, full, alphaLanes);
    return Div255x16(_mm256_add_epi16(_mm256_mullo_epi16(s, a), _mm256_mullo_epi16(d, _mm256_sub_epi16(full, a))));
}

// Returns how many pixels were done, a multiple of 8; the caller finishes the rest. Loads and
// stores are unaligned because a run can begin at any pixel.
AVX2 int BlendRowAvx2(const Uint32* src, Uint32* dst, int n) {
    const __m256i zero = _mm256_setzero_si256();
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + i));
        __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(dst + i));
        // Unpacking works inside each 128-bit half, so LO holds pixels 0, 1, 4, 5 and HI holds 2,
        // 3, 6, 7. The pack below works by halves too and puts them back in order, with no permute
        // needed.
        __m256i lo = BlendLanes(_mm256_unpacklo_epi8(s, zero), _mm256_unpacklo_epi8(d, zero));
        __m256i hi = BlendLanes(_mm256_unpackhi_epi8(s, zero), _mm256_unpackhi_epi8(d, zero));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i), _mm256_packus_epi16(lo, hi));
    }
    return i;
}

// The same for one colour (its lanes already × alpha in PART, one pixel's four lanes twice) over
// N pixels of DST.
AVX2 int FillRowAvx2(Uint32* dst, int n, const short* part8, Uint32 keep) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i part =
        _mm256_setr_epi16(part8[0], part8[1], part8[2], part8[3], part8[0], part8[1], part8[2], part8[3], part8[0],
                          part8[1], part8[2], part8[3], part8[0], part8[1], part8[2], part8[3]);
    const __m256i under = _mm256_set1_epi16(static_cast<short>(keep));
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(dst + i));
        __m256i lo = Div255x16(_mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpacklo_epi8(d, zero), under), part));
        __m256i hi = Div255x16(_mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpackhi_epi8(d, zero), under), part));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i), _mm256_packus_epi16(lo, hi));
    }
    return i;
}

template <int Shift>
AVX2 inline __m256i UnpremultiplyChannel(__m256i p, __m256i inv, __m256i byte, __m256i half) {
    __m256i c = _mm256_and_si256(_mm256_srli_epi32(p, Shift), byte);
    // The product fits 32 unsigned bits even at its largest: 255 × 16711680 (alpha 1) is
    // 4261478400, and adding the half does not overflow. The minimum then holds a channel that was
    // larger than its alpha at 255.
    c = _mm256_srli_epi32(_mm256_add_epi32(_mm256_mullo_epi32(c, inv), half), 16);
    return _mm256_slli_epi32(_mm256_min_epu32(c, byte), Shift);
}

// Unpremultiply of N pixels of ROW with INVERSE[a] = 255 × 65536 / a rounded (0 for a = 0):
// channel × INVERSE[a], rounded, at most 255. An opaque pixel keeps its colours (its inverse is
// 65536) and a clear one becomes 0, as one pixel at a time computes it. Returns the pixels done.
AVX2 int UnpremultiplyRowAvx2(Uint32* row, int n, const Uint32* inverse) {
    const __m256i byte = _mm256_set1_epi32(255), half = _mm256_set1_epi32(32768);
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        __m256i p = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(row + i));
        __m256i a = _mm256_srli_epi32(p, 24);
        // The block is left unwritten but still counts as done, since continue runs the loop's
        // step.
        if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(a, byte)) == -1) continue;  // all opaque
        // The indices are alphas, 0 to 255, so the table must have 256 entries; the 4 is the size
        // of one in bytes.
        __m256i inv = _mm256_i32gather_epi32(reinterpret_cast<const int*>(inverse), a, 4);
        __m256i out = _mm256_or_si256(_mm256_slli_epi32(a, 24), UnpremultiplyChannel<16>(p, inv, byte, half));
        out = _mm256_or_si256(out, _mm256_or_si256(UnpremultiplyChannel<8>(p, inv, byte, half),
                                                   UnpremultiplyChannel<0>(p, inv, byte, half)));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(row + i), out);
    }
    return i;
}

// Read while statics are made, before main: the processor's features must be looked up first.
const bool kHasAvx2 = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") != 0;
}();
// The switch that the row loops read; UseAvx2 can turn it off but not on beyond kHasAvx2. It must
// stay below kHasAvx2, since statics in one file are initialised in order.
bool useAvx2 = kHasAvx2;
#endif

void BlendRow(const Uint32* src, Uint32* dst, int n) {
    // The index runs on through all the loops: of 13 pixels AVX2 takes 8, SSE2 the next 4 and the
    // last loop 1.
    int i = 0;
#if defined(REGOLITH_BLEND_AVX2)
    if (useAvx2) i = BlendRowAvx2(src, dst, n);
#endif
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i full = _mm_set1_epi16(255);
    const __m128i alphaLanes = _mm_setr_epi16(0, 0, 0, -1, 0, 0, 0, -1);
    const __m128i one = _mm_set1_epi16(1);
    auto half = [&](__m128i s, __m128i d) {
        __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s, 0xFF), 0xFF);
        // Puts 255 in the alpha lanes with and, andnot and or, because SSE2 has no blend
        // instruction. As in BlendLanes, the alpha was spread out first.
        s = _mm_or_si128(_mm_andnot_si128(alphaLanes, s), _mm_and_si128(alphaLanes, full));
        __m128i v = _mm_add_epi16(_mm_mullo_epi16(s, a), _mm_mullo_epi16(d, _mm_sub_epi16(full, a)));
        v = _mm_add_epi16(_mm_add_epi16(v, one), _mm_srli_epi16(v, 8));
        return _mm_srli_epi16(v, 8);
    };
    for (; i + 4 <= n; i += 4) {
        __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
        __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i));
        __m128i lo = half(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero));
        __m128i hi = half(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), _mm_packus_epi16(lo, hi));
    }
#endif
    for (; i < n; ++i) dst[i] = BlendPixel(src[i], dst[i]);
}

}  // namespace

BlendPicture::BlendPicture(SurfacePtr surface) : pixels_(std::move(surface)) {
    // The leading 0 lets row y own the runs from rows_[y] up to rows_[y + 1], without a special
    // case for the first row. An empty row simply repeats the number before it.
    rows_.push_back(0);
    if (!pixels_) return;
    const int w = pixels_->w;
    for (int y = 0; y < pixels_->h; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(pixels_->pixels) +
                                                          static_cast<size_t>(y) * pixels_->pitch);
        auto add = [&](int from, int to, bool opaque) {
            runs_.push_back(Run{static_cast<std::uint32_t>(from), static_cast<std::uint32_t>(to - from), opaque});
        };
        int x = 0;
        while (x < w) {
            while (x < w && (row[x] >> 24) == 0) ++x;
            int end = x;
            while (end < w && (row[end] >> 24) != 0) ++end;
            // [x, end) shows: long opaque stretches are copied, the rest blended.
            int blendFrom = x;
            // blendFrom marks where the pixels not yet put in a run begin. With 3 soft pixels, 10
            // opaque and 2 soft, the runs are blend 3, copy 10, blend 2; had there been only 5
            // opaque ones, all 10 pixels would make one blended run.
            for (int i = x; i < end;) {
                if ((row[i] >> 24) != 255) {
                    ++i;
                    continue;
                }
                int j = i;
                while (j < end && (row[j] >> 24) == 255) ++j;
                if (j - i >= kShortestCopy) {
                    if (i > blendFrom) add(blendFrom, i, false);
                    add(i, j, true);
                    blendFrom = j;
                }
                // After a short opaque stretch blendFrom stays where it was, so those pixels join
                // the blended run around them. Blending them gives the same pixels as copying.
                i = j;
            }
            if (end > blendFrom) add(blendFrom, end, false);
            x = end;
        }
        rows_.push_back(static_cast<std::uint32_t>(runs_.size()));
    }
}

size_t BlendPicture::bytes() const {
    // Counts capacity, not size, because that is what the vectors hold in memory; the pitch
    // likewise includes any padding at the end of a row.
    size_t n = runs_.capacity() * sizeof(Run) + rows_.capacity() * sizeof(std::uint32_t);
    if (pixels_) n += static_cast<size_t>(pixels_->pitch) * pixels_->h;
    return n;
}

void BlendPicture::Draw(SDL_Surface* dst, const SDL_Rect& clip, int x, int y) const {
    if (!pixels_ || !dst) return;
    SDL_Rect whole{0, 0, dst->w, dst->h}, area;
    // CLIP is cut to the surface first, so the limits taken from AREA keep each write inside DST.
    // Nothing is drawn when the two do not meet.
    if (!SDL_IntersectRect(&clip, &whole, &area)) return;
    // A picture may begin above the area: at y = -5 with the area at 0, drawing starts with source
    // row 5.
    const int y0 = std::max(y, area.y), y1 = std::min(y + pixels_->h, area.y + area.h);
    const int left = area.x, right = area.x + area.w;
    for (int dy = y0; dy < y1; ++dy) {
        const int sy = dy - y;
        const auto* srow = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(pixels_->pixels) +
                                                           static_cast<size_t>(sy) * pixels_->pitch);
        auto* drow = reinterpret_cast<Uint32*>(static_cast<Uint8*>(dst->pixels) + static_cast<size_t>(dy) * dst->pitch);
        for (std::uint32_t i = rows_[sy]; i < rows_[sy + 1]; ++i) {
            const Run& run = runs_[i];
            const int start = x + static_cast<int>(run.x);
            // With x = -10, a run at 4 of length 20 covers -6 to 14; a left limit of 0 cuts it to
            // 0 to 14, and the source then starts at pixel 10 of its row.
            const int from = std::max(start, left), to = std::min(start + static_cast<int>(run.length), right);
            if (from >= to) continue;
            const Uint32* s = srow + (from - x);
            if (run.opaque)
                std::memcpy(drow + from, s, static_cast<size_t>(to - from) * 4);
            else
                BlendRow(s, drow + from, to - from);
        }
    }
}

void BlendFill(SDL_Surface* dst, const SDL_Rect& clip, SDL_Rect rect, SDL_Color c) {
    SDL_Rect r;
    if (!dst || !SDL_IntersectRect(&rect, &clip, &r)) return;
    SDL_Rect whole{0, 0, dst->w, dst->h};
    if (!SDL_IntersectRect(&r, &whole, &r)) return;
    // At full alpha nothing of the old pixel remains, so a plain store does. At alpha 0 the blend
    // below gives each pixel back unchanged, as Div255(p × 255) is exactly p.
    if (c.a == 255) {
        FillOpaque(dst, r, SDL_MapRGBA(dst->format, c.r, c.g, c.b, 255));
        return;
    }
    const Uint32 a = c.a, keep = 255 - a;
    // The colour's share is the same for every pixel, which leaves one multiplication per channel
    // inside the loop.
    const Uint32 pre[4] = {a * 255, c.r * a, c.g * a, c.b * a};  // A, R, G, B
    auto blend = [&](Uint32 p) {
        Uint32 da = Div255(pre[0] + (p >> 24) * keep), dr = Div255(pre[1] + ((p >> 16) & 255) * keep);
        Uint32 dg = Div255(pre[2] + ((p >> 8) & 255) * keep), db = Div255(pre[3] + (p & 255) * keep);
        return (da << 24) | (dr << 16) | (dg << 8) | db;
    };
#if defined(__SSE2__)
    // A share can exceed what a signed short holds: 255 × 200 = 51000 is kept as -14536. The bits
    // are the same, and the 16-bit additions and logical shifts treat them as unsigned.
    auto lane = [](Uint32 v) { return static_cast<short>(v); };
    const short lanes[4] = {lane(pre[3]), lane(pre[2]), lane(pre[1]), lane(pre[0])};  // B, G, R, A
    const __m128i part = _mm_setr_epi16(lane(pre[3]), lane(pre[2]), lane(pre[1]), lane(pre[0]), lane(pre[3]),
                                        lane(pre[2]), lane(pre[1]), lane(pre[0]));
    const __m128i under = _mm_set1_epi16(static_cast<short>(keep));
    const __m128i one = _mm_set1_epi16(1);
    const __m128i zero = _mm_setzero_si128();
    auto half = [&](__m128i d) {
        __m128i v = _mm_add_epi16(_mm_mullo_epi16(d, under), part);
        v = _mm_add_epi16(_mm_add_epi16(v, one), _mm_srli_epi16(v, 8));
        return _mm_srli_epi16(v, 8);
    };
#endif
    for (int y = r.y; y < r.y + r.h; ++y) {
        auto* row =
            reinterpret_cast<Uint32*>(static_cast<Uint8*>(dst->pixels) + static_cast<size_t>(y) * dst->pitch) + r.x;
        int x = 0;
#if defined(REGOLITH_BLEND_AVX2)
        // ROW already points at the rectangle's left edge, so x counts from there and ends at r.w.
        if (useAvx2) x = FillRowAvx2(row, r.w, lanes, keep);
#endif
#if defined(__SSE2__)
        for (; x + 4 <= r.w; x += 4) {
            __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + x));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(row + x),
                             _mm_packus_epi16(half(_mm_unpacklo_epi8(p, zero)), half(_mm_unpackhi_epi8(p, zero))));
        }
#endif
        for (; x < r.w; ++x) row[x] = blend(row[x]);
    }
}

void FillOpaque(SDL_Surface* dst, SDL_Rect rect, Uint32 pixel) {
    SDL_Rect whole{0, 0, dst ? dst->w : 0, dst ? dst->h : 0}, r;
    // The row code writes 4 bytes a pixel, so a surface of another depth is left alone. PIXEL is
    // stored as given and must already be in the surface's own format.
    if (!dst || dst->format->BytesPerPixel != 4 || !SDL_IntersectRect(&rect, &whole, &r)) return;
#if defined(__SSE2__)
    const __m128i v = _mm_set1_epi32(static_cast<int>(pixel));
#endif
    for (int y = r.y; y < r.y + r.h; ++y) {
        auto* row =
            reinterpret_cast<Uint32*>(static_cast<Uint8*>(dst->pixels) + static_cast<size_t>(y) * dst->pitch) + r.x;
        int x = 0;
#if defined(__SSE2__)
        for (; x + 4 <= r.w; x += 4) _mm_storeu_si128(reinterpret_cast<__m128i*>(row + x), v);
#endif
        for (; x < r.w; ++x) row[x] = pixel;
    }
}

void Unpremultiply(SDL_Surface* pic) {
    static const std::array<Uint32, 256> inverse = [] {
        std::array<Uint32, 256> t{};
        // Rounded to nearest: alpha 128 gives 130560, and a premultiplied channel of 64 becomes
        // (64 × 130560 + 32768) >> 16 = 128. Entry 0 stays 0, which avoids a division by zero and
        // clears the colours of a clear pixel.
        for (Uint32 a = 1; a < 256; ++a) t[a] = (255u * 65536u + a / 2) / a;
        return t;
    }();
    if (!pic) return;
    for (int y = 0; y < pic->h; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(pic->pixels) + static_cast<size_t>(y) * pic->pitch);
        int x = 0;
#if defined(REGOLITH_BLEND_AVX2)
        if (useAvx2) x = UnpremultiplyRowAvx2(row, pic->w, inverse.data());
#endif
        for (; x < pic->w; ++x) {
            Uint32 p = row[x], a = p >> 24;
            if (a == 255) continue;
            // The limit matters where a channel is larger than its alpha: 200 at alpha 100 would
            // come out as 510 and spill into the next channel.
            auto ch = [&](Uint32 c) { return std::min<Uint32>(255, (c * inverse[a] + 32768) >> 16); };
            row[x] = (a << 24) | (ch((p >> 16) & 255) << 16) | (ch((p >> 8) & 255) << 8) | ch(p & 255);
        }
    }
}

bool UseAvx2(bool on) {
#if defined(REGOLITH_BLEND_AVX2)
    const bool was = useAvx2;
    // A request for AVX2 has no effect on a processor without it. The earlier setting is returned
    // so that a caller can put it back.
    useAvx2 = on && kHasAvx2;
    return was;
#else
    (void)on;
    return false;
#endif
}

}  // namespace engine::detail
