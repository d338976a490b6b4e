// Shaping text for display: an Arabic caption (joined forms, visual order, Arabic-Indic digits), and
// the pass-through of a Latin one, which every localised label and the level line pay.
#include "platform/text/ArabicShaper.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

const std::string kArabic =
    "\u0627\u0643\u062a\u0645\u0644\u062a \u0627\u0644\u0645\u0631\u062d\u0644\u0629! "
    "\u0648\u0635\u0644\u062a \u0625\u0644\u0649 \u0627\u0644\u0639\u0644\u0627\u0645\u0629 5\n"
    "\u0643\u0644 100 \u0646\u0642\u0637\u0629 \u062a\u0635\u0628\u062d \u0639\u0645\u0644\u0629.";
const std::string kLatin = "Etappe geschafft! Erreichte Marke: 5";

void BM_ShapeArabicCaption(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(engine::ArabicShaper::Shape(kArabic, true, true));
}
BENCHMARK(BM_ShapeArabicCaption);

void BM_ShapeLatinCaptionPassesThrough(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(engine::ArabicShaper::Shape(kLatin, true, false));
}
BENCHMARK(BM_ShapeLatinCaptionPassesThrough);

}  // namespace

BENCHMARK_MAIN();
