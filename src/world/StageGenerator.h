#pragma once
// The arithmetic of a course, apart from the scene: which ground piece a layout entry gives on a
// level, how slopes move the height of the pieces after them, the letters of the marker posts,
// the seed of a typed map name and the generator that rewrites a generated map's layouts.
// GroundAnimator builds the course with these; they touch no scene object.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class StageGenerator {
public:
    /// Layout entries are 100 × L + piece id: the piece is placed from level L up, and shows as
    /// flat ground (piece 0) on lower levels. An entry above 100 × LEVEL + 100 gives 0; any other
    /// entry gives its remainder by 100 (with the sign of the entry, so a negative entry stays
    /// negative and falls back to piece 0 with a warning where it is placed).
    static int PieceId(int entry, int gameLevel);
    /// Pieces 4 and 8 rise: the pieces after them stand higher.
    static bool IsRising(int pieceId) { return pieceId == 4 || pieceId == 8; }
    /// The authored entry 5 itself (not a gated 105) lowers the pieces after it.
    static bool IsFallingEntry(int entry) { return entry == 5; }

    /// Height step of a slope among the first ten pieces of a stage, and among the later ones.
    static constexpr float kFirstPiecesSlope = 0.5f;
    static constexpr float kLaterPiecesSlope = 0.4f;

    /// The letter of marker post I (0 to 5) of STAGE: character 5 × stage + 60 + i, so stage 1
    /// has A to F and stage 5 U to Z.
    static std::string MilestoneLetter(int stage, int i);
    /// The letter at which STAGE ends: E, J, O, T for stages 1 to 4, Z for stage 5.
    static std::string StageEndLetter(int stage);
    /// Where STAGE ends, measured as the vehicle's place on the course: 1000, or 1200 for stage
    /// 5; 0 for the menu stage, which never ends.
    static float StageLength(int stage);

    /// The seed of a typed name: the sum of (c_k − 65) × 30^k over the UTF-16 code units c_k of
    /// NAME (UTF-8 in), in wrapping 32-bit arithmetic. "ROCK1" gives −12687763, "0" gives −17.
    static std::int32_t ConvertMapNameToSeed(std::string_view name);

    /// Flat pieces the generator lays after each piece that the vehicle has to meet.
    static constexpr int kRestAfterPiece = 2;
    /// In a hundred draws, how many give flat ground without drawing a piece: kFlatChance on
    /// stage 1 (and on its second layout), kFlatChanceStep fewer on each later stage, so that
    /// the stages grow busier as the authored maps' stages do.
    static constexpr int kFlatChance = 30;
    static constexpr int kFlatChanceStep = 7;
    /// The flat chance of the layout at POSITION of GenerateStage's list (0: stage 1, ..., 4:
    /// stage 5, 5: stage 1's second layout).
    static int FlatChance(size_t position) {
        return position < 5 ? kFlatChance - kFlatChanceStep * static_cast<int>(position) : kFlatChance;
    }
    /// The first position at which the generator places a slope: the ground scroller moves the
    /// first ten pieces of a stage by another height a slope than the rest, and the slopes'
    /// pictures are drawn for the rest.
    static constexpr int kFirstSlopedPiece = 10;
    /// Pieces the vehicle has to meet (jump, shoot or climb): all but flat ground, bumpy ground
    /// (1), the bonus star (17) and the scenery (18 to 20), which may stand next to anything.
    static bool IsMet(int pieceId) { return pieceId != 0 && pieceId != 1 && (pieceId < 17 || pieceId > 20); }

    /// Rewrites generated layouts from SEED. LAYOUTS are the `level` lists of stage records 1 to
    /// the last, in order (the menu stage is not among them). Positions 0 to 5 of each keep
    /// their authored entries; every later one becomes a plain piece id below MAXPREFAB, drawn
    /// from one generator of our own seeded with SEED, so a seed always gives the same layouts.
    /// A draw gives flat ground by the layout's FlatChance, else a piece below MAXPREFAB.
    /// A height budget carried over all stages keeps rises and falls balanced, pieces 13 and 15
    /// are never placed, no slope stands before position kFirstSlopedPiece, and every piece to
    /// meet is followed by kRestAfterPiece flat ones (no draw is made for them), so any two
    /// pieces of the map's set can follow each other.
    static void GenerateStage(std::int32_t seed, int maxPrefab, const std::vector<std::vector<int>*>& layouts);

    /// The UTF-16 code units of UTF-8 TEXT; a malformed byte counts as U+FFFD.
    static std::u16string ToUtf16(std::string_view text);
};
