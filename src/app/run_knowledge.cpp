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
    AddressKnowledge knowledge;
    std::vector<std::string> inputPaths;
    // The records, and their indices keyed by the lower-cased row text, are
    // made at the first question, so that the end of a run does not wait on
    // every address.
    std::unordered_map<std::string, std::size_t> byRowText;

    const AddressRecord* Find(std::string_view rowText) {
        const std::vector<AddressRecord>& records = knowledge.records();
        if (byRowText.empty() && !records.empty()) {
            byRowText.reserve(records.size());
            for (std::size_t i = 0; i < records.size(); ++i)
                byRowText.emplace(AsciiLower(RowTextOf(records[i].address)), i);
        }
        const auto found = byRowText.find(AsciiLower(rowText));
        return found == byRowText.end() ? nullptr : &records[found->second];
    }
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

ResultKnowledge KnowledgeOfRun(AddressKnowledge knowledge, std::vector<std::string> inputPaths) {
    auto known = std::make_shared<RunKnowledge>();
    known->knowledge = std::move(knowledge);
    known->inputPaths = std::move(inputPaths);
    return [known](std::string_view rowText) -> std::optional<AddressFacts> {
        const AddressRecord* found = known->Find(rowText);
        if (!found) return std::nullopt;
        const AddressRecord& record = *found;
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
