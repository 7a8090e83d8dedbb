// A flat hash table from menu names to small values: the store's name index and the display's
// chain of inserted menus. The names are held as views; the texts belong to the caller and must stay
// in place while they are in the table (an entry's view may be pointed at an equal text elsewhere).
// Open addressing with linear probing in one array, so that a look-up touches one place of memory
// and no entry is allocated on its own; erasing shifts the entries behind it back.
#pragma once

#include <cstddef>
#include <functional>
#include <string_view>
#include <utility>
#include <vector>

template <class Value>
class PluginMenuNameTable {
public:
    struct Entry {
        std::wstring_view name;
        Value value{};
    };

    std::size_t size() const { return count_; }

    Entry* find(std::wstring_view name) { return const_cast<Entry*>(std::as_const(*this).find(name)); }
    const Entry* find(std::wstring_view name) const {
        if (count_ == 0) return nullptr;
        const std::size_t hash = hashOf(name);
        for (std::size_t at = hash & mask_;; at = (at + 1) & mask_) {
            const Slot& slot = slots_[at];
            if (!slot.used) return nullptr;
            if (slot.hash == hash && slot.entry.name == name) return &slot.entry;
        }
    }

    // The entry of the name, made with a default value (and this view) when there is none.
    Entry& insert(std::wstring_view name) {
        if ((count_ + 1) * 4 > slots_.size() * 3) grow(slots_.empty() ? 16 : slots_.size() * 2);
        const std::size_t hash = hashOf(name);
        std::size_t at = hash & mask_;
        for (;; at = (at + 1) & mask_) {
            Slot& slot = slots_[at];
            if (!slot.used) break;
            if (slot.hash == hash && slot.entry.name == name) return slot.entry;
        }
        slots_[at] = Slot{hash, true, Entry{name, Value{}}};
        ++count_;
        return slots_[at].entry;
    }

    void erase(std::wstring_view name) {
        if (count_ == 0) return;
        const std::size_t hash = hashOf(name);
        std::size_t at = hash & mask_;
        for (;; at = (at + 1) & mask_) {
            if (!slots_[at].used) return;
            if (slots_[at].hash == hash && slots_[at].entry.name == name) break;
        }
        // Every entry behind the hole that may not stay past it moves into it.
        std::size_t hole = at;
        for (std::size_t next = (hole + 1) & mask_; slots_[next].used; next = (next + 1) & mask_) {
            const std::size_t home = slots_[next].hash & mask_;
            if (((next - home) & mask_) >= ((next - hole) & mask_)) {
                slots_[hole] = std::move(slots_[next]);
                hole = next;
            }
        }
        slots_[hole] = Slot{};
        --count_;
    }

    void clear() {
        if (count_ == 0) return;
        for (Slot& slot : slots_) slot = Slot{};
        count_ = 0;
    }

    // Room for `count` names without growing.
    void reserve(std::size_t count) {
        std::size_t size = slots_.empty() ? 16 : slots_.size();
        while (count * 4 > size * 3) size *= 2;
        if (size > slots_.size()) grow(size);
    }

private:
    struct Slot {
        std::size_t hash = 0;
        bool used = false;
        Entry entry;
    };

    static std::size_t hashOf(std::wstring_view name) { return std::hash<std::wstring_view>{}(name); }

    void grow(std::size_t size) {
        std::vector<Slot> old(size);
        old.swap(slots_);
        mask_ = size - 1;
        for (Slot& slot : old) {
            if (!slot.used) continue;
            std::size_t at = slot.hash & mask_;
            while (slots_[at].used) at = (at + 1) & mask_;
            slots_[at] = std::move(slot);
        }
    }

    std::vector<Slot> slots_;
    std::size_t mask_ = 0;
    std::size_t count_ = 0;
};
