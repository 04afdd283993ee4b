// Splits a program's arguments into options and operands the way GNU
// programs do (getopt_long): bundled short options (-q0), attached values
// (-oFILE, --output=FILE), unambiguous abbreviations of long options, and
// "--" ending the options. Options and operands come back in the order given.
#pragma once

#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace corvina {

struct OptionSpec {
    const char* longName;  // without the leading "--"
    char shortName;        // '\0' when the option has no short form
    bool takesValue;
    int id;  // the caller's name for the option; any value but kOperand
};

inline constexpr int kOperand = -1;

struct CommandLineItem {
    int id;             // an OptionSpec's id, or kOperand
    std::string value;  // the option's value or the operand; empty for a flag
};

// A command line that does not fit the options; what() is the message in GNU
// wording, without the program's name ("unrecognized option '--bogus'").
class CommandLineError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// argv[0] is the program and is skipped. Throws CommandLineError.
std::vector<CommandLineItem> SplitCommandLine(int argc, const char* const* argv,
                                              std::span<const OptionSpec> options);

}  // namespace corvina
