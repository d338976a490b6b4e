#pragma once
// The advert service's video on screen: the root component of the overlay template that
// RewardedVideo spawns for a show. It writes the seconds left into its count-down label, fills
// its progress bar, drifts its picture across the screen, and reports the skip control, the
// Escape key and the controller's Start button (skip: nothing is granted) and clicks on the
// video to the service.
#include "platform/core/Component.h"
#include "platform/core/Reflect.h"

namespace engine {

class TextLabel;
class UIButton;
class RectTransform;

class VideoOverlay : public Component {
public:
    ComponentLink<TextLabel> countDown;     ///< shows the whole seconds left
    ComponentLink<RectTransform> progress;  ///< its width grows from 0 to progressWidth
    float progressWidth = 1000.0f;          ///< canvas units at the end of the video
    ComponentLink<UIButton> skipButton;     ///< ends the video without a reward
    ComponentLink<UIButton> clickArea;      ///< a press on the video itself
    ComponentLink<RectTransform> picture;   ///< moves from panFrom to panTo over the video
    Vec2 panFrom;
    Vec2 panTo;

    void Reflect(FieldVisitor& v) override;
    void Awake() override;
    void Update() override;

    /// What the player chose, reported to the service.
    void Skip();
    void Click();

private:
    void Show();
};

}  // namespace engine
