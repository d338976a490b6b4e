// A label outside any canvas (a marker post's letter) is drawn where its object stands in the world.
#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/render/TextLabel.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "support/TestEngine.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Draws text labels placed in the world and finds them again by counting near-white pixels around
// a projected point. WorldToScreen turns a world position into the pixel to look at, and the
// helper counts over a square reaching a given distance to each side of it. The scenes are built
// in code with a black background, so a bright pixel there comes from a label. RunFrames updates
// the scene without drawing it, so DrawFrame has to be called before pixels are read.
int BrightPixelsAround(const engine::Renderer& r, engine::Vec2 centre, int half) {
    int n = 0;
    // Both ends are included: a half of 30 looks at 61 by 61 pixels.
    for (int y = static_cast<int>(centre.y) - half; y <= static_cast<int>(centre.y) + half; ++y)
        for (int x = static_cast<int>(centre.x) - half; x <= static_cast<int>(centre.x) + half; ++x) {
            engine::Color c = r.PixelAt(x, y);
            // All three channels must pass 0.7, so the solid strokes of a white letter count while
            // the black background and the faint edges of the strokes don't.
            if (c.r > 0.7f && c.g > 0.7f && c.b > 0.7f) ++n;
        }
    return n;
}

TEST(WorldLabel, ALetterOnAPostIsDrawnAtItsWorldPositionAndFollowsIt) {
    auto e = testing_support::MakeEngine();
    auto* renderer = e->GetSystem<engine::Renderer>();
    ASSERT_NE(renderer, nullptr);
    auto* cam = e->CreateObject("Camera")->AddComponent<engine::Camera>();
    // The size is half the height of the view, so 12 world units fill the picture from top to
    // bottom. In a view 720 pixels high that is 60 pixels a unit, which puts the two post
    // positions, 8 units apart, 480 pixels from each other and well clear of one another's
    // squares.
    cam->orthographicSize = 6.0f;
    cam->backgroundColor = engine::Color::Black();
    engine::GameObject* post = e->CreateObject("Post");
    post->transform().localPosition = {4.0f, 2.0f, 0.0f};
    // The letter is given no position of its own, so it stands where its parent post stands.
    engine::GameObject* letter = e->CreateObject("Letter", post);
    auto* label = letter->AddComponent<engine::TextLabel>();
    label->text = "E";
    label->fontSize = 96.0f;
    label->color = engine::Color::White();
    e->RunFrames(1);

    renderer->DrawFrame();
    // This is a pixel position, fixed from here on. The camera stays put, so it still marks the
    // old place after the post has moved.
    engine::Vec2 at = renderer->WorldToScreen({4.0f, 2.0f});
    EXPECT_GT(BrightPixelsAround(*renderer, at, 30), 40) << "the letter is drawn on its post";
    // The mirrored place is empty before the move, so what is bright there afterwards can only be
    // the letter that moved.
    EXPECT_EQ(BrightPixelsAround(*renderer, renderer->WorldToScreen({-4.0f, 2.0f}), 30), 0);

    post->transform().localPosition = {-4.0f, 2.0f, 0.0f};  // the ground carries the post along
    // No frame is run in between: drawing alone has to pick up the post's new position.
    renderer->DrawFrame();
    EXPECT_GT(BrightPixelsAround(*renderer, renderer->WorldToScreen({-4.0f, 2.0f}), 30), 40);
    EXPECT_EQ(BrightPixelsAround(*renderer, at, 30), 0);
}

}  // namespace

namespace {

TEST(WorldLabel, WorldToScreenUsesTheSceneCameraEvenBeforeTheFirstDrawnFrame) {
    auto e = testing_support::MakeEngine();
    auto* renderer = e->GetSystem<engine::Renderer>();
    ASSERT_NE(renderer, nullptr);
    engine::GameObject* camObject = e->CreateObject("Camera");
    // The camera stands away from the origin, so a projection that ignored it would miss the
    // middle of the screen.
    camObject->transform().localPosition = {-2.0f, 3.0f, -10.0f};
    camObject->AddComponent<engine::Camera>()->orthographicSize = 6.0f;
    e->RunFrames(1);  // headless: nothing is drawn
    engine::Vec2 eye = renderer->WorldToScreen({-2.0f, 3.0f});
    EXPECT_NEAR(eye.x, renderer->width() * 0.5f, 1.0f);
    EXPECT_NEAR(eye.y, renderer->height() * 0.5f, 1.0f);
    // The eye is at y 3 and the point at y 9, six units higher, which is the whole half height.
    // Screen y grows downwards, so the top edge is 0.
    engine::Vec2 up = renderer->WorldToScreen({-2.0f, 9.0f});
    EXPECT_NEAR(up.y, 0.0f, 1.0f) << "size 6: six units above the eye is the top edge";
}

}  // namespace

namespace {

// The renderer keeps the labels it draws in the world as they are enabled, shown, hidden and
// destroyed, and one inside a canvas is drawn there, not also in the world.
TEST(WorldLabel, OnlyLabelsShownOutsideACanvasAreDrawnInTheWorld) {
    auto e = testing_support::MakeEngine();
    auto* renderer = e->GetSystem<engine::Renderer>();
    ASSERT_NE(renderer, nullptr);
    auto* cam = e->CreateObject("Camera")->AddComponent<engine::Camera>();
    cam->orthographicSize = 6.0f;
    cam->backgroundColor = engine::Color::Black();
    engine::GameObject* post = e->CreateObject("Post");
    post->transform().localPosition = {4.0f, 2.0f, 0.0f};
    auto* label = e->CreateObject("Letter", post)->AddComponent<engine::TextLabel>();
    label->text = "E";
    label->fontSize = 96.0f;
    label->color = engine::Color::White();
    engine::GameObject* canvas = e->CreateObject("Canvas");
    canvas->AddComponent<engine::Canvas>();
    engine::GameObject* captionObject = e->CreateObject("Caption", canvas);
    captionObject->AddComponent<engine::RectTransform>();
    auto* caption = captionObject->AddComponent<engine::TextLabel>();
    caption->text = "Score";
    e->RunFrames(1);
    const engine::Vec2 at = renderer->WorldToScreen({4.0f, 2.0f});

    struct Step {
        const char* what;
        std::function<void()> change;
        bool letterShown;
    };
    // Fetched while the label still exists, for the last step to destroy.
    engine::GameObject* letter = &label->gameObject();
    // The steps run in order on the same scene, each starting from what the one before left, so
    // switching off is followed by switching on. Destroying comes last because the label can't be
    // used after it.
    const Step steps[] = {
        {"shown", [] {}, true},
        {"switched off", [&] { label->SetEnabled(false); }, false},
        {"switched on", [&] { label->SetEnabled(true); }, true},
        {"its post hidden", [&] { post->SetActive(false); }, false},
        {"its post shown", [&] { post->SetActive(true); }, true},
        {"destroyed", [&] { e->Destroy(letter); }, false},
    };
    for (const Step& step : steps) {
        step.change();
        // The change goes through a whole frame before the picture is drawn and checked.
        e->RunFrames(1);
        renderer->DrawFrame();
        EXPECT_EQ(BrightPixelsAround(*renderer, at, 30) > 40, step.letterShown) << step.what;
        // The count covers labels on canvases as well as in the world: letter and caption make 2,
        // the caption alone 1. A caption drawn in both places would give 3 and 2.
        EXPECT_EQ(renderer->stats().labels, step.letterShown ? 2 : 1)
            << step.what << ": the caption once, on its canvas";
    }
}

}  // namespace
