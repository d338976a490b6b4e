#pragma once
// Multicast events. Handlers run synchronously in subscription order; the handler list is taken
// at the moment of the raise (a handler added during a raise is not called by it); the same
// handler may be subscribed twice and each unsubscribe removes one; a handler bound to a
// component is dropped once that component is freed, so an event never calls a dead object.
#include "platform/core/Ref.h"

#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

namespace engine {

/// Identifies one subscription made with a plain function, for Unsubscribe.
using SubscriptionId = unsigned long long;

template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    Event() = default;
    // Copying a component copies its events empty: a template's copy starts without listeners.
    Event(const Event&) {}
    Event& operator=(const Event&) { return *this; }

    /// Subscribes a member function of OBJECT. When OBJECT carries a life token (components and
    /// scene objects do) the subscription ends when it is freed.
    template <class C, class M>
    void Subscribe(C* object, M method) {
        Entry e;
        e.fn = [object, method](Args... a) { (object->*method)(a...); };
        SetKey(e.key, object, method);
        if constexpr (std::is_base_of_v<LifeTracked, C>) {
            e.owner = object->LifeToken();
            e.tracked = true;
        }
        Add(std::move(e));
    }

    /// Removes one subscription of that member function of OBJECT (the earliest); nothing when none.
    template <class C, class M>
    void Unsubscribe(C* object, M method) {
        Key k;
        SetKey(k, object, method);
        RemoveFirst([&](const Entry& e) { return e.key == k; });
    }

    /// Subscribes a function; OWNER (may be null) bounds its life. Returns an id for Unsubscribe.
    SubscriptionId Subscribe(Handler fn, const LifeTracked* owner = nullptr) {
        Entry e;
        e.fn = std::move(fn);
        e.key.id = ++NextId();
        if (owner) {
            e.owner = owner->LifeToken();
            e.tracked = true;
        }
        SubscriptionId id = e.key.id;
        Add(std::move(e));
        return id;
    }

    void Unsubscribe(SubscriptionId id) {
        RemoveFirst([&](const Entry& e) { return e.key.id == id; });
    }

    /// Calls every live handler in subscription order.
    void Raise(Args... args) const {
        std::shared_ptr<const std::vector<Entry>> snapshot = list_;
        if (!snapshot) return;
        for (const Entry& e : *snapshot) {
            if (e.tracked && e.owner.expired()) continue;
            e.fn(args...);
        }
    }
    void operator()(Args... args) const { Raise(args...); }

    /// Number of live subscriptions.
    int SubscriberCount() const {
        if (!list_) return 0;
        int n = 0;
        for (const Entry& e : *list_) n += (e.tracked && e.owner.expired()) ? 0 : 1;
        return n;
    }
    bool HasSubscribers() const { return SubscriberCount() > 0; }
    void Clear() { list_.reset(); }

private:
    struct Key {
        const void* object = nullptr;
        unsigned char method[16] = {};
        SubscriptionId id = 0;
        bool operator==(const Key& o) const {
            return object == o.object && id == o.id && std::memcmp(method, o.method, sizeof method) == 0;
        }
    };
    struct Entry {
        Handler fn;
        std::weak_ptr<char> owner;
        bool tracked = false;
        Key key;
    };

    template <class C, class M>
    static void SetKey(Key& k, C* object, M method) {
        static_assert(sizeof(M) <= sizeof(k.method), "member pointer too large");
        k.object = static_cast<const void*>(object);
        std::memcpy(k.method, &method, sizeof(M));
    }

    static SubscriptionId& NextId() {
        static SubscriptionId id = 0;
        return id;
    }

    // Copy on write: a raise in progress keeps iterating its own snapshot.
    void Add(Entry e) {
        auto next = std::make_shared<std::vector<Entry>>();
        if (list_) {
            next->reserve(list_->size() + 1);
            for (const Entry& old : *list_)
                if (!(old.tracked && old.owner.expired())) next->push_back(old);
        }
        next->push_back(std::move(e));
        list_ = std::move(next);
    }

    template <class Pred>
    void RemoveFirst(Pred pred) {
        if (!list_) return;
        auto next = std::make_shared<std::vector<Entry>>();
        bool removed = false;
        for (const Entry& old : *list_) {
            if (!removed && pred(old)) {
                removed = true;
                continue;
            }
            if (!(old.tracked && old.owner.expired())) next->push_back(old);
        }
        list_ = next->empty() ? nullptr : std::move(next);
    }

    std::shared_ptr<const std::vector<Entry>> list_;
};

}  // namespace engine
