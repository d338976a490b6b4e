/*
 * Shows how far the RewardedVideo service has come and hands the player's choices back to it. No
 * playing state is kept here: Show reads the service afresh on each Update, while Skip and Click
 * just forward. The service and the linked components are tested for null before use, so a
 * template may leave links unset.
 */
#include "platform/services/VideoOverlay.h"

#include "platform/core/Engine.h"
#include "platform/render/TextLabel.h"
#include "platform/services/RewardedVideo.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIButton.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace engine {

void VideoOverlay::Reflect(FieldVisitor& v) {
    Field(v, "countDown", countDown);
    Field(v, "progress", progress);
    Field(v, "progressWidth", progressWidth);
    Field(v, "skipButton", skipButton);
    Field(v, "clickArea", clickArea);
    Field(v, "picture", picture);
    Field(v, "panFrom", panFrom);
    Field(v, "panTo", panTo);
}

void VideoOverlay::Awake() {
    if (UIButton* b = skipButton.get()) b->clicked.Subscribe(this, &VideoOverlay::Skip);
    if (UIButton* b = clickArea.get()) b->clicked.Subscribe(this, &VideoOverlay::Click);
    // Draws once now, so the template's own text and sizes do not wait for the first Update to be
    // replaced.
    Show();
}

void VideoOverlay::Update() {
    // The input is captured while the video plays: the overlay reads past the capture.
    const Input& in = input();
    if (in.RawKeyDown(Key::Escape) || in.RawButtonDown("Pause")) Skip();
    Show();
}

// With 7.5 of 30 seconds left, done is 0.75: a progressWidth of 1000 gives a bar of 750, and the
// label reads 8 because it rounds up. The length of 1 used when none is known avoids a division by
// zero.
void VideoOverlay::Show() {
    RewardedVideo* service = engine().GetSystem<RewardedVideo>();
    const float length = service && service->VideoSeconds() > 0.0f ? service->VideoSeconds() : 1.0f;
    const float left = service ? service->SecondsLeft() : 0.0f;
    const float done = std::clamp(1.0f - left / length, 0.0f, 1.0f);
    if (TextLabel* label = countDown.get()) label->text = std::to_string(static_cast<int>(std::ceil(left)));
    if (RectTransform* bar = progress.get()) bar->sizeDelta.x = progressWidth * done;
    if (RectTransform* p = picture.get()) p->anchoredPosition = panFrom + (panTo - panFrom) * done;
}

void VideoOverlay::Skip() {
    if (RewardedVideo* service = engine().GetSystem<RewardedVideo>()) service->Skip();
}

void VideoOverlay::Click() {
    if (RewardedVideo* service = engine().GetSystem<RewardedVideo>()) service->Click();
}

}  // namespace engine
