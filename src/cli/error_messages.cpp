/*
 * Prints each failure as one prefixed line on standard error and notes that one occurred.
 */
#include "error_messages.h"

#include <iostream>

namespace corvina::cli {

void ErrorMessages::Report(const StepFailure& failure) {
    std::cerr << "corvina-extract: " << failure.description << "\n";
    reported_ = true;
}

}  // namespace corvina::cli
