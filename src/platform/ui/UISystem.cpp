/*
 * Routes pointer, key and gamepad input to the widgets. Find walks the canvases in drawing order
 * and keeps the last target under the point; PointerDown stores the result per pointer id in
 * presses_, and PointerMove and PointerUp go on with that entry instead of searching again for the
 * pressed widget. UpdateControls derives the virtual buttons and axes from presses_, so it has to
 * run after a button's entry changes. BeginFrame first settles which panel and button have the
 * focus, then applies the frame's moves, submit and cancel. Click sends a scripted press down the
 * same pointer path.
 */
#include "platform/ui/UISystem.h"

#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/io/Log.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UIPanel.h"
#include "platform/ui/UISlider.h"
#include "platform/ui/UIWalk.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace detail {
std::vector<Canvas*> DrawnCanvases(Engine& engine) {
    if (auto* ui = engine.GetSystem<UISystem>()) return ui->Canvases();
    std::vector<Canvas*> out;
    for (Canvas* c : engine.FindObjectsOfType<Canvas>()) {
        GameObject* parent = c->gameObject().parent();
        if (c->enabled() && (!parent || !parent->GetComponentInParent<Canvas>())) out.push_back(c);
    }
    // Without a UISystem there is no registration order to break ties, so the stable sort leaves
    // canvases of equal sortingOrder as FindObjectsOfType listed them.
    std::stable_sort(out.begin(), out.end(), [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    return out;
}
}  // namespace detail

UISystem::UISystem(Engine& engine) : engine_(engine) {
    engine_.uiClick = [this](const std::string& name) { return Click(name); };
}

UISystem::~UISystem() {
    // The handler captures this system, so it must not stay installed after the system is gone.
    if (engine_.uiClick) engine_.uiClick = nullptr;
}

// ---------------------------------------------------------------- canvases

void UISystem::AddCanvas(Canvas& canvas) {
    // Numbers only grow, so of two canvases with the same sortingOrder the one registered later is
    // drawn later, and is hit first.
    canvas.sequence_ = ++canvasSequence_;
    canvases_.push_back(&canvas);
}

void UISystem::RemoveCanvas(Canvas& canvas) {
    // Also drops entries whose canvas is already gone.
    std::erase_if(canvases_, [&](const Ref<Canvas>& r) { return r.get() == &canvas || !r; });
}

std::vector<Canvas*> UISystem::Canvases() const {
    std::vector<Canvas*> out;
    for (const auto& r : canvases_) {
        Canvas* c = r.get();
        if (!c || !c->isActiveAndEnabled()) continue;
        // The search starts at the parent, so a canvas nested at any depth is left to the tree of
        // the outer one and not walked twice.
        GameObject* parent = c->gameObject().parent();
        if (parent && parent->GetComponentInParent<Canvas>()) continue;
        out.push_back(c);
    }
    std::stable_sort(out.begin(), out.end(), [](Canvas* a, Canvas* b) {
        if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
        return a->sequence_ < b->sequence_;
    });
    return out;
}

// ---------------------------------------------------------------- coordinates

namespace {
// Without a drawn picture (no renderer yet, or none that opened), pointers map as on a
// 1280 x 720 window.
Viewport PictureOf(const UISystem& ui) {
    if (ui.picture) return ui.picture();
    return LetterboxViewport(1280, 720);
}
}  // namespace

Vec2 UISystem::ScreenToCanvas(Vec2 screen, Vec2 reference) const {
    Viewport vp = PictureOf(*this);
    // An empty picture would divide by zero; the origin is returned instead.
    if (vp.width <= 0 || vp.height <= 0) return {};
    // Canvas y runs up from the bottom edge while screen y runs down, hence the flip. With a 1280
    // x 720 picture at (0, 0) and a 1920 x 1080 reference, pixel (640, 180) becomes (960, 810).
    return {(screen.x - vp.x) / vp.width * reference.x, (vp.y + vp.height - screen.y) / vp.height * reference.y};
}

Vec2 UISystem::CanvasToScreen(Vec2 canvas, Vec2 reference) const {
    Viewport vp = PictureOf(*this);
    return {vp.x + canvas.x / reference.x * vp.width, vp.y + vp.height - canvas.y / reference.y * vp.height};
}

// ---------------------------------------------------------------- hit testing

UISystem::Hit UISystem::Find(Vec2 screen) const {
    GameObject* top = nullptr;
    // Later objects are drawn over earlier ones, so each match replaces the one before and the
    // last one standing is the topmost.
    detail::WalkCanvases(engine_, [&](Canvas& canvas, GameObject& object) {
        // An enabled button or slider, or an image that takes pointer hits.
        const bool target = [&object] {
            if (auto* b = object.GetComponent<UIButton>(); b && b->enabled()) return true;
            if (auto* s = object.GetComponent<UISlider>(); s && s->enabled()) return true;
            auto* i = object.GetComponent<UIImage>();
            return i && i->enabled() && i->raycastTarget;
        }();
        if (!target) return;
        if (RectTransform::RectOf(object).Contains(ScreenToCanvas(screen, canvas.referenceResolution))) top = &object;
    });
    Hit hit;
    hit.object = top;
    // A press on a button's picture or caption belongs to the button.
    for (GameObject* o = top; o; o = o->parent()) {
        // The button is tested before the slider and either ends the climb, so at most one of the
        // two is set. A disabled widget is passed over, and the climb goes on to its parents.
        if (auto* b = o->GetComponent<UIButton>(); b && b->enabled()) {
            hit.button = b;
            break;
        }
        if (auto* s = o->GetComponent<UISlider>(); s && s->enabled()) {
            hit.slider = s;
            break;
        }
        // The canvas object's own widgets have been tested by now; nothing above the canvas can
        // claim the press.
        if (o->GetComponent<Canvas>()) break;
    }
    return hit;
}

GameObject* UISystem::HitTest(Vec2 screen) const { return Find(screen).object; }

// ---------------------------------------------------------------- pointers

void UISystem::DragSlider(UISlider& slider, Vec2 screen) {
    Canvas* canvas = slider.gameObject().GetComponentInParent<Canvas>();
    if (!canvas) return;
    Vec2 c = ScreenToCanvas(screen, canvas->referenceResolution);
    UIRect r = RectTransform::RectOf(slider.gameObject());
    if (r.width <= 0.0f) return;
    // The fraction may fall outside 0 to 1 when the pointer is dragged past an end; ValueAt clamps
    // it. A slider 200 wide starting at x 100 with the pointer at x 150 gives 0.25.
    slider.SetValue(slider.ValueAt((c.x - r.x) / r.width));
}

namespace {
// Tests the button's rectangle alone, not what is drawn over it, so a held button stays pressed
// even when something else now covers it.
bool Over(const UISystem& ui, UIButton& b, Vec2 screen) {
    Canvas* canvas = b.gameObject().GetComponentInParent<Canvas>();
    if (!canvas) return false;
    return RectTransform::RectOf(b.gameObject()).Contains(ui.ScreenToCanvas(screen, canvas->referenceResolution));
}
}  // namespace

bool UISystem::PointerDown(int pointer, Vec2 screen) {
    // A second press without a release in between finishes the first one; otherwise overwriting
    // its entry would leave the old button looking pressed.
    if (presses_.count(pointer)) PointerUp(pointer, screen);
    Hit hit = Find(screen);
    Press p;
    // Set for a widget that is not interactable too: it does nothing, but the press still counts
    // as taken by the UI.
    p.any = hit.object != nullptr;
    if (hit.button && hit.button->interactable) {
        p.button = hit.button;
        p.inside = true;
        hit.button->pressedBy_ = pointer;
        hit.button->inside_ = true;
        hit.button->ApplyLook();
    }
    if (hit.slider && hit.slider->interactable) {
        p.slider = hit.slider;
        hit.slider->pressedBy_ = pointer;
    }
    // Stored before UpdateControls, which reads presses_ and would otherwise miss this press.
    presses_[pointer] = p;
    if (pointer == kMouse) mouse_ = screen;
    if (p.button) UpdateControls();
    if (UISlider* s = p.slider.get()) DragSlider(*s, screen);
    return p.any;
}

bool UISystem::PointerMove(int pointer, Vec2 screen) {
    if (pointer == kMouse) {
        mouse_ = screen;
        mouseInside_ = true;
        Hit hit = Find(screen);
        // A button that is not interactable counts as no button, so it gets neither the hover look
        // nor the focus.
        UIButton* now = hit.button && hit.button->interactable ? hit.button : nullptr;
        // The mouse over a button of the topmost panel takes the focus there.
        if (now && now->virtualInput.empty() && focusPanel_ &&
            now->gameObject().GetComponentInParent<UIPanel>() == focusPanel_.get())
            SetFocus(now);
        UIButton* before = hovered_.get();
        if (now != before) {
            if (before) {
                before->hovered_ = false;
                before->ApplyLook();
            }
            if (now) {
                now->hovered_ = true;
                now->ApplyLook();
            }
            hovered_ = now;
        }
    }
    auto it = presses_.find(pointer);
    // Hovering alone does not take the event: without a press of this pointer the game may see the
    // move too.
    if (it == presses_.end()) return false;
    Press& p = it->second;
    if (UIButton* b = p.button.get()) {
        bool inside = Over(*this, *b, screen);
        // Sliding off the button lets go of its virtual input but keeps the press, so sliding back
        // on holds it again.
        if (inside != p.inside) {
            p.inside = inside;
            b->inside_ = inside;
            b->ApplyLook();
            UpdateControls();
        }
    }
    if (UISlider* s = p.slider.get()) DragSlider(*s, screen);
    return p.any;
}

bool UISystem::PointerUp(int pointer, Vec2 screen) {
    auto it = presses_.find(pointer);
    if (it == presses_.end()) return false;
    // Copied and erased first, so that UpdateControls below no longer counts this press. The copy
    // is needed because erasing invalidates the iterator.
    Press p = it->second;
    presses_.erase(it);
    if (UISlider* s = p.slider.get()) {
        DragSlider(*s, screen);
        s->pressedBy_ = -1000;
    }
    UIButton* b = p.button.get();
    bool click = false;
    if (b) {
        // A release outside the rectangle, or on a button that was disabled meanwhile, ends the
        // press without a click.
        click = Over(*this, *b, screen) && b->isActiveAndEnabled();
        b->pressedBy_ = UIButton::kNoPointer;
        b->inside_ = false;
        b->ApplyLook();
        UpdateControls();
    }
    // Runs last, when the press is gone and the look and controls are up to date, because the
    // bindings may change the UI.
    if (b && click) b->Click();
    return p.any;
}

// Leaves presses_ alone, so a button or slider held by the mouse remains held outside the window.
void UISystem::PointerLeave() {
    mouseInside_ = false;
    if (UIButton* b = hovered_.get()) {
        b->hovered_ = false;
        b->ApplyLook();
    }
    hovered_.reset();
}

void UISystem::Released(UIButton& button) {
    bool held = false;
    // Just the button is cleared and the entry stays, so later moves and the release of that
    // pointer are still reported as taken by the UI.
    for (auto& [id, p] : presses_)
        if (p.button.get() == &button) {
            p.button.reset();
            held = true;
        }
    if (hovered_.get() == &button) hovered_.reset();
    if (focus_.get() == &button) focus_.reset();
    if (held) UpdateControls();
}

// ---------------------------------------------------------------- keyboard and gamepad focus

void UISystem::AddPanel(UIPanel& panel) { panels_.push_back(&panel); }

void UISystem::RemovePanel(UIPanel& panel) {
    std::erase_if(panels_, [&](const Ref<UIPanel>& r) { return r.get() == &panel || !r; });
}

UIPanel* UISystem::TopPanel() const {
    // Nothing to walk while no panel is up (most frames of play).
    bool any = std::any_of(panels_.begin(), panels_.end(),
                           [](const Ref<UIPanel>& r) { return r.get() && r->isActiveAndEnabled(); });
    if (!any) return nullptr;
    UIPanel* top = nullptr;
    detail::WalkCanvases(engine_, [&](Canvas&, GameObject& object) {
        // Parents are visited before children, so a panel nested in another wins over the one
        // around it.
        if (auto* p = object.GetComponent<UIPanel>(); p && p->enabled()) top = p;
    });
    return top;
}

std::vector<UIButton*> UISystem::Focusable(UIPanel& panel) const {
    std::vector<UIButton*> out;
    Canvas* canvas = panel.gameObject().GetComponentInParent<Canvas>();
    if (!canvas || !panel.isActiveAndEnabled()) return out;
    auto visit = [&](Canvas&, GameObject& object) {
        auto* b = object.GetComponent<UIButton>();
        // Buttons that hold a virtual input are on-screen controls and are left out of the focus,
        // as are those that could not be clicked.
        if (!b || !b->enabled() || !b->interactable || !b->virtualInput.empty()) return;
        if (object.GetComponentInParent<UIPanel>() != &panel) return;  // a panel inside this one
        UIRect r = RectTransform::RectOf(object);
        if (r.width <= 0.0f || r.height <= 0.0f) return;
        out.push_back(b);
    };
    detail::WalkObject(*canvas, panel.gameObject(), visit);
    return out;
}

UIButton* UISystem::Focused() const { return focus_.get(); }

void UISystem::SetFocus(UIButton* button) {
    UIButton* before = focus_.get();
    if (before == button) return;
    if (before) {
        before->focused_ = false;
        before->ApplyLook();
    }
    focus_ = button;
    if (button) {
        button->focused_ = true;
        button->ApplyLook();
    }
}

// Runs at the start of each frame. A change of top panel saves the old focus, then clears it;
// after that the focus is taken, in this order, from the panel's returnFocus_, the current button,
// defaultButton and the first focusable button.
void UISystem::RefreshFocus() {
    UIPanel* top = TopPanel();
    if (top != focusPanel_.get()) {
        // A panel still shown beneath the new top one was covered, not closed: it gets its focus
        // back when it is on top again.
        if (UIPanel* covered = focusPanel_.get(); covered && covered->isActiveAndEnabled() && focus_)
            covered->returnFocus_ = focus_;
        focusPanel_ = top;
        // BeginFrame measures the panel's inputDelay from here.
        panelSince_ = engine_.time().realtime;
        SetFocus(nullptr);
    }
    if (!top) return;
    std::vector<UIButton*> buttons = Focusable(*top);
    auto focusable = [&](UIButton* b) { return b && std::find(buttons.begin(), buttons.end(), b) != buttons.end(); };
    if (UIButton* back = top->returnFocus_.get()) {
        // Used up on the first try, even if the button can no longer take the focus.
        top->returnFocus_.reset();
        if (focusable(back)) SetFocus(back);
    }
    if (focusable(focus_.get())) return;
    UIButton* pick = top->defaultButton.get();
    if (!focusable(pick)) pick = buttons.empty() ? nullptr : buttons.front();
    SetFocus(pick);
}

// Gives picture pixels, where y grows downwards, as the directions in Neighbour expect.
Vec2 UISystem::CentreOf(UIButton& button) const {
    Canvas* canvas = button.gameObject().GetComponentInParent<Canvas>();
    Vec2 reference = canvas ? canvas->referenceResolution : Vec2{1920.0f, 1080.0f};
    return CanvasToScreen(RectTransform::RectOf(button.gameObject()).Center(), reference);
}

UIButton* UISystem::Neighbour(const std::vector<UIButton*>& buttons, int nav) const {
    UIButton* from = focus_.get();
    if (!from) return nullptr;
    // Picture pixels, y down: up is -y.
    static constexpr Vec2 kDirections[] = {{0, -1}, {0, 1}, {-1, 0}, {1, 0}};
    // Nav is a UINav value cast to int, so this table must keep the order of the first four UINav
    // values.
    const Vec2 dir = kDirections[nav];
    const Vec2 c = CentreOf(*from);
    UIButton* best = nullptr;
    float bestScore = 0.0f;
    for (UIButton* b : buttons) {
        if (b == from) continue;
        Vec2 d = CentreOf(*b);
        d = {d.x - c.x, d.y - c.y};
        float along = d.x * dir.x + d.y * dir.y;
        // Drops buttons that lie behind, level with or less than a pixel ahead of the focused one.
        if (along < 1.0f) continue;  // not in that direction
        // Sideways distance counts double in the score: a button 100 ahead and 0 aside scores 100
        // and beats one 60 ahead and 30 aside, which scores 120.
        float across = std::fabs(d.x * dir.y - d.y * dir.x);
        // Straight ahead beats nearer but far off to the side.
        float score = along + 2.0f * across;
        // On equal scores the button earlier in drawing order stays.
        if (!best || score < bestScore) {
            best = b;
            bestScore = score;
        }
    }
    return best;
}

void UISystem::BeginFrame() {
    RefreshFocus();
    UIPanel* panel = focusPanel_.get();
    // A panel that has just come up ignores keys for inputDelay seconds of real time, though
    // RefreshFocus has already shown its focus.
    if (!panel || engine_.time().realtime - panelSince_ < panel->inputDelay) return;
    Input& input = engine_.input();
    UIButton* press = nullptr;
    std::vector<UIButton*> buttons;
    if (focus_) {
        buttons = Focusable(*panel);
        for (int nav = 0; nav < 4; ++nav) {
            if (!input.GetNavDown(static_cast<UINav>(nav))) continue;
            // The panel keeps the arrows even where no button lies that way.
            input.ConsumeNav(static_cast<UINav>(nav));
            if (UIButton* next = Neighbour(buttons, nav)) SetFocus(next);
        }
        // On a panel that takes typed text, Space belongs to the text and does not submit, unless
        // Return went down in the same frame.
        const bool typedSpace = panel->typesText && input.GetKeyDown(Key::Space) && !input.GetKeyDown(Key::Return);
        if (input.GetNavDown(UINav::Submit) && !typedSpace) {
            input.ConsumeNav(UINav::Submit);
            press = focus_.get();
        }
    }
    UIButton* cancel = panel->cancelButton.get();
    if (input.GetNavDown(UINav::Cancel) && cancel && cancel->isActiveAndEnabled() && cancel->interactable) {
        input.ConsumeNav(UINav::Cancel);
        // Submit wins when both come in one frame, yet cancel is consumed as well, so at most one
        // button is clicked here.
        if (!press) press = cancel;
    }
    if (press) press->Click();
}

// Rebuilds the touch state from all presses rather than adjusting it. With two fingers on Jump,
// lifting one leaves it held; axis values of -1 and 1 cancel to 0, and two of 1 are clamped to 1.
// Inputs nobody holds are written too, which releases them.
void UISystem::UpdateControls() {
    static constexpr const char* kButtons[] = {"Jump", "Fire1", "Pause"};
    static constexpr const char* kAxes[] = {"Horizontal", "Vertical"};
    bool buttons[3] = {false, false, false};
    float axes[2] = {0.0f, 0.0f};
    for (auto& [id, p] : presses_) {
        UIButton* b = p.button.get();
        if (!b || !p.inside || b->virtualInput.empty() || !b->interactable || !b->isActiveAndEnabled()) continue;
        for (int i = 0; i < 3; ++i)
            if (b->virtualInput == kButtons[i]) buttons[i] = true;
        for (int i = 0; i < 2; ++i)
            if (b->virtualInput == kAxes[i]) axes[i] += b->axisValue;
    }
    Input& input = engine_.input();
    for (int i = 0; i < 3; ++i) input.SetButton(kButtons[i], buttons[i], InputSource::Touch);
    for (int i = 0; i < 2; ++i) input.SetAxis(kAxes[i], std::clamp(axes[i], -1.0f, 1.0f), InputSource::Touch);
}

// ---------------------------------------------------------------- script clicks

bool UISystem::Click(const std::string& name) {
    GameObject* target = engine_.Find(name);
    if (!target) return false;
    Canvas* canvas = target->GetComponentInParent<Canvas>();
    if (!canvas) {
        Log::Warningf("Click on \"{}\": it is not on a UI canvas", name);
        return false;
    }
    Vec2 at = CanvasToScreen(RectTransform::RectOf(*target).Center(), canvas->referenceResolution);
    Hit hit = Find(at);
    // The widget that will react to the press, or the bare hit object when there is no button or
    // slider.
    GameObject* handler = hit.button ? &hit.button->gameObject() : hit.slider ? &hit.slider->gameObject() : hit.object;
    bool onTarget = false;
    // Both directions count as a match: the named object may contain the handler, like a panel
    // around a button, or lie inside it, like a button's caption.
    for (GameObject* o = handler; o; o = o->parent()) onTarget = onTarget || o == target;
    for (GameObject* o = target; o && !onTarget; o = o->parent()) onTarget = o == handler;
    if (!onTarget)
        Log::Warningf("Click on \"{}\": {} is on top of it there", name,
                      handler ? "\"" + handler->name + "\"" : std::string("nothing of the UI"));
    // Sent even after the warning above, so whatever is on top gets the press, as it would from a
    // real pointer.
    PointerDown(kScript, at);
    PointerUp(kScript, at);
    return true;
}

}  // namespace engine
