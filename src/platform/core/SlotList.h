// A list of registered items with constant-time add and remove that keeps the order they came in:
// each item holds its own slot, a removed item leaves a hole, and the holes close once they are a
// quarter of the list. For registries of thousands whose members come and go in bursts.
#pragma once

#include <cstddef>
#include <vector>

namespace vl {

template <class T>
class SlotList {
public:
    static constexpr int kNoSlot = -1;

    // `slot` lives in the item and is kNoSlot while it is not listed.
    void Add(T& item, int& slot) {
        if (slot != kNoSlot) return;
        slot = static_cast<int>(entries_.size());
        entries_.push_back({&item, &slot});
    }
    void Remove(const T& item, int& slot) {
        if (slot == kNoSlot) return;
        const auto at = static_cast<std::size_t>(slot);
        slot = kNoSlot;
        if (at >= entries_.size() || entries_[at].item != &item) return;
        entries_[at] = {};
        ++holes_;
        if (holes_ * 4 > entries_.size()) Compact();
    }
    // Visits the listed items in the order they came; the visit must not add or remove.
    template <class Visit>
    void ForEach(Visit&& visit) const {
        for (const Entry& e : entries_)
            if (e.item != nullptr) visit(*e.item);
    }
    [[nodiscard]] std::size_t size() const { return entries_.size() - holes_; }

private:
    struct Entry {
        T* item = nullptr;
        int* slot = nullptr;
    };
    void Compact() {
        std::size_t kept = 0;
        for (const Entry& e : entries_) {
            if (e.item == nullptr) continue;
            *e.slot = static_cast<int>(kept);
            entries_[kept++] = e;
        }
        entries_.resize(kept);
        holes_ = 0;
    }

    std::vector<Entry> entries_;
    std::size_t holes_ = 0;
};

}  // namespace vl
