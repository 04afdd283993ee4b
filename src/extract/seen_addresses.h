// The run's set of addresses already reported, compared without ASCII letter case.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace corvina {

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
        __builtin_prefetch(&slots_[hash & (slots_.size() - 1)]);
    }
    bool Contains(std::string_view address);
    bool Contains(std::string_view address, std::uint64_t hash);
    // Forgets every address; a small table keeps its memory for the next use.
    void Clear();
    // Where the address stands in the order of insertion (0 for the first
    // address added), or npos when no spelling of it is here.
    size_t IndexOf(std::string_view address);
    size_t IndexOf(std::string_view address, std::uint64_t hash);
    size_t size() const { return size_; }

  private:
    // Open addressing over a power-of-two table; hash and equality ignore ASCII
    // letter case, so a lookup needs no lower-cased copy. Most lookups in a mail
    // folder are repeats of addresses already here, so they must be cheap.
    // The keys themselves lie one after the other in one block, so a lookup
    // touches the slot and the key's bytes only.
    struct Slot {
        std::uint64_t offset = 0;         // where the key starts in keyBytes_
        std::uint32_t lengthPlusOne = 0;  // 0: empty
        std::uint32_t hashTag = 0;
    };
    std::string_view KeyOf(const Slot& slot) const {
        return {keyBytes_.data() + slot.offset, slot.lengthPlusOne - 1u};
    }
    // The slot holding address, or the empty slot where it would go.
    Slot& FindSlot(std::string_view address, std::uint64_t hash);
    void Grow();

    std::string keyBytes_;  // the lower-cased keys, in order of insertion
    // Where each key starts in keyBytes_, in order of insertion: the offsets
    // rise, so a slot's offset leads back to its index.
    std::vector<std::uint64_t> keyStarts_;
    std::vector<Slot> slots_ = std::vector<Slot>(64);
    size_t size_ = 0;
};

}  // namespace corvina
