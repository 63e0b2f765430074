// What a design run reads from a request: its grid of multipliers and
// references and its limits, for callers that walk a plan's rows
// themselves (the register words of a chosen row).
#pragma once

#include <string>

#include "plan/design/combination.h"
#include "plan/design/input_grid.h"
#include "plan/request.h"

namespace quorvix::plan {

// The multipliers and references of the request with `local_text`, read as
// the calculator window reads them. Throws the first reading error (with
// `failed` naming its field) or what a design cannot plan.
InputGrid PlanInputGrid(const PlanRequest& request, const std::string& local_text, RequestField& failed);

// Each chip's limits, narrowed by the request.
DesignLimits PlanLimits(const PlanRequest& request, const ChipSet& chips);

}  // namespace quorvix::plan
