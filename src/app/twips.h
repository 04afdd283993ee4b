// Design units of the window: 15 twips make one pixel at 96 dots per inch.
#pragma once

namespace corvina {

inline constexpr int kTwipsPerPixel = 15;

// Whole pixels of a twips measure, cut like the platform's own conversion (7000 -> 466).
constexpr int TwipsToPixels(int twips) { return twips / kTwipsPerPixel; }

}  // namespace corvina
