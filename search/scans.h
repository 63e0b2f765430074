// The commands of the window: forward scan, backward scan and reset, sharing
// one cursor between presses.
#pragma once

#include <cstdint>
#include <string>

#include "search/scan_controls.h"

namespace quorvix {

// The last R evaluated since the window was created or reset, 0 for none.
// One per program; holds the low 32 bits of the scans' 64-bit R.
extern std::int32_t CurrentR;

// The forward scan's bound: it offers R counters 1 to 16384.
inline constexpr std::int64_t SearchLimit = 16384;

// The forward scan's status when no R up to the limit matched:
//   RatioNotFoundMessage(16384) -> "Ratio was not found in R of 16384 or less"
std::string RatioNotFoundMessage(std::int64_t limit);

// Puts the cursor at its start (the window does this once, when created).
void ResetCursor();

// "search"/"next": evaluates CurrentR + 1, + 2, ... up to the first match,
// or to SearchLimit with the "not found" status, then shows the last
// candidate, captions Button1 "next" on a match and enables Button3.
// Throws the reading or evaluation error; CurrentR then holds the last R
// that evaluated and the displays keep their texts.
void ForwardScan(ScanControls& controls);

// "prev": evaluates CurrentR - 1, - 2, ... down to the first match or to
// R = 1 (status "Ratio was not found"); stepping below 1 disables Button3
// and evaluates R = 1 again. Throws as ForwardScan does.
void BackwardScan(ScanControls& controls);

// The reset: cursor to 0, blank status and displays, Button1 "search",
// Button3 disabled.
void CaptionInit(ScanControls& controls);

}  // namespace quorvix
