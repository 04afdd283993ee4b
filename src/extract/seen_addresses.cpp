#include "seen_addresses.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace corvina {
namespace {

constexpr std::uint64_t kOnes = 0x0101010101010101ull;
constexpr std::uint64_t kHighBits = 0x8080808080808080ull;

// Lower-cases the ASCII capitals among eight bytes at once; other bytes,
// those of 0x80 and above included, stay as they are.
inline std::uint64_t LowerAsciiWord(std::uint64_t word) {
    const std::uint64_t heptets = word | kHighBits;
    const std::uint64_t atLeastA = heptets - kOnes * 'A';
    const std::uint64_t aboveZ = heptets - kOnes * ('Z' + 1);
    const std::uint64_t capitals = atLeastA & ~aboveZ & ~word & kHighBits;
    return word | (capitals >> 2);
}

// Calls visit(wordOfA, wordOfB) for each eight bytes of two texts of one length,
// the last word zero-padded.
template <typename Visit>
inline bool ForEachWord(std::string_view a, std::string_view b, Visit visit) {
    const size_t size = a.size();
    size_t offset = 0;
    for (; offset + 8 <= size; offset += 8) {
        std::uint64_t wordA, wordB;
        std::memcpy(&wordA, a.data() + offset, 8);
        std::memcpy(&wordB, b.data() + offset, 8);
        if (!visit(wordA, wordB)) return false;
    }
    if (offset == size) return true;
    std::uint64_t wordA = 0, wordB = 0;
    for (size_t i = 0; offset + i < size; ++i) {
        wordA |= std::uint64_t{static_cast<unsigned char>(a[offset + i])} << (8 * i);
        wordB |= std::uint64_t{static_cast<unsigned char>(b[offset + i])} << (8 * i);
    }
    return visit(wordA, wordB);
}

inline unsigned char LowerAscii(unsigned char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c | 0x20) : c;
}

std::uint64_t HashIgnoringCase(std::string_view text) {
    std::uint64_t hash = text.size() * 0x9E3779B97F4A7C15ull;
    ForEachWord(text, text, [&hash](std::uint64_t word, std::uint64_t) {
        hash = (hash ^ LowerAsciiWord(word)) * 0xBF58476D1CE4E5B9ull;
        hash ^= hash >> 31;
        return true;
    });
    return hash;
}

bool EqualIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && ForEachWord(a, b, [](std::uint64_t wordA, std::uint64_t wordB) {
               return LowerAsciiWord(wordA) == LowerAsciiWord(wordB);
           });
}

}  // namespace

SeenAddressSet::Slot& SeenAddressSet::FindSlot(std::string_view address, std::uint64_t hash) {
    const size_t mask = slots_.size() - 1;
    const std::uint32_t tag = TagOf(hash);
    for (size_t i = tag & mask;; i = (i + 1) & mask) {
        Slot& slot = slots_[i];
        if (slot.empty()) return slot;
        if (slot.hashTag == tag && EqualIgnoringCase(KeyOf(slot), address)) return slot;
    }
}

void SeenAddressSet::Grow() {
    std::vector<Slot> old(slots_.size() * 2);
    old.swap(slots_);
    const size_t mask = slots_.size() - 1;
    for (const Slot& slot : old) {
        if (slot.empty()) continue;
        // The keys are all different: the first empty slot from its start is its place.
        size_t i = slot.hashTag & mask;
        while (!slots_[i].empty()) i = (i + 1) & mask;
        slots_[i] = slot;
    }
}

std::uint64_t SeenAddressSet::Hash(std::string_view address) { return HashIgnoringCase(address); }

bool SeenAddressSet::Insert(std::string_view address) {
    return Insert(address, HashIgnoringCase(address));
}

bool SeenAddressSet::Insert(std::string_view address, std::uint64_t hash) {
    bool added = false;
    FindOrAdd(address, hash, added);
    return added;
}

size_t SeenAddressSet::AddAt(Slot& slot, std::string_view address, std::uint64_t hash) {
    if (address.size() > kLongestKey) throw std::length_error("An address too long for the set");
    if (size_ >= 0xFFFFFFFFu) throw std::length_error("Too many addresses for the set");
    Slot* at = &slot;
    if ((size_ + 1) * 2 > slots_.size()) {
        Grow();
        at = &FindSlot(address, hash);
    }
    const size_t offset = keyBytes_.size();
    keyBytes_.resize(offset + address.size());
    std::transform(address.begin(), address.end(), keyBytes_.begin() + offset, [](char c) {
        return static_cast<char>(LowerAscii(static_cast<unsigned char>(c)));
    });
    *at = {(std::uint64_t{offset} << 16) | (address.size() + 1), static_cast<std::uint32_t>(size_),
           TagOf(hash)};
    return size_++;
}

bool SeenAddressSet::Contains(std::string_view address) {
    return !FindSlot(address, HashIgnoringCase(address)).empty();
}

void SeenAddressSet::Clear() {
    // Clearing costs as much as the slots kept: a small table, or one no more
    // than eight times the size just used, is kept for the next use, so that
    // sets of one size in a row need not grow again each time.
    constexpr size_t kKeptSlots = 1024;
    if (slots_.size() <= kKeptSlots || slots_.size() <= 8 * size_) {
        std::fill(slots_.begin(), slots_.end(), Slot{});
    } else {
        size_t slots = kKeptSlots;
        while (slots < 4 * size_) slots *= 2;
        slots_ = std::vector<Slot>(slots);
    }
    keyBytes_.clear();
    size_ = 0;
}

size_t SeenAddressSet::IndexOf(std::string_view address) {
    const Slot& slot = FindSlot(address, HashIgnoringCase(address));
    return slot.empty() ? npos : slot.index;
}

}  // namespace corvina
