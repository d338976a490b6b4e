#pragma once
// Layer rule — ui/: canvases and widgets and their input; over core/, input/, io/; never draws (render/ draws it).
// A stack of menu screens. The top screen is shown and holds the keyboard and gamepad focus; the
// screens beneath it are hidden, except under an overlay (a question asked over a screen), which
// leaves the screen beneath in sight. Opening a screen pushes it; its back button, and Escape or
// gamepad B through its panel's cancel button, pops it, and the focus is then on the button that
// opened it. Popping the bottom screen empties the stack and raises emptiedEvent, so that its
// owner leaves (back to the main menu).
//
// A screen is any scene object with a UIPanel; a MenuScreen on it says how it is shown (none: an
// ordinary screen, with the backdrop). The stack shows and hides screens by their active flag, so
// a screen's components hear OnEnable when it comes up (also when it comes back on top) and
// OnDisable when it is hidden; a screen under an overlay stays enabled.
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/core/Reflect.h"

#include <vector>

namespace engine {

class Engine;
class GameObject;
class UIButton;

/// How a screen of a MenuStack is shown.
class MenuScreen : public Component {
public:
    bool overlay = false;  ///< the screen beneath stays in sight (a question over it)
    bool backdrop = true;  ///< the stack's backdrop is shown behind it

    void Reflect(FieldVisitor& v) override;
};

class MenuStack : public Component {
public:
    ObjectLink backdrop;  ///< scene: shown while the lowest screen in sight asks for it
    /// The bottom screen was popped: no screen is up.
    Event<> emptiedEvent;

    void Reflect(FieldVisitor& v) override;

    /// Shows SCREEN on top; the top screen goes out of sight unless SCREEN is an overlay. The
    /// button whose click runs this (else the focused one), when it is on the top screen, is
    /// SCREEN's opener. A screen already in the stack is not pushed twice: the stack goes back to it.
    void Push(GameObject& screen);
    /// Hides the top screen and shows the one beneath, with the focus on the button that opened
    /// the popped one; raises emptiedEvent when no screen is left. Nothing on an empty stack.
    void Pop();
    /// The top screen gives way to SCREEN, which takes over its opener: popping SCREEN goes where
    /// popping the top screen would have. On an empty stack, a push.
    void Replace(GameObject& screen);
    /// Pops the screens above SCREEN; false (nothing changes) when SCREEN is not in the stack.
    bool PopTo(const GameObject& screen);
    /// SCREEN alone: every screen out of sight, then SCREEN pushed with no opener.
    void Reset(GameObject& screen);
    /// Every screen out of sight, the stack empty (no event is raised).
    void Clear();

    /// The top screen; null when the stack is empty.
    GameObject* Top() const;
    int Depth() const { return static_cast<int>(entries_.size()); }
    bool Contains(const GameObject& screen) const;
    /// The button that opened the screen at DEPTH from the bottom (0); null when none.
    UIButton* Opener(int depth) const;

    /// The stack that has SCREEN in it (a question closing itself); null when none has.
    static MenuStack* Holding(Engine& engine, const GameObject& screen);
    /// A stack whose top screen is in sight, to open a screen over it; null when none is up.
    static MenuStack* Showing(Engine& engine);

private:
    struct Entry {
        Ref<GameObject> screen;
        Ref<UIButton> opener;  // on the screen beneath
    };
    /// Shows the top screen and the ones an overlay leaves in sight, hides the others (and
    /// HIDDEN, a screen that has left the stack) and sets the backdrop.
    void Apply(GameObject* hidden = nullptr);
    /// The button that runs this operation, when it lies on the top screen.
    UIButton* OpenerNow() const;

    std::vector<Entry> entries_;
};

}  // namespace engine
