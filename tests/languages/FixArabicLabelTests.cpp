/*
 * Splices shaping fields into the JSON of a one-object template, spawns it, and searches the
 * shaped text for code points that reveal which options took effect. Every case runs against both
 * component kinds, so the two have to read the same fields and give the same answers.
 */
#include "languages/FixArabicLabel.h"

#include "languages/FixTextCS.h"
#include "platform/core/GameObject.h"
#include "support/TestEngine.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Beh with a fatha, then the number 5.
constexpr const char* kText = "\u0628\u064E 5";

struct OptionsCase {
    // A JSON fragment that brings its own leading comma, since it is appended straight after the
    // type's closing quote. Empty leaves both fields at their defaults, which the first case
    // expects to be on.
    const char* fields;  // as set in the scene
    bool keepsFatha;
    bool indicDigit;
};

class ShapingOptions : public ::testing::TestWithParam<OptionsCase> {};

TEST_P(ShapingOptions, AreTheComponentsOwnForBothKinds) {
    auto e = testing_support::MakeEngine();
    for (const char* kind : {"FixArabicLabel", "FixTextCS"}) {
        auto tmpl = testing_support::MakeTemplate(
            *e, std::string(R"({"version": 1, "root": {"name": "Panel", "components": [{"type": ")") + kind + "\"" +
                    GetParam().fields + "}]}}");
        engine::GameObject* o = e->Spawn(tmpl.get());
        const std::string shaped = std::string(kind) == "FixArabicLabel"
                                       ? o->GetComponent<FixArabicLabel>()->FixArabicText(kText).Display()
                                       : o->GetComponent<FixTextCS>()->FixArabicText(kText).Display();
        EXPECT_EQ(shaped.find("\u064E") != std::string::npos, GetParam().keepsFatha) << kind << ": " << shaped;
        EXPECT_EQ(shaped.find("\u0665") != std::string::npos, GetParam().indicDigit) << kind << ": " << shaped;
        // The digit is replaced, not added to: either U+0665 or the ASCII 5 appears, never both.
        EXPECT_EQ(shaped.find('5') != std::string::npos, !GetParam().indicDigit) << kind << ": " << shaped;
        // Beh has no neighbouring letter to join, so its form is the same whether the fatha stays
        // or goes.
        EXPECT_NE(shaped.find("\uFE8F"), std::string::npos) << kind << ": " << shaped;  // beh, isolated
    }
}

INSTANTIATE_TEST_SUITE_P(Fields, ShapingOptions,
                         ::testing::Values(OptionsCase{"", true, true},
                                           OptionsCase{R"(, "tashkeel": false)", false, true},
                                           OptionsCase{R"(, "hinduNumbers": false)", true, false},
                                           OptionsCase{R"(, "tashkeel": false, "hinduNumbers": false)", false, false}));

}  // namespace
