// The marker post's label.
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/io/Log.h"
#include "platform/render/TextLabel.h"
#include "support/TestEngine.h"
#include "world/Milestone.h"

#include <gtest/gtest.h>

namespace {

// The link is set to the label's object before SetMilestone runs, and the text and colour are then
// read from the label component. Channels round to whole 255ths: 0.5 × 255 = 127.5 is expected as
// 128, and 0.1 × 255 = 25.5 as 26.
TEST(MilestoneTest, ThePostShowsItsLetterInTheStageColourTakenAtEightBits) {
    auto engine = testing_support::MakeEngine({});
    auto* post = engine->CreateObject("Milestone");
    auto* label = engine->CreateObject("Label", post)->AddComponent<engine::TextLabel>();
    auto* milestone = post->AddComponent<Milestone>();
    milestone->milestone.link.object = &label->gameObject();
    milestone->SetMilestone("J", engine::Color{0.5f, 1.0f, 0.1f, 1.0f});
    EXPECT_EQ(label->text, "J");
    EXPECT_FLOAT_EQ(label->color.r, 128.0f / 255.0f);
    EXPECT_FLOAT_EQ(label->color.g, 1.0f);
    EXPECT_FLOAT_EQ(label->color.b, 26.0f / 255.0f);
    EXPECT_FLOAT_EQ(label->color.a, 1.0f);
}

TEST(MilestoneTest, APostWithoutALabelSaysSo) {
    auto engine = testing_support::MakeEngine({});
    auto* milestone = engine->CreateObject("Post")->AddComponent<Milestone>();
    // The capture has to exist before SetMilestone is called, and the expected message carries the
    // owning object's name, Post.
    engine::LogCapture log;
    milestone->SetMilestone("A", engine::Color::White());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Milestone on Post: no text label is set"));
}

}  // namespace
