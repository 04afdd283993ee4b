// The address stream of one input with the run's knowledge gathered on the way.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "address_knowledge.h"
#include "address_stream.h"
#include "header_context.h"
#include "seen_addresses.h"
#include "text_origin.h"

namespace corvina {

// Finds exactly the new addresses an AddressStream finds in the same text,
// and adds every accepted piece to the knowledge: its count, where the
// address was first found, and the place (by HeaderContext) of the line the
// piece starts on. Both machines read each part in one call. A text decoded
// from the input (origin) reports its offsets and place as the origin says.
class KnowledgeStream : private PieceListener {
  public:
    // `file` is the input's index in the run's list of inputs.
    KnowledgeStream(SeenAddressSet& seen, AddressKnowledge& knowledge, std::size_t file,
                    const TextOrigin& origin = {});

    std::vector<std::string> Feed(std::string_view bytes);
    std::vector<std::string> Finish();

  private:
    void Accepted(std::string_view address, std::size_t index, std::uint64_t offset) override;
    void SettlePending(Place place);

    AddressStream stream_;
    HeaderContext header_;
    AddressKnowledge& knowledge_;
    std::size_t file_;
    TextOrigin origin_;
    bool placeByLines_;  // the header machine tells the places
    // Addresses found on the last line read, whose place its next bytes decide.
    std::vector<std::size_t> pending_;
    std::vector<bool> isPending_;  // by record index, so each is pending once
};

}  // namespace corvina
