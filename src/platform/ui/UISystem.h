#pragma once
// Layer rule — ui/: canvases and widgets and their input; over core/, input/, io/; never draws (render/ draws it).
// The UI's input: pointer and touch presses go to the topmost widget under them (buttons and
// sliders, or an image that takes presses), hover looks follow the mouse, on-screen controls hold
// their virtual buttons and axes in the input layer. A press that lands on the UI never reaches
// the game's input. Installs engine.uiClick (the input script's `click OBJECT`). Keyboard and
// gamepad move and press a focus on the buttons of the topmost panel (see UIPanel.h), at the
// start of each frame, before any hook sees the keys.
#include "platform/core/Event.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/System.h"
#include "platform/ui/Viewport.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace engine {

class Engine;
class GameObject;
class UIButton;
class UISlider;
class UIPanel;
class Canvas;

class UISystem : public System {
public:
    /// The mouse's pointer id; touches use their finger's id (0 and up).
    static constexpr int kMouse = -1;
    /// The pointer of the input script's clicks.
    static constexpr int kScript = -2;

    explicit UISystem(Engine& engine);
    ~UISystem() override;

    /// Raised by every button's click (after its own bindings and event), so that the game can
    /// give all its buttons one answer, a sound; the on-screen controls that hold a virtual
    /// input are not clicked this way.
    Event<UIButton&> buttonClicked;

    /// Pointer events in picture pixels (the window's drawing surface, y down). Each returns
    /// true when the UI took the event (the game must not also see it).
    bool PointerDown(int pointer, Vec2 screen);
    bool PointerMove(int pointer, Vec2 screen);
    bool PointerUp(int pointer, Vec2 screen);
    /// The mouse left the window: no hover any more.
    void PointerLeave();

    /// A press and release at the centre of the active UI object named NAME; false when there
    /// is none (or it is outside every canvas).
    bool Click(const std::string& name);

    /// Where the drawn picture sits in the window; installed by the renderer that draws it.
    std::function<Viewport()> picture;

    /// Picture pixels to canvas units of a canvas of REFERENCE size, and back.
    Vec2 ScreenToCanvas(Vec2 screen, Vec2 reference) const;
    Vec2 CanvasToScreen(Vec2 canvas, Vec2 reference) const;

    /// The object whose widget takes a press at SCREEN (null: none, the game may have it).
    GameObject* HitTest(Vec2 screen) const;

    /// The canvases in drawing order (active ones that are not inside another canvas's tree).
    std::vector<Canvas*> Canvases() const;
    void AddCanvas(Canvas& canvas);
    void RemoveCanvas(Canvas& canvas);
    /// A button let go of its press (it was hidden or disabled).
    void Released(UIButton& button);

    /// Moves and presses the focus with this frame's focus moves (Input::GetNavDown).
    void BeginFrame() override;
    void AddPanel(UIPanel& panel);
    void RemovePanel(UIPanel& panel);
    /// The topmost panel: the last active one in drawing order (null: none is up).
    UIPanel* TopPanel() const;
    /// The buttons of PANEL the focus can be on, in drawing order.
    std::vector<UIButton*> Focusable(UIPanel& panel) const;
    /// The focused button (null: no panel with a focusable button is up).
    UIButton* Focused() const;
    /// Puts the focus on BUTTON (it should be one of the topmost panel's focusable buttons).
    void SetFocus(UIButton* button);
    /// The button whose click runs now (its bindings and its clicked event), whether a pointer,
    /// a key or the input script pressed it; null outside a click.
    UIButton* Clicking() const { return clicking_.get(); }

private:
    friend class UIButton;
    struct Hit {
        GameObject* object = nullptr;
        UIButton* button = nullptr;
        UISlider* slider = nullptr;
    };
    Hit Find(Vec2 screen) const;
    void DragSlider(UISlider& slider, Vec2 screen);
    void UpdateControls();
    /// Picks the focus again when the topmost panel changed or the focused button went away.
    void RefreshFocus();
    /// The nearest focusable button from the focused one in direction NAV (null: none there).
    UIButton* Neighbour(const std::vector<UIButton*>& buttons, int nav) const;
    Vec2 CentreOf(UIButton& button) const;

    Engine& engine_;
    struct Press {
        Ref<UIButton> button;
        Ref<UISlider> slider;
        bool inside = false;  // the pointer is over the pressed button
        bool any = false;     // something of the UI took the press
    };
    std::map<int, Press> presses_;
    std::vector<Ref<Canvas>> canvases_;
    long long canvasSequence_ = 0;
    Ref<UIButton> hovered_;
    std::vector<Ref<UIPanel>> panels_;
    Ref<UIPanel> focusPanel_;  // the topmost panel when the focus was last picked
    double panelSince_ = 0.0;  // real time at which it came up
    Ref<UIButton> focus_;
    Ref<UIButton> clicking_;  // the button whose click runs
    bool mouseInside_ = false;
    Vec2 mouse_;
};

}  // namespace engine
