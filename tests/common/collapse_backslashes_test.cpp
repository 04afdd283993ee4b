/*
 * Checks the separator-collapsing functions against tables of input and expected output.
 * CollapseBackslashes and CollapseSlashes each change only their own separator, and
 * CollapseSeparators is checked to apply the rule of the platform it is built for.
 */
#include "common/collapse_backslashes.h"

#include <gtest/gtest.h>

namespace corvina {
namespace {

// Inside a path the cases expect a run of n backslashes to become n/2 rounded up, so five give
// three, while a leading run of any length becomes exactly two.
TEST(CollapseBackslashes, WindowsRule) {
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"", ""},
        {"C:\\Mail\\a.eml", "C:\\Mail\\a.eml"},
        {"C:\\Mail\\\\a.eml", "C:\\Mail\\a.eml"},
        {"C:\\\\a.eml", "C:\\a.eml"},
        {"C:\\a\\\\\\b", "C:\\a\\\\b"},        // three become two
        {"C:\\a\\\\\\\\b", "C:\\a\\\\b"},      // four become two
        {"C:\\a\\\\\\\\\\b", "C:\\a\\\\\\b"},  // five become three
        {"\\\\server\\share\\\\x.eml", "\\\\server\\share\\x.eml"},
        {"\\\\\\\\server\\share\\\\x.eml", "\\\\server\\share\\x.eml"},
        {"\\Mail\\a.eml", "\\\\Mail\\a.eml"},  // one leading becomes two
        {"\\\\\\Mail", "\\\\Mail"},
        {"\\", "\\\\"},
        {"\\\\\\\\\\", "\\\\"},  // only backslashes
        {"a.eml\\\\", "a.eml\\"},
        {"/usr//x", "/usr//x"},  // slashes are not its business
    };
    // Streaming the input names the failing case.
    for (const auto& c : cases) EXPECT_EQ(CollapseBackslashes(c.in), c.out) << c.in;
}

// Unlike the Windows rule, a leading run collapses to a single slash too.
TEST(CollapseSlashes, PosixRule) {
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"", ""},
        {"/home/u/a.eml", "/home/u/a.eml"},
        {"//a.eml", "/a.eml"},  // root joined with a separator
        {"///srv//mail///a.eml", "/srv/mail/a.eml"},
        {"/", "/"},
        {"////", "/"},
        {"rel//a.eml", "rel/a.eml"},
        {"C:\\\\a.eml", "C:\\\\a.eml"},  // backslashes are name characters here
    };
    for (const auto& c : cases) EXPECT_EQ(CollapseSlashes(c.in), c.out) << c.in;
}

TEST(CollapseSeparators, UsesThisPlatformsRule) {
#if defined(_WIN32)
    EXPECT_EQ(CollapseSeparators("\\Mail\\\\a.eml"), "\\\\Mail\\a.eml");
#else
    EXPECT_EQ(CollapseSeparators("//Mail//a.eml"), "/Mail/a.eml");
#endif
}

}  // namespace
}  // namespace corvina
