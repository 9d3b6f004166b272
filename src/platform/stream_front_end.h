// The headless front end: keys and lines from a stream, screens written as text to another.
// Tests use it with string streams; the program uses it when standard input is not a terminal.
#pragma once

#include <istream>
#include <ostream>

#include "platform/front_end.h"

namespace zenqaro {

class StreamFrontEnd : public FrontEnd {
 public:
  // `screens` may be null: then nothing is written.
  StreamFrontEnd(std::istream& keys, std::ostream* screens) : keys_(keys), screens_(screens) {}
  int wait_byte(const TextScreen& screen) override;
  std::optional<int> poll_byte(const TextScreen& screen) override;
  void show(const TextScreen& screen) override;
  bool line_mode() const override { return true; }

 private:
  std::istream& keys_;
  std::ostream* screens_;
  uint64_t shown_revision_ = ~uint64_t{0};
};

}  // namespace zenqaro
