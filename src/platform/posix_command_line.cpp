#include <getopt.h>

#include <string_view>

#include "platform/command_line.h"

namespace corvina {
namespace {

// getopt_long names an option by one number: its letter, or for an option
// without one a number past every letter.
constexpr int kFirstLongOnlyValue = 256;

int ValueOf(const OptionSpec& spec, std::size_t index) {
    return spec.shortName != '\0' ? static_cast<unsigned char>(spec.shortName)
                                  : kFirstLongOnlyValue + static_cast<int>(index);
}

const OptionSpec* SpecWithValue(std::span<const OptionSpec> options, int value) {
    for (std::size_t i = 0; i < options.size(); ++i)
        if (ValueOf(options[i], i) == value) return &options[i];
    return nullptr;
}

// A long option that is not known, or an abbreviation that fits several.
std::string UnknownLongOption(std::span<const OptionSpec> options, const std::string& arg) {
    const std::string_view name = std::string_view(arg).substr(2, arg.find('=') - 2);
    std::string fits;
    int count = 0;
    for (const OptionSpec& spec : options) {
        if (!std::string_view(spec.longName).starts_with(name)) continue;
        fits += std::string(" '--") + spec.longName + "'";
        ++count;
    }
    if (count > 1)
        return "option '--" + std::string(name) + "' is ambiguous; possibilities:" + fits;
    return "unrecognized option '" + arg + "'";
}

}  // namespace

std::vector<CommandLineItem> SplitCommandLine(int argc, const char* const* argv,
                                              std::span<const OptionSpec> options) {
    // "-": operands come back in place, among the options; ":": a missing
    // value is told apart from an unknown option, and getopt prints nothing.
    std::string shortOptions = "-:";
    std::vector<option> longOptions;
    for (std::size_t i = 0; i < options.size(); ++i) {
        const OptionSpec& spec = options[i];
        if (spec.shortName != '\0') {
            shortOptions += spec.shortName;
            if (spec.takesValue) shortOptions += ':';
        }
        longOptions.push_back({spec.longName, spec.takesValue ? required_argument : no_argument,
                               nullptr, ValueOf(spec, i)});
    }
    longOptions.push_back({nullptr, 0, nullptr, 0});

    // getopt_long wants writable pointers; it works on copies.
    std::vector<std::string> copies(argv, argv + argc);
    std::vector<char*> args;
    for (std::string& copy : copies) args.push_back(copy.data());
    args.push_back(nullptr);

    std::vector<CommandLineItem> items;
    optind = 0;  // glibc starts afresh, as for a new program
    opterr = 0;
    for (;;) {
        const int value =
            ::getopt_long(argc, args.data(), shortOptions.c_str(), longOptions.data(), nullptr);
        if (value == -1) break;
        if (value == 1) {
            items.push_back({kOperand, optarg});
            continue;
        }
        // The argument getopt_long has just finished with.
        const std::string current = args[optind - 1];
        if (value == ':') {
            const OptionSpec* spec = SpecWithValue(options, optopt);
            if (spec != nullptr && current.starts_with("--"))
                throw CommandLineError(std::string("option '--") + spec->longName +
                                       "' requires an argument");
            throw CommandLineError(std::string("option requires an argument -- '") +
                                   static_cast<char>(optopt) + "'");
        }
        if (value == '?') {
            if (optopt == 0) throw CommandLineError(UnknownLongOption(options, current));
            // A known option that was refused: a flag given a value (--null=1).
            if (const OptionSpec* spec = SpecWithValue(options, optopt))
                throw CommandLineError(std::string("option '--") + spec->longName +
                                       "' doesn't allow an argument");
            throw CommandLineError(std::string("invalid option -- '") + static_cast<char>(optopt) +
                                   "'");
        }
        const OptionSpec* spec = SpecWithValue(options, value);
        items.push_back({spec->id, optarg != nullptr ? optarg : ""});
    }
    // Everything after "--".
    for (int i = optind; i < argc; ++i) items.push_back({kOperand, args[i]});
    return items;
}

}  // namespace corvina
