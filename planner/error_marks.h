// How the window marks what the planner could not use: error texts in one
// colour, fields with an unusable text on a tinted background.
#pragma once

class QLabel;
class QWidget;

namespace quorvix::planner {

// Shows `label`'s text in the error colour.
void ShowAsError(QLabel* label);

// Tints `field`'s background while `invalid`, and sets its "invalid"
// property (true or false) for tests and assistive checks.
void MarkInvalid(QWidget* field, bool invalid);

}  // namespace quorvix::planner
