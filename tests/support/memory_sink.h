// A byte sink that keeps the bytes in memory: the printer or disk file of a report that a test
// reads back.
#pragma once

#include <string>
#include <string_view>

#include "platform/devices/output_channel.h"

namespace zenqaro {

class MemorySink : public ByteSink {
 public:
  explicit MemorySink(std::string& bytes) : bytes_(bytes) {}
  void write(std::string_view bytes) override { bytes_.append(bytes); }

 private:
  std::string& bytes_;
};

}  // namespace zenqaro
