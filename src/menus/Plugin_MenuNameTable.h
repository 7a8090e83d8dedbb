// A flat hash table of entries looked up by a menu name: the store's name index and the display's
// chain of inserted menus. An entry names itself (Entry::key()); the text belongs to whatever the
// entry points at and must stay in place, unchanged, while the entry is in the table. An entry may
// be pointed at an equal text elsewhere. A default-constructed entry marks a free place
// (Entry::used() is false). An entry with a std::uint32_t member `hash` holds its name's hash there
// (the table writes it; put it in the entry's padding so that a place stays small); the table keeps
// the hash beside any other entry.
// Open addressing with linear probing in one array, so that a look-up touches one place of memory
// and no entry is allocated on its own; erasing shifts the entries behind it back.
#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

template <class Entry>
class PluginMenuNameTable {
public:
    std::size_t size() const { return count_; }

    // What the table keys a name by; a caller that looks one name up several times may keep it.
    static std::uint32_t hashOf(std::wstring_view name) {
        const std::size_t hash = std::hash<std::wstring_view>{}(name);
        return static_cast<std::uint32_t>(hash ^ (hash >> 32));
    }

    Entry* find(std::wstring_view name) { return find(name, hashOf(name)); }
    const Entry* find(std::wstring_view name) const { return find(name, hashOf(name)); }
    Entry* find(std::wstring_view name, std::uint32_t hash) {
        return const_cast<Entry*>(std::as_const(*this).find(name, hash));
    }
    const Entry* find(std::wstring_view name, std::uint32_t hash) const {
        if (count_ == 0) return nullptr;
        for (std::size_t at = hash & mask_;; at = (at + 1) & mask_) {
            const Slot& slot = slots_[at];
            if (!slot.entry.used()) return nullptr;
            if (slot.hash() == hash && slot.entry.key() == name) return &slot.entry;
        }
    }

    // The entry with the key of `made`; `made` goes in when there is none.
    Entry& insert(const Entry& made) { return insert(made, hashOf(made.key())); }
    Entry& insert(const Entry& made, std::uint32_t hash) {
        if ((count_ + 1) * 4 > slots_.size() * 3) grow(slots_.empty() ? 16 : slots_.size() * 2);
        const std::wstring_view name = made.key();
        std::size_t at = hash & mask_;
        for (;; at = (at + 1) & mask_) {
            Slot& slot = slots_[at];
            if (!slot.entry.used()) break;
            if (slot.hash() == hash && slot.entry.key() == name) return slot.entry;
        }
        slots_[at].entry = made;
        slots_[at].hash() = hash;
        ++count_;
        return slots_[at].entry;
    }

    void erase(std::wstring_view name) { erase(name, hashOf(name)); }
    void erase(std::wstring_view name, std::uint32_t hash) {
        if (count_ == 0) return;
        std::size_t at = hash & mask_;
        for (;; at = (at + 1) & mask_) {
            if (!slots_[at].entry.used()) return;
            if (slots_[at].hash() == hash && slots_[at].entry.key() == name) break;
        }
        // Every entry behind the hole that may not stay past it moves into it.
        std::size_t hole = at;
        for (std::size_t next = (hole + 1) & mask_; slots_[next].entry.used(); next = (next + 1) & mask_) {
            const std::size_t home = slots_[next].hash() & mask_;
            if (((next - home) & mask_) >= ((next - hole) & mask_)) {
                slots_[hole] = slots_[next];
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

private:
    static constexpr bool kEntryHoldsHash = requires(Entry entry) {
        { entry.hash } -> std::same_as<std::uint32_t&>;
    };
    struct HashBeside {
        Entry entry{};
        std::uint32_t held = 0;
        std::uint32_t& hash() { return held; }
        std::uint32_t hash() const { return held; }
    };
    struct HashInside {
        Entry entry{};
        std::uint32_t& hash() { return entry.hash; }
        std::uint32_t hash() const { return entry.hash; }
    };
    using Slot = std::conditional_t<kEntryHoldsHash, HashInside, HashBeside>;

    void grow(std::size_t size) {
        std::vector<Slot> old(size);
        old.swap(slots_);
        mask_ = size - 1;
        for (const Slot& slot : old) {
            if (!slot.entry.used()) continue;
            std::size_t at = slot.hash() & mask_;
            while (slots_[at].entry.used()) at = (at + 1) & mask_;
            slots_[at] = slot;
        }
    }

    std::vector<Slot> slots_;
    std::size_t mask_ = 0;
    std::size_t count_ = 0;
};
