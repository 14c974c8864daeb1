// Weak reference to an Entity or Component: reads as null once the object is destroyed.
#pragma once

#include <cstdint>
#include <type_traits>

#include "platform/core/Object.h"

namespace vl {

// Keeps the raw pointer beside the slot and generation read when the object was bound, so Get can
// ask Object about its life without touching memory that may be gone.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}  // NOLINT(google-explicit-constructor): null refs read naturally
    Ref(T* object) { Reset(object); }  // NOLINT(google-explicit-constructor)
    Ref(T& object) { Reset(&object); }  // NOLINT(google-explicit-constructor)
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) {  // NOLINT(google-explicit-constructor)
        // Get turns a dead target into null before Reset reads its slot, which the raw object_
        // would not.
        Reset(other.Get());
    }

    [[nodiscard]] T* Get() const {
        return object_ != nullptr && Object::IsAlive(slot_, generation_) ? object_ : nullptr;
    }
    explicit operator bool() const { return Get() != nullptr; }
    T* operator->() const { return Get(); }
    // Unchecked, like operator->: test the ref first.
    T& operator*() const { return *Get(); }

    void Reset(T* object = nullptr) {
        object_ = object;
        slot_ = object != nullptr ? static_cast<const Object*>(object)->ObjectSlot() : 0;
        generation_ = object != nullptr ? static_cast<const Object*>(object)->ObjectGeneration() : 0;
    }

    // Compares what both read as now, so refs to two different destroyed objects are equal.
    friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.Get() == nullptr; }

private:
    T* object_ = nullptr;
    std::uint32_t slot_ = 0;
    std::uint32_t generation_ = 0;
};

}  // namespace vl
