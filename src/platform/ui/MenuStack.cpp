/*
 * Keeps a stack of screens, bottom first, and turns each change into active flags. The public
 * operations edit entries_ and then call Apply, which works out afresh which screens are in sight;
 * Clear hides its screens itself. Each entry remembers the button that opened it, so Pop can hand
 * that button to the uncovered screen's UIPanel. Entries hold Refs, and lookups skip those that
 * have gone null.
 */
#include "platform/ui/MenuStack.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIPanel.h"
#include "platform/ui/UISystem.h"

#include <algorithm>

namespace engine {

namespace {

bool IsOverlay(const GameObject& screen) {
    const auto* how = screen.GetComponent<MenuScreen>();
    return how && how->overlay;
}

bool WantsBackdrop(const GameObject& screen) {
    const auto* how = screen.GetComponent<MenuScreen>();
    return !how || how->backdrop;
}

// Walks up the parents from OBJECT itself, so ROOT counts as inside ROOT.
bool Inside(const GameObject& object, const GameObject& root) {
    for (const GameObject* o = &object; o; o = o->parent())
        if (o == &root) return true;
    return false;
}

}  // namespace

void MenuScreen::Reflect(FieldVisitor& v) {
    Field(v, "overlay", overlay);
    Field(v, "backdrop", backdrop);
}

void MenuStack::Reflect(FieldVisitor& v) { Field(v, "backdrop", backdrop); }

GameObject* MenuStack::Top() const {
    for (auto it = entries_.rbegin(); it != entries_.rend(); ++it)
        if (GameObject* screen = it->screen.get()) return screen;
    return nullptr;
}

bool MenuStack::Contains(const GameObject& screen) const {
    return std::any_of(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.screen.get() == &screen; });
}

UIButton* MenuStack::Opener(int depth) const {
    if (depth < 0 || depth >= Depth()) return nullptr;
    return entries_[static_cast<size_t>(depth)].opener.get();
}

UIButton* MenuStack::OpenerNow() const {
    GameObject* top = Top();
    auto* ui = engine().GetSystem<UISystem>();
    if (!top || !ui) return nullptr;
    // The clicked button goes before the focused one, since a pointer can click a button that does
    // not hold the focus.
    UIButton* button = ui->Clicking() ? ui->Clicking() : ui->Focused();
    return button && Inside(button->gameObject(), *top) ? button : nullptr;
}

void MenuStack::Apply(GameObject* hidden) {
    // The loops below dereference screens unchecked, so null entries must go first.
    std::erase_if(entries_, [](const Entry& e) { return !e.screen; });
    // The lowest screen in sight: the top one, and beneath each overlay the next one down.
    size_t lowest = entries_.size();
    // On an empty stack lowest stays equal to the size (0): no screen is touched and the backdrop
    // goes off. With menu, pause and an overlay question, lowest goes from 2 to 1: the menu is
    // hidden, pause and the question are shown.
    if (!entries_.empty()) {
        lowest = entries_.size() - 1;
        while (lowest > 0 && IsOverlay(*entries_[lowest].screen)) --lowest;
    }
    // Out of sight first, so that the panels going are gone when the ones coming wake.
    if (hidden && !Contains(*hidden)) hidden->SetActive(false);
    for (size_t i = 0; i < lowest; ++i) entries_[i].screen->SetActive(false);
    if (GameObject* b = backdrop.get())
        b->SetActive(lowest < entries_.size() && WantsBackdrop(*entries_[lowest].screen));
    for (size_t i = lowest; i < entries_.size(); ++i) entries_[i].screen->SetActive(true);
}

void MenuStack::Push(GameObject& screen) {
    if (Contains(screen)) {
        PopTo(screen);
        return;
    }
    // OpenerNow runs before the entry is added, while Top is still the screen that holds the
    // opener.
    entries_.push_back({&screen, OpenerNow()});
    Apply();
}

void MenuStack::Pop() {
    if (entries_.empty()) return;
    // Copied before the removal, because Apply needs the screen to hide it and the focus step
    // needs its opener.
    Entry popped = entries_.back();
    entries_.pop_back();
    Apply(popped.screen.get());
    GameObject* top = Top();
    if (!top) {
        emptiedEvent.Raise();
        return;
    }
    UIButton* opener = popped.opener.get();
    auto* panel = top->GetComponent<UIPanel>();
    // The opener is checked against the new top: Apply may have dropped a null entry, or Replace
    // removed one, so the screen now uncovered need not be the one the opener lies on.
    if (panel && opener && Inside(opener->gameObject(), *top)) panel->FocusOnReturn(opener);
}

void MenuStack::Replace(GameObject& screen) {
    if (entries_.empty()) {
        Push(screen);
        return;
    }
    Entry old = entries_.back();
    if (old.screen.get() == &screen) return;
    // Removes SCREEN from lower down so that it is never in the stack twice. The old top differs
    // from SCREEN here, so it survives as the last entry and back() stays valid.
    std::erase_if(entries_, [&](const Entry& e) { return e.screen.get() == &screen; });
    entries_.back() = {&screen, old.opener};
    Apply(old.screen.get());
}

// Pops one screen at a time, so each screen passed on the way is shown and then hidden again. When
// SCREEN is already on top nothing is popped.
bool MenuStack::PopTo(const GameObject& screen) {
    if (!Contains(screen)) return false;
    while (Top() != &screen) Pop();
    return true;
}

void MenuStack::Reset(GameObject& screen) {
    // Clear also hides SCREEN if it was in the stack; Apply then shows it again.
    Clear();
    entries_.push_back({&screen, nullptr});
    Apply();
}

void MenuStack::Clear() {
    std::vector<Entry> gone;
    // Emptied before any screen is hidden, so code that runs on the hiding already sees an empty
    // stack. The screens go top first.
    gone.swap(entries_);
    for (auto it = gone.rbegin(); it != gone.rend(); ++it)
        if (GameObject* screen = it->screen.get()) screen->SetActive(false);
    if (GameObject* b = backdrop.get()) b->SetActive(false);
}

MenuStack* MenuStack::Holding(Engine& engine, const GameObject& screen) {
    for (MenuStack* stack : engine.FindObjectsOfType<MenuStack>(true))
        if (stack->Contains(screen)) return stack;
    return nullptr;
}

MenuStack* MenuStack::Showing(Engine& engine) {
    for (MenuStack* stack : engine.FindObjectsOfType<MenuStack>())
        if (GameObject* top = stack->Top(); top && top->activeInHierarchy()) return stack;
    return nullptr;
}

}  // namespace engine
