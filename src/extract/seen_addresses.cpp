#include "seen_addresses.h"

namespace corvina {

std::string SeenAddressSet::KeyOf(std::string_view address) {
    std::string key(address);
    for (char& c : key) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return key;
}

bool SeenAddressSet::Insert(std::string_view address) { return keys_.insert(KeyOf(address)).second; }

bool SeenAddressSet::Contains(std::string_view address) const {
    return keys_.contains(KeyOf(address));
}

}  // namespace corvina
