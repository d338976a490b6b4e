#pragma once
// Weak references to scene objects and components: they read as null once the target is freed
// (at the end of the frame in which it was destroyed), so nothing keeps a dangling pointer.
#include <memory>

namespace engine {

/// Anything a Ref can point at carries a life token that dies with it.
class LifeTracked {
public:
    LifeTracked() : life_(std::make_shared<char>(0)) {}
    // A copy is a new thing with its own life.
    LifeTracked(const LifeTracked&) : life_(std::make_shared<char>(0)) {}
    // Assigning copies nothing: the assigned thing keeps its own life, whatever the source.
    LifeTracked& operator=(const LifeTracked& other) {
        if (this == &other) return *this;
        return *this;
    }
    virtual ~LifeTracked() = default;
    const std::shared_ptr<char>& LifeToken() const { return life_; }

private:
    std::shared_ptr<char> life_;
};

/// A checked reference: get() is null once the target has been freed.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : ptr_(target) {
        if (target) life_ = target->LifeToken();
    }
    template <class U>
    Ref(const Ref<U>& other) : ptr_(other.get()) {
        if (ptr_) life_ = ptr_->LifeToken();
    }

    T* get() const { return life_.expired() ? nullptr : ptr_; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }
    void reset() {
        ptr_ = nullptr;
        life_.reset();
    }

private:
    T* ptr_ = nullptr;
    std::weak_ptr<char> life_;
};

}  // namespace engine
