// What cmake --install puts beside corvina-extract: its manual page and its
// bash completion, tried as a person would meet them.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <set>
#include <sstream>

#include "run_program.h"
#include "temp_folder.h"

namespace corvina {
namespace {

using testing::ProgramOptions;
using testing::RunProgram;

const std::string kProgram = CORVINA_EXTRACT_PATH;

// The long options --help lists, each once.
std::set<std::string> LongOptionsInHelp() {
    // Keeps help lines that start with two spaces followed by either a short option and its comma
    // or four more spaces, capturing the long option, so a line "  -o, --output=FILE" would give
    // --output.
    const std::string help = RunProgram(kProgram, {"--help"}).out;
    const std::regex option(R"(^  (?:-\w, |    )(--[a-z0-9-]+))");
    std::set<std::string> options;
    std::istringstream lines(help);
    std::smatch match;
    for (std::string line; std::getline(lines, line);)
        if (std::regex_search(line, match, option)) options.insert(match[1]);
    return options;
}

// Each test installs the corvina-extract component into its own fresh prefix and stops at once if
// cmake fails, since every check reads the installed files.
class Installed : public ::testing::Test {
  protected:
    void SetUp() override {
        const auto install = RunProgram(CORVINA_CMAKE_COMMAND,
                                        {"--install", CORVINA_BUILD_DIR, "--prefix",
                                         prefix.root().string(), "--component", "corvina-extract"});
        ASSERT_EQ(install.exitCode, 0) << install.out << install.err;
    }

    // Declared before page and completion, so the prefix exists when their initializers call Path.
    testing::TempFolder prefix;
    const std::string page = prefix.Path("share/man/man1/corvina-extract.1");
    const std::string completion = prefix.Path("share/bash-completion/completions/corvina-extract");
};

TEST_F(Installed, ThePageAndTheCompletionGoWhereTheSystemLooks) {
    EXPECT_TRUE(std::filesystem::is_regular_file(page));
    EXPECT_TRUE(std::filesystem::is_regular_file(completion));
    // The installed binary, not the one in the build tree, must answer --version; rfind at
    // position 0 tests for a prefix.
    const auto version = RunProgram(prefix.Path("bin/corvina-extract"), {"--version"});
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.out.rfind("corvina-extract ", 0), 0u);
}

TEST_F(Installed, ManRendersThePageWithEveryOption) {
    ProgramOptions plain;
    // A fixed width, a C UTF-8 locale and cat as the pager give plain, stable text on standard
    // output; --warnings reports groff's complaints on standard error, which must stay empty.
    plain.environment = {"MANWIDTH=80", "LC_ALL=C.UTF-8", "MANPAGER=cat", "PAGER=cat"};
    const auto shown = RunProgram("man", {"--warnings", "-l", page}, plain);
    ASSERT_EQ(shown.exitCode, 0) << shown.err;
    EXPECT_EQ(shown.err, "");  // groff has nothing to warn about
    EXPECT_NE(shown.out.find("corvina-extract - print the e-mail addresses found in files"),
              std::string::npos)
        << shown.out;
    for (const std::string section : {"SYNOPSIS", "OPTIONS", "EXIT STATUS", "EXAMPLES"})
        EXPECT_NE(shown.out.find("\n" + section + "\n"), std::string::npos) << section;
    EXPECT_NE(shown.out.find("corvina-extract -0 --files-from - --stats"), std::string::npos)
        << shown.out;
    const std::set<std::string> options = LongOptionsInHelp();
    // Requiring at least ten options means a help format the pattern no longer matches cannot pass
    // the loop below with nothing to check.
    ASSERT_GE(options.size(), 10u);
    for (const std::string& option : options)
        EXPECT_NE(shown.out.find(option), std::string::npos) << option << " is not in the manual";
    // No request or escape left unformatted.
    EXPECT_EQ(shown.out.find("\n."), std::string::npos);
    EXPECT_EQ(shown.out.find('\\'), std::string::npos);
}

// The completion as bash runs it: the function it registers for
// corvina-extract, called with the words typed so far.
std::set<std::string> Completions(const std::string& completionFile,
                                  const std::vector<std::string>& words) {
    // Bash runs this with $0 set to bash, $1 the completion file and the words after it. It
    // sources the file, takes the function name from complete -p between "-F " and the next space,
    // and sets COMP_WORDS, COMP_CWORD, COMP_LINE and COMP_POINT for a cursor at the end. It then
    // calls the function with the current and previous words and prints COMPREPLY one per line;
    // status 3 and 4 mark a failed source or no registration.
    const std::string script = R"(
source "$1" || exit 3
shift
spec=$(complete -p corvina-extract) || exit 4
function=${spec##*-F }
function=${function%% *}
COMP_WORDS=("$@")
COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
COMP_LINE="$*"
COMP_POINT=${#COMP_LINE}
"$function" corvina-extract "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
printf '%s\n' "${COMPREPLY[@]}"
)";
    std::vector<std::string> args{"--norc", "--noprofile", "-c", script, "bash", completionFile};
    args.insert(args.end(), words.begin(), words.end());
    const auto result = RunProgram("bash", args);
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.err, "");
    std::set<std::string> replies;
    // With COMPREPLY empty, printf still prints one empty line, so empty lines are skipped; a set
    // makes the order of the replies irrelevant.
    std::size_t start = 0;
    for (std::size_t end; (end = result.out.find('\n', start)) != std::string::npos;
         start = end + 1)
        if (end > start) replies.insert(result.out.substr(start, end - start));
    return replies;
}

TEST_F(Installed, BashCompletesTheOptionsAndTheirValues) {
    const std::set<std::string> longOptions = LongOptionsInHelp();
    // After "--" the replies are exactly the long options that --help lists.
    EXPECT_EQ(Completions(completion, {"corvina-extract", "--"}), longOptions);
    std::set<std::string> everyOption = longOptions;
    everyOption.insert({"-o", "-0", "-q", "-j", "-h", "-V"});
    // A lone "-" after a path offers the short options as well.
    EXPECT_EQ(Completions(completion, {"corvina-extract", "mail/", "-"}), everyOption);

    using Replies = std::set<std::string>;
    const struct {
        std::vector<std::string> words;
        Replies replies;
    } cases[] = {
        {{"corvina-extract", "--fo"}, {"--format"}},
        {{"corvina-extract", "--n"}, {"--null", "--no-progress"}},
        {{"corvina-extract", "--format", ""}, {"lines", "comma", "spaced", "csv", "jsonl"}},
        {{"corvina-extract", "-q", "--format", "s"}, {"spaced"}},
        // "--format=" as bash splits it at '=', and as one word.
        {{"corvina-extract", "--format", "=", "c"}, {"comma", "csv"}},
        {{"corvina-extract", "--format", "="}, {"lines", "comma", "spaced", "csv", "jsonl"}},
        {{"corvina-extract", "--format=l"}, {"--format=lines"}},
        {{"corvina-extract", "--ext", ""}, {"eml"}},
        {{"corvina-extract", "--threads=1"}, {"--threads=1"}},
        // Paths are bash's own file name completion.
        {{"corvina-extract", "-o", ""}, {}},
        {{"corvina-extract", "--files-from", ""}, {}},
        {{"corvina-extract", ""}, {}},
        {{"corvina-extract", "--", "--"}, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Completions(completion, c.words), c.replies) << ::testing::PrintToString(c.words);
}

}  // namespace
}  // namespace corvina
