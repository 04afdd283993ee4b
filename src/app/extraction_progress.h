// The run's progress value for file i of c: floor((i / c) * 100) in double precision.
#pragma once

#include <cmath>

namespace corvina {

// Division first, then multiplication, each rounded to double: file 29 of 100 gives 28.
inline int ExtractionProgress(int file, int count) {
    const double quotient = static_cast<double>(file) / static_cast<double>(count);
    return static_cast<int>(std::floor(quotient * 100.0));
}

}  // namespace corvina
