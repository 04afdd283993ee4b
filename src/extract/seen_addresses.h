// The run's set of addresses already reported, compared without ASCII letter case.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace corvina {

class SeenAddressSet {
  public:
    // Adds the address; true when no spelling of it was there before.
    bool Insert(std::string_view address);
    bool Contains(std::string_view address);
    size_t size() const { return keys_.size(); }

  private:
    // Open addressing over a power-of-two table; hash and equality ignore ASCII
    // letter case, so a lookup needs no lower-cased copy. Most lookups in a mail
    // folder are repeats of addresses already here, so they must be cheap.
    struct Slot {
        std::uint32_t keyIndexPlusOne = 0;  // 0: empty
        std::uint32_t hashTag = 0;
    };
    // The slot holding address, or the empty slot where it would go.
    Slot& FindSlot(std::string_view address, std::uint64_t hash);
    void Grow();

    std::vector<std::string> keys_;  // lower-cased, in order of insertion
    std::vector<Slot> slots_ = std::vector<Slot>(64);
};

}  // namespace corvina
