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

inline std::uint64_t WordAt(const char* at) {
    std::uint64_t word;
    std::memcpy(&word, at, 8);
    return word;
}

inline unsigned char LowerAscii(unsigned char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c | 0x20) : c;
}

// A text of fewer than eight bytes, lower-cased, in one zero-padded word.
inline std::uint64_t ShortWord(std::string_view text) {
    std::uint64_t word = 0;
    for (std::size_t i = 0; i < text.size(); ++i)
        word |= std::uint64_t{LowerAscii(static_cast<unsigned char>(text[i]))} << (8 * i);
    return word;
}

// Hash and comparison read a text eight bytes at a time; a length that is not
// a multiple of eight ends with the word of its last eight bytes, which
// overlaps the word before it, rather than with a byte loop.
std::uint64_t HashIgnoringCase(std::string_view text) {
    std::uint64_t hash = text.size() * 0x9E3779B97F4A7C15ull;
    const auto mix = [&hash](std::uint64_t word) {
        hash = (hash ^ word) * 0xBF58476D1CE4E5B9ull;
        hash ^= hash >> 31;
    };
    const std::size_t size = text.size();
    if (size < 8) {
        mix(ShortWord(text));
        return hash;
    }
    for (std::size_t offset = 0; offset + 8 < size; offset += 8)
        mix(LowerAsciiWord(WordAt(text.data() + offset)));
    mix(LowerAsciiWord(WordAt(text.data() + size - 8)));
    return hash;
}

}  // namespace

bool detail::EqualsLowerCasedKey(std::string_view text, const char* key) {
    const std::size_t size = text.size();
    if (size < 8) return ShortWord(text) == ShortWord(std::string_view(key, size));
    for (std::size_t offset = 0; offset + 8 < size; offset += 8)
        if (LowerAsciiWord(WordAt(text.data() + offset)) != WordAt(key + offset)) return false;
    return LowerAsciiWord(WordAt(text.data() + size - 8)) == WordAt(key + size - 8);
}

SeenAddressSet::Slot& SeenAddressSet::FindSlot(std::string_view address, std::uint64_t hash) {
    const size_t mask = slots_.size() - 1;
    const std::uint32_t tag = TagOf(hash);
    for (size_t i = tag & mask;; i = (i + 1) & mask) {
        Slot& slot = slots_[i];
        if (slot.empty()) return slot;
        if (slot.hashTag == tag && KeyLength(slot) == address.size() &&
            detail::EqualsLowerCasedKey(address, KeyStart(slot)))
            return slot;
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
    // Up to three quarters full: a repeat's lookup mostly ends in its first
    // slot or the next, in the same cache line, and a smaller table stays
    // in the cache where half full it would not.
    if ((size_ + 1) * 4 > slots_.size() * 3) {
        Grow();
        at = &FindSlot(address, hash);
    }
    *at = {StoreKey(address), static_cast<std::uint32_t>(size_), TagOf(hash)};
    return size_++;
}

std::uint64_t SeenAddressSet::StoreKey(std::string_view address) {
    if (keyBlocks_.empty()) {
        keyBlocks_.push_back(std::make_unique_for_overwrite<char[]>(kKeyBlockSize));
    } else if (keyBlockEnd_ + address.size() > kKeyBlockSize) {
        if (++keyBlock_ == keyBlocks_.size())
            keyBlocks_.push_back(std::make_unique_for_overwrite<char[]>(kKeyBlockSize));
        keyBlockEnd_ = 0;
    }
    std::transform(
        address.begin(), address.end(), keyBlocks_[keyBlock_].get() + keyBlockEnd_,
        [](char c) { return static_cast<char>(LowerAscii(static_cast<unsigned char>(c))); });
    const std::uint64_t place = (std::uint64_t{keyBlock_} << 32) |
                                (std::uint64_t{keyBlockEnd_} << 16) | (address.size() + 1);
    keyBlockEnd_ += address.size();
    return place;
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
    keyBlock_ = 0;
    keyBlockEnd_ = 0;
    size_ = 0;
}

size_t SeenAddressSet::IndexOf(std::string_view address) {
    const Slot& slot = FindSlot(address, HashIgnoringCase(address));
    return slot.empty() ? npos : slot.index;
}

}  // namespace corvina
