// The window's yield to the message loop, run at most once per time slice.
#pragma once

#include <QtGlobal>
#include <functional>

namespace corvina {

// The window's default: 10 ms, short enough that clicks, repaints and closing
// feel immediate during a run.
inline constexpr qint64 kYieldSliceMs = 10;

// A yield function that runs QCoreApplication::processEvents when at least
// sliceMs have passed since it last did (or since it was made), and otherwise
// returns at once. Every yield point of a handler calls it; running the loop at
// each of them (once per appended row) would repaint the lists tens of thousands
// of times a second for nothing a person can see.
std::function<void()> TimeSlicedYield(qint64 sliceMs = kYieldSliceMs);

}  // namespace corvina
