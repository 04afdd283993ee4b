#include "app/time_sliced_yield.h"

#include <QCoreApplication>
#include <chrono>
#include <ctime>
#include <memory>

namespace corvina {
namespace {

// The clock is read at every yield point: once per appended row, hundreds of
// thousands of times in a large run. Where the system has a coarse monotonic
// clock (a few milliseconds fine, read in a fifth of the time of the precise
// one), it is enough to tell a slice of tens of milliseconds.
qint64 NowMs() {
#if defined(CLOCK_MONOTONIC_COARSE)
    timespec now{};
    if (clock_gettime(CLOCK_MONOTONIC_COARSE, &now) == 0)
        return static_cast<qint64>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
#endif
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

}  // namespace

std::function<void()> TimeSlicedYield(qint64 sliceMs) {
    auto lastRun = std::make_shared<qint64>(NowMs());
    return [lastRun, sliceMs] {
        const qint64 now = NowMs();
        if (now - *lastRun < sliceMs) return;
        QCoreApplication::processEvents();
        *lastRun = NowMs();
    };
}

}  // namespace corvina
