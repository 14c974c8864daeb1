#include "platform/core/Object.h"

#include <vector>

#include "platform/core/Recycler.h"

namespace vl {
namespace {

// Generations per slot; odd while the slot holds a live object. Main thread only.
struct SlotTable {
    std::vector<std::uint32_t> generations{0};  // slot 0 is never handed out, so a default Ref is dead
    std::vector<std::uint32_t> freeSlots;
};

SlotTable& Slots() {
    static SlotTable table;
    return table;
}

}  // namespace

Object::Object() {
    SlotTable& table = Slots();
    if (!table.freeSlots.empty()) {
        slot_ = table.freeSlots.back();
        table.freeSlots.pop_back();
    } else {
        slot_ = static_cast<std::uint32_t>(table.generations.size());
        table.generations.push_back(0);
        // Room for every slot to come back, grown with the table: an object's end never allocates.
        if (table.freeSlots.capacity() < table.generations.capacity())
            table.freeSlots.reserve(table.generations.capacity());
    }
    generation_ = ++table.generations[slot_];
}

Object::~Object() { ReleaseSlot(); }

void* Object::operator new(std::size_t size) { return recycler::Take(size); }

void Object::operator delete(void* block, std::size_t size) noexcept { recycler::Give(block, size); }

void Object::ReleaseSlot() {
    if (released_) return;
    released_ = true;
    SlotTable& table = Slots();
    ++table.generations[slot_];
    table.freeSlots.push_back(slot_);
}

bool Object::IsAlive(std::uint32_t slot, std::uint32_t generation) {
    const SlotTable& table = Slots();
    return slot != 0 && slot < table.generations.size() && table.generations[slot] == generation;
}

}  // namespace vl
