// The run's set of addresses already reported, compared without ASCII letter case.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace corvina {

namespace detail {
// Whether text, with its ASCII capitals lower-cased, is the text.size() bytes
// at `key`, which are lower-cased already (as the set keeps its keys).
bool EqualsLowerCasedKey(std::string_view text, const char* key);
}  // namespace detail

class SeenAddressSet {
  public:
    static constexpr size_t npos = static_cast<size_t>(-1);

    // Adds the address; true when no spelling of it was there before.
    bool Insert(std::string_view address);
    // The same with the address's Hash, worked out before (on another thread, say).
    bool Insert(std::string_view address, std::uint64_t hash);
    // The hash the set files an address under; any thread may call it.
    static std::uint64_t Hash(std::string_view address);
    // Starts loading the memory a lookup of that hash reads first, so that a
    // run of lookups need not wait for each in turn.
    void Prefetch(std::uint64_t hash) const {
        __builtin_prefetch(&slots_[TagOf(hash) & (slots_.size() - 1)]);
    }
    // The index of the address (see IndexOf); one not here yet is added when
    // admit(address) says so, with `added` set, and is npos otherwise. One
    // lookup, where IndexOf and then Insert take two.
    template <typename Admit>
    size_t FindOrAdd(std::string_view address, std::uint64_t hash, Admit admit, bool& added);
    // The same, adding whatever is not here yet.
    size_t FindOrAdd(std::string_view address, std::uint64_t hash, bool& added) {
        return FindOrAdd(
            address, hash, [](std::string_view) { return true; }, added);
    }
    bool Contains(std::string_view address);
    // Forgets every address; a small table keeps its memory for the next use.
    void Clear();
    // Where the address stands in the order of insertion (0 for the first
    // address added), or npos when no spelling of it is here.
    size_t IndexOf(std::string_view address);
    size_t size() const { return size_; }

  private:
    // Open addressing over a power-of-two table; hash and equality ignore ASCII
    // letter case, so a lookup needs no lower-cased copy. Most lookups in a mail
    // folder are repeats of addresses already here, so they must be cheap.
    // The keys themselves lie one after the other in blocks, so a lookup
    // touches the slot and the key's bytes only, and adding a key never moves
    // the others.
    struct Slot {
        // Where the key is: its block (the high 32 bits), where it starts in
        // the block (the next 16) and its length plus one (the low 16); 0: empty.
        std::uint64_t place = 0;
        std::uint32_t index = 0;  // in the order of insertion
        // The hash's high half, which also picks the slot a lookup starts at,
        // so that a growing table moves its slots without hashing a key again.
        std::uint32_t hashTag = 0;
        bool empty() const { return place == 0; }
    };
    static std::uint32_t TagOf(std::uint64_t hash) {
        return static_cast<std::uint32_t>(hash >> 32);
    }
    static constexpr size_t kLongestKey = 0xFFFE;
    static constexpr size_t kKeyBlockSize = size_t{1} << 16;  // holds the longest key
    static size_t KeyLength(const Slot& slot) { return (slot.place & 0xFFFF) - 1u; }
    const char* KeyStart(const Slot& slot) const {
        return keyBlocks_[slot.place >> 32].get() + ((slot.place >> 16) & 0xFFFF);
    }
    // Copies the address, lower-cased, after the keys; returns the slot's place.
    std::uint64_t StoreKey(std::string_view address);
    // The slot holding address, or the empty slot where it would go.
    Slot& FindSlot(std::string_view address, std::uint64_t hash);
    // Puts a new address into the empty slot its lookup ended at; returns its index.
    size_t AddAt(Slot& slot, std::string_view address, std::uint64_t hash);
    void Grow();

    // The lower-cased keys, in order of insertion; blocks past the one in use
    // are kept from before a Clear.
    std::vector<std::unique_ptr<char[]>> keyBlocks_;
    size_t keyBlock_ = 0;     // the block keys are added to
    size_t keyBlockEnd_ = 0;  // the bytes used in it
    std::vector<Slot> slots_ = std::vector<Slot>(64);
    size_t size_ = 0;
};

template <typename Admit>
size_t SeenAddressSet::FindOrAdd(std::string_view address, std::uint64_t hash, Admit admit,
                                 bool& added) {
    added = false;
    Slot& slot = FindSlot(address, hash);
    if (!slot.empty()) return slot.index;
    if (!admit(address)) return npos;
    added = true;
    return AddAt(slot, address, hash);
}

}  // namespace corvina
