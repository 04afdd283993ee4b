#include "app/run_knowledge.h"

#include <QString>
#include <exception>
#include <memory>
#include <unordered_map>

#include "extract/domain_endings.h"

namespace corvina {
namespace {

std::string AsciiLower(std::string_view text) {
    std::string lower(text);
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return lower;
}

// A row shows its address decoded as Latin-1 and gives its text as UTF-8.
std::string RowTextOf(const std::string& address) {
    return QString::fromLatin1(address.data(), static_cast<qsizetype>(address.size()))
        .toStdString();
}

struct RunKnowledge {
    std::unordered_map<std::string, AddressRecord> byRowText;  // keyed by the lower-cased row text
    std::vector<std::string> inputPaths;
};

bool HasUnknownEnding(const std::string& address) {
    try {
        return !HasKnownEnding(address);
    } catch (const std::exception&) {
        // Without a suffix list nothing can be called unknown: no row is marked.
        return false;
    }
}

}  // namespace

ResultKnowledge KnowledgeOfRun(const std::vector<AddressRecord>& records,
                               std::vector<std::string> inputPaths) {
    auto known = std::make_shared<RunKnowledge>();
    known->byRowText.reserve(records.size());
    for (const AddressRecord& record : records)
        known->byRowText.emplace(AsciiLower(RowTextOf(record.address)), record);
    known->inputPaths = std::move(inputPaths);
    return [known](std::string_view rowText) -> std::optional<AddressFacts> {
        const auto found = known->byRowText.find(AsciiLower(rowText));
        if (found == known->byRowText.end()) return std::nullopt;
        const AddressRecord& record = found->second;
        AddressFacts facts;
        facts.count = record.count;
        if (record.firstFile < known->inputPaths.size())
            facts.firstFile = known->inputPaths[record.firstFile];
        facts.onlyInIdentifierFields = SeenOnlyInIdentifierFields(record);
        // Looked up when asked, so a run's end does not wait on every address.
        facts.unknownEnding = HasUnknownEnding(record.address);
        return facts;
    };
}

}  // namespace corvina
