// The window's yield to the message loop, run at most once per time slice.
#pragma once

#include <QtGlobal>
#include <functional>

namespace corvina {

// The window's default: 25 ms (40 turns a second), short enough that clicks,
// repaints and closing feel immediate during a run, long enough that painting
// the progress and the new rows stays a small part of the run.
inline constexpr qint64 kYieldSliceMs = 25;

// A yield function that runs QCoreApplication::processEvents when at least
// sliceMs have passed since it last did (or since it was made), and otherwise
// returns at once. Every yield point of a handler calls it; running the loop at
// each of them (once per appended row) would repaint the lists tens of thousands
// of times a second for nothing a person can see.
std::function<void()> TimeSlicedYield(qint64 sliceMs = kYieldSliceMs);

}  // namespace corvina
