// The exit status of corvina-extract, as grep and ripgrep give theirs, so
// scripts can tell "nothing found" from "something went wrong".
#pragma once

namespace corvina::cli {

inline constexpr int kExitFound = 0;         // at least one address written, no trouble
inline constexpr int kExitNothingFound = 1;  // no address, no trouble
inline constexpr int kExitTrouble = 2;       // anything went wrong, whatever was found

struct RunOutcome {
    bool found = false;    // an address went to the output
    bool trouble = false;  // a failure was reported (an input, a folder, the output)
    // A quiet run that writes nothing asks only whether there is an address:
    // one found answers 0 whatever else went wrong, as grep -q does.
    bool foundIsEnough = false;

    int ExitStatus() const {
        if (found && foundIsEnough) return kExitFound;
        if (trouble) return kExitTrouble;
        return found ? kExitFound : kExitNothingFound;
    }
};

}  // namespace corvina::cli
