// The columns of each kind of row and the cells of one row.
#pragma once

#include <vector>

#include "exact/nearest.h"
#include "row_writer.h"
#include "search/candidate.h"
#include "search/search_inputs.h"

namespace quorvix::plan {

// VCO (MHz), phase detector (kHz), N, R: the window's number texts.
std::vector<Column> ListingColumns();
Cells ListingCells(const CandidateResult& candidate);

// R, N, phase detector (kHz), VCO (MHz), output (MHz), error (Hz), error
// (ppm): exact, rounded half away from zero to 15 significant digits, to
// 1 mHz of output, to 1 mHz of error (an exact hit is "0") and to 6
// significant digits of ppm (none for a wanted output of 0 Hz).
std::vector<Column> NearestColumns();
Cells NearestCells(const SearchInputs& inputs, const NearestCandidate& candidate);

// The wanted output leading each row of a channel list.
Column LocalColumn();
std::string LocalCell(const SearchInputs& inputs);

}  // namespace quorvix::plan
