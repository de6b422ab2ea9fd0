#pragma once
// A private X server for window tests: Xvfb started on a free display number (it picks one and
// tells us), software OpenGL through Mesa, stopped when the test process ends. Tests that need
// a window fail with the reason when Xvfb cannot start (scripts/bootstrap installs it).

#include <string>

class XvfbDisplay {
 public:
  /// The server of this test process, started on first use; DISPLAY points at it afterwards.
  static XvfbDisplay& Shared();
  ~XvfbDisplay();
  XvfbDisplay(const XvfbDisplay&) = delete;
  XvfbDisplay& operator=(const XvfbDisplay&) = delete;

  bool running() const { return pid_ > 0 && !display_.empty(); }
  /// ":12"
  const std::string& display() const { return display_; }
  /// Why the server did not start.
  const std::string& error() const { return error_; }

 private:
  XvfbDisplay();

  int pid_ = -1;
  std::string display_;
  std::string error_;
};
