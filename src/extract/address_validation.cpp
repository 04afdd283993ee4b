#include "address_validation.h"

#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <cstdint>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>

namespace corvina {

const std::string_view kAddressPattern =
    R"(^([a-zA-Z0-9_\-])([a-zA-Z0-9_\-\.]*)@(\[((25[0-5]|2[0-4][0-9]|1[0-9][0-9]|[1-9][0-9]|[0-9])\.){3}|((([a-zA-Z0-9\-]+)\.)+))([a-zA-Z]{2,}|(25[0-5]|2[0-4][0-9]|1[0-9][0-9]|[1-9][0-9]|[0-9])\])$)";

namespace {

// Every domain label ("b.") leaves a backtracking point on the JIT stack, about
// 40 bytes each. The deepest candidate of kLongestDecidedCandidate bytes, a
// chain of one-character labels, needs 641 KiB; PCRE2's own 32 KiB default
// gives out after some 800 labels. Only the pages a match touches are used.
constexpr PCRE2_SIZE kJitStackStart = 32 * 1024;
constexpr PCRE2_SIZE kJitStackMax = 1024 * 1024;

// The interpreter takes over when the JIT stack does not suffice (a candidate
// longer than kLongestDecidedCandidate) or JIT is unavailable. The deepest
// candidate of kLongestDecidedCandidate bytes needs 14 MiB of backtracking
// frames, a depth of about 49,000 and 164,000 match steps: these limits leave a wide
// margin, yet still stop a runaway match on a huge candidate.
constexpr uint32_t kInterpreterHeapLimitKiB = 256 * 1024;
constexpr uint32_t kInterpreterMatchLimit = 10'000'000;
constexpr uint32_t kInterpreterDepthLimit = 10'000'000;

struct CodeDeleter {
    void operator()(pcre2_code* code) const { pcre2_code_free(code); }
};
struct MatchDataDeleter {
    void operator()(pcre2_match_data* data) const { pcre2_match_data_free(data); }
};
struct MatchContextDeleter {
    void operator()(pcre2_match_context* context) const { pcre2_match_context_free(context); }
};
struct JitStackDeleter {
    void operator()(pcre2_jit_stack* stack) const { pcre2_jit_stack_free(stack); }
};

// What one thread needs to run matches: PCRE2 lets no two threads share a JIT
// stack or match data while matching.
class MatchState {
  public:
    MatchState()
        : data_(pcre2_match_data_create(1, nullptr)),
          jitStack_(pcre2_jit_stack_create(kJitStackStart, kJitStackMax, nullptr)),
          jitContext_(pcre2_match_context_create(nullptr)),
          interpreterContext_(pcre2_match_context_create(nullptr)) {
        if (!data_ || !jitContext_ || !interpreterContext_) throw std::bad_alloc();
        // Without a stack of its own, JIT runs on its small default one and
        // the interpreter decides whatever that cannot.
        if (jitStack_) pcre2_jit_stack_assign(jitContext_.get(), nullptr, jitStack_.get());
        pcre2_set_heap_limit(interpreterContext_.get(), kInterpreterHeapLimitKiB);
        pcre2_set_match_limit(interpreterContext_.get(), kInterpreterMatchLimit);
        pcre2_set_depth_limit(interpreterContext_.get(), kInterpreterDepthLimit);
    }

    pcre2_match_data* Data() const { return data_.get(); }
    pcre2_match_context* JitContext() const { return jitContext_.get(); }
    pcre2_match_context* InterpreterContext() const { return interpreterContext_.get(); }

  private:
    std::unique_ptr<pcre2_match_data, MatchDataDeleter> data_;
    std::unique_ptr<pcre2_jit_stack, JitStackDeleter> jitStack_;
    std::unique_ptr<pcre2_match_context, MatchContextDeleter> jitContext_;
    std::unique_ptr<pcre2_match_context, MatchContextDeleter> interpreterContext_;
};

class CompiledPattern {
  public:
    CompiledPattern() {
        int error = 0;
        PCRE2_SIZE offset = 0;
        // "$" must match only at the very end, as in the usual regular-expression
        // objects; PCRE2 would otherwise also match before a final newline.
        // Only whether it matches is asked, so the groups capture nothing: the
        // match then keeps no group offsets, about a sixth less work per test.
        code_.reset(pcre2_compile(
            reinterpret_cast<PCRE2_SPTR>(kAddressPattern.data()), kAddressPattern.size(),
            PCRE2_DOLLAR_ENDONLY | PCRE2_NO_AUTO_CAPTURE, &error, &offset, nullptr));
        if (!code_) {
            PCRE2_UCHAR message[256];
            pcre2_get_error_message(error, message, sizeof message);
            throw std::runtime_error("Address pattern does not compile: " +
                                     std::string(reinterpret_cast<char*>(message)));
        }
        jit_ = pcre2_jit_compile(code_.get(), PCRE2_JIT_COMPLETE) == 0;
    }

    bool Matches(std::string_view subject) const {
        thread_local const MatchState state;
        const auto* text = reinterpret_cast<PCRE2_SPTR>(subject.data());
        int rc = PCRE2_ERROR_JIT_STACKLIMIT;
        if (jit_) {
            rc = pcre2_jit_match(code_.get(), text, subject.size(), 0, 0, state.Data(),
                                 state.JitContext());
        }
        if (rc == PCRE2_ERROR_JIT_STACKLIMIT) {
            rc = pcre2_match(code_.get(), text, subject.size(), 0, PCRE2_NO_JIT, state.Data(),
                             state.InterpreterContext());
        }
        if (rc >= 0) return true;
        if (rc == PCRE2_ERROR_NOMATCH) return false;
        if (rc == PCRE2_ERROR_NOMEMORY) throw std::bad_alloc();
        throw std::runtime_error("Address test failed on a candidate of " +
                                 std::to_string(subject.size()) + " bytes (PCRE2 error " +
                                 std::to_string(rc) + ")");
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
