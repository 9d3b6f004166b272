// A printer for the tests: records every byte it is given and returns scripted statuses.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>

#include "platform/print_screen/printer_port.h"

namespace zenqaro::grdump {

class RecordingPrinter : public PrinterBios {
 public:
  // The status returned for the byte of index n (from 0); every other byte is taken (90h).
  std::map<size_t, uint8_t> status_at;

  uint8_t print_character(uint8_t byte) override {
    const size_t index = bytes.size();
    bytes += static_cast<char>(byte);
    const auto it = status_at.find(index);
    return it == status_at.end() ? printer_status::kReady : it->second;
  }
  std::string bytes;
};

// A printer that holds its first byte until released, so that a dump stays in progress.
class HeldPrinter : public PrinterBios {
 public:
  uint8_t print_character(uint8_t) override {
    std::unique_lock<std::mutex> lock(mutex_);
    ++printed_;
    changed_.notify_all();
    changed_.wait(lock, [&] { return released_; });
    return printer_status::kReady;
  }
  void wait_until_printing() {
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [&] { return printed_ > 0; });
  }
  void release() {
    std::lock_guard<std::mutex> lock(mutex_);
    released_ = true;
    changed_.notify_all();
  }
  size_t printed() {
    std::lock_guard<std::mutex> lock(mutex_);
    return printed_;
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  bool released_ = false;
  size_t printed_ = 0;
};

}  // namespace zenqaro::grdump
