/*
 * Turns the command line's inputs into the ordered paths a run scans. PathsToScan walks the
 * inputs, keeping each path argument as written and putting a list argument's paths in its place.
 * ReadList reads a whole list from a file or standard input, and PathsInList splits it. An
 * unreadable list and a NUL byte in a list of lines both end as UsageError.
 */
#include "path_lists.h"

#include <algorithm>

#include "platform/read_to_end.h"

namespace corvina::cli {
namespace {

std::string ReadList(const std::string& listPath) {
    try {
        return listPath == "-" ? ReadStandardInputToEnd() : ReadFileToEnd(listPath);
    } catch (const ReadToEndError& error) {
        throw UsageError("cannot read the list of files '" + listPath + "': " + error.what());
    }
}

}  // namespace

std::vector<std::string> PathsInList(std::string_view text, bool nullSeparated,
                                     const std::string& listName) {
    const char separator = nullSeparated ? '\0' : '\n';
    std::vector<std::string> paths;
    for (std::size_t lineNumber = 1; !text.empty(); ++lineNumber) {
        // find gives npos when no separator is left, and min turns that into the size, so a last
        // entry without a separator is still kept: "a\nb" yields "a" (end 1), then "b" (end 1 of
        // "b").
        const std::size_t end = std::min(text.find(separator), text.size());
        std::string_view entry = text.substr(0, end);
        text.remove_prefix(std::min(end + 1, text.size()));
        if (!nullSeparated) {
            if (entry.find('\0') != std::string_view::npos)
                throw UsageError("the list of files '" + listName + "' has a NUL byte on line " +
                                 std::to_string(lineNumber) +
                                 "; for a list of NUL-separated paths (find -print0) use -0");
            // Only a list of lines drops a CR before its line end, so CRLF lists work; a
            // NUL-separated list keeps every byte of a path.
            if (entry.ends_with('\r')) entry.remove_suffix(1);
        }
        if (!entry.empty()) paths.emplace_back(entry);
    }
    return paths;
}

std::vector<std::string> PathsToScan(const Options& options, bool standardInputIsTerminal) {
    if (options.inputs.empty()) {
        if (standardInputIsTerminal) throw UsageError::UsageLineOnly();
        return {"-"};
    }
    std::vector<std::string> paths;
    for (const InputArgument& input : options.inputs) {
        if (input.kind == InputArgument::Kind::kPath) {
            paths.push_back(input.text);
            continue;
        }
        for (std::string& path :
             PathsInList(ReadList(input.text), options.nullSeparatedLists, input.text))
            paths.push_back(std::move(path));
    }
    return paths;
}

}  // namespace corvina::cli
