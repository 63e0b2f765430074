// What the scans read and write on the window, and nothing more.
#pragma once

#include <string>
#include <string_view>

namespace quorvix {

enum class InputBox { Edit1, Edit2, Edit5 };

enum class Caption { Label9, Label10, Label11, Label12, Label13, Button1 };

// Implemented by the window and by test doubles, so both drive the very same
// scan code.
class ScanControls {
 public:
  virtual ~ScanControls() = default;
  virtual std::string Text(InputBox box) const = 0;
  virtual void SetCaption(Caption caption, std::string_view text) = 0;
  virtual void SetButton3Enabled(bool enabled) = 0;
};

}  // namespace quorvix
