#include "address_validation.h"

#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <memory>
#include <stdexcept>
#include <string>

namespace corvina {

const std::string_view kAddressPattern =
    R"(^([a-zA-Z0-9_\-])([a-zA-Z0-9_\-\.]*)@(\[((25[0-5]|2[0-4][0-9]|1[0-9][0-9]|[1-9][0-9]|[0-9])\.){3}|((([a-zA-Z0-9\-]+)\.)+))([a-zA-Z]{2,}|(25[0-5]|2[0-4][0-9]|1[0-9][0-9]|[1-9][0-9]|[0-9])\])$)";

namespace {

struct CodeDeleter {
    void operator()(pcre2_code* code) const { pcre2_code_free(code); }
};
struct MatchDataDeleter {
    void operator()(pcre2_match_data* data) const { pcre2_match_data_free(data); }
};

class CompiledPattern {
  public:
    CompiledPattern() {
        int error = 0;
        PCRE2_SIZE offset = 0;
        // "$" must match only at the very end, as in the usual regular-expression
        // objects; PCRE2 would otherwise also match before a final newline.
        code_.reset(pcre2_compile(reinterpret_cast<PCRE2_SPTR>(kAddressPattern.data()),
                                  kAddressPattern.size(), PCRE2_DOLLAR_ENDONLY, &error, &offset,
                                  nullptr));
        if (!code_) {
            PCRE2_UCHAR message[256];
            pcre2_get_error_message(error, message, sizeof message);
            throw std::runtime_error("Address pattern does not compile: " +
                                     std::string(reinterpret_cast<char*>(message)));
        }
        jit_ = pcre2_jit_compile(code_.get(), PCRE2_JIT_COMPLETE) == 0;
    }

    bool Matches(std::string_view subject) const {
        thread_local std::unique_ptr<pcre2_match_data, MatchDataDeleter> data(
            pcre2_match_data_create(1, nullptr));
        const auto* text = reinterpret_cast<PCRE2_SPTR>(subject.data());
        const int rc =
            jit_ ? pcre2_jit_match(code_.get(), text, subject.size(), 0, 0, data.get(), nullptr)
                 : pcre2_match(code_.get(), text, subject.size(), 0, 0, data.get(), nullptr);
        if (rc >= 0 || rc == PCRE2_ERROR_NOMATCH) return rc >= 0;
        throw std::runtime_error("Address test failed (PCRE2 error " + std::to_string(rc) + ")");
    }

  private:
    std::unique_ptr<pcre2_code, CodeDeleter> code_;
    bool jit_ = false;
};

}  // namespace

bool IsValidEmailAddress(std::string_view candidate) {
    static const CompiledPattern pattern;
    return pattern.Matches(candidate);
}

}  // namespace corvina
