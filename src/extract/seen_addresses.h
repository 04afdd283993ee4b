// The run's set of addresses already reported, compared without ASCII letter case.
#pragma once

#include <string>
#include <string_view>
#include <unordered_set>

namespace corvina {

class SeenAddressSet {
public:
    // Adds the address's lower-cased key; true when it was not there before.
    bool Insert(std::string_view address);
    bool Contains(std::string_view address) const;
    size_t size() const { return keys_.size(); }

private:
    static std::string KeyOf(std::string_view address);
    std::unordered_set<std::string> keys_;
};

}  // namespace corvina
