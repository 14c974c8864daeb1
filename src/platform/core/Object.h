// Base of everything a Ref can point at: a slot with a generation that dies with the object.
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>

namespace vl {

class Object {
public:
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    [[nodiscard]] std::uint32_t ObjectSlot() const { return slot_; }
    [[nodiscard]] std::uint32_t ObjectGeneration() const { return generation_; }
    // False once the object is destroyed (its slot may already serve another object).
    [[nodiscard]] static bool IsAlive(std::uint32_t slot, std::uint32_t generation);

    // Entities and components come and go all game long: their storage is recycled (see Recycler).
    static void* operator new(std::size_t size);
    static void operator delete(void* block, std::size_t size) noexcept;
    static void* operator new(std::size_t size, std::align_val_t align) { return ::operator new(size, align); }
    static void operator delete(void* block, std::size_t /*size*/, std::align_val_t align) noexcept {
        ::operator delete(block, align);
    }

protected:
    Object();
    virtual ~Object();
    // Ends the object's life for every Ref before its memory goes away.
    void ReleaseSlot();

private:
    std::uint32_t slot_ = 0;
    std::uint32_t generation_ = 0;
    bool released_ = false;
};

}  // namespace vl
