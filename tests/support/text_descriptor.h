// A text as a file descriptor, standing in for a test's standard input.
#pragma once

#include <string>

namespace quorvix::plan {

// An anonymous in-memory file holding `text`, positioned at its start and
// closed with the object. fd() is -1 when the file could not be made.
class TextDescriptor {
 public:
  explicit TextDescriptor(const std::string& text);
  ~TextDescriptor();
  TextDescriptor(const TextDescriptor&) = delete;
  TextDescriptor& operator=(const TextDescriptor&) = delete;

  int fd() const { return fd_; }

 private:
  int fd_;
};

}  // namespace quorvix::plan
