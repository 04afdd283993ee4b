// What the window may know about a result address beyond its text: how often
// and where a run saw it. Whoever gathers it attaches it to the window; the
// rows themselves never change because of it.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace corvina {

struct AddressFacts {
    std::uint64_t count = 0;              // every accepted piece of the address, repeats included
    std::string firstFile;                // the path (its bytes) of the file it was first found in
    bool onlyInIdentifierFields = false;  // Message-ID, References and the like, nowhere else
    bool unknownEnding = false;           // its domain ends in no known public suffix
};

// Answers for one result row's text (UTF-8; addresses are ASCII) what is known
// of that address; nothing for an address it does not know.
using ResultKnowledge = std::function<std::optional<AddressFacts>(std::string_view address)>;

}  // namespace corvina
