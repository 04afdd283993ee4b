#include "domain_endings.h"

#include <libpsl.h>

#include <memory>
#include <stdexcept>
#include <string>

namespace corvina {
namespace {

struct ListDeleter {
    void operator()(psl_ctx_t* list) const { psl_free(list); }
};

// The newer of the system's list and libpsl's built-in copy. Lookups only
// read the loaded list, so threads may share it.
class SuffixList {
  public:
    SuffixList() : loaded_(psl_latest(nullptr)) {
        list_ = loaded_ ? loaded_.get() : psl_builtin();
        if (!list_) throw std::runtime_error("The Public Suffix List could not be loaded");
    }

    bool IsSuffix(const std::string& domain) const {
        return psl_is_public_suffix2(list_, domain.c_str(), PSL_TYPE_ANY | PSL_TYPE_NO_STAR_RULE) !=
               0;
    }

  private:
    std::unique_ptr<psl_ctx_t, ListDeleter> loaded_;
    const psl_ctx_t* list_ = nullptr;
};

// libpsl compares lower-case text only.
std::string AsciiLowerCase(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return lower;
}

}  // namespace

bool HasKnownEnding(std::string_view address) {
    static const SuffixList list;
    const std::size_t at = address.rfind('@');
    const std::string_view domain = at == std::string_view::npos ? address : address.substr(at + 1);
    if (domain.starts_with('[')) return true;
    const std::string lower = AsciiLowerCase(domain);
    // Each ending, shortest first: the text after each dot, then the whole domain.
    for (std::size_t dot = lower.rfind('.'); dot != std::string::npos;
         dot = dot == 0 ? std::string::npos : lower.rfind('.', dot - 1)) {
        if (list.IsSuffix(lower.substr(dot + 1))) return true;
    }
    return list.IsSuffix(lower);
}

}  // namespace corvina
