// The BIOS's own print-screen, and the print-screen status byte that guards every handler.
#pragma once

#include <atomic>
#include <cstdint>

#include "platform/print_screen/print_screen_request.h"
#include "platform/print_screen/printer_port.h"

namespace zenqaro {

// The BIOS print-screen status byte: 0 idle (or done), 1 a print-screen in progress, FFh the
// last one ended with a printer error. Taking it is one atomic step, so that two requests can
// never both find it idle.
class PrintScreenStatus {
 public:
  static constexpr uint8_t kIdle = 0;
  static constexpr uint8_t kBusy = 1;
  static constexpr uint8_t kError = 0xFF;
  // Sets the byte to busy; false (and nothing changed) when it was busy already.
  bool try_begin() {
    uint8_t now = value_.load();
    do {
      if (now == kBusy) return false;
    } while (!value_.compare_exchange_weak(now, kBusy));
    return true;
  }
  void set(uint8_t value) { value_.store(value); }
  uint8_t value() const { return value_.load(); }

 private:
  std::atomic<uint8_t> value_{kIdle};
};

// The BIOS's own print-screen: whatever the video mode, prints the text screen's 25 rows on the
// printer: CR LF, then each row with its trailing blanks left off and CR LF after it. Byte 0
// prints as a blank. The printer is drained at the end. Stops at the first failing printer
// status, leaving the status byte FFh; a request while busy is ignored.
PrintScreenResult bios_print_screen(const PrintScreenRequest& request, PrinterBios& printer,
                                    PrintScreenStatus& status);

// How a print-screen ended once its printer has been closed with the status `closed`: a
// print-out that went through but whose printer failed at the close (a spooler command that
// ended with a failure, or one given up on at the time-out) was stopped by the printer.
PrintScreenResult after_printer_closed(PrintScreenResult result, uint8_t closed);

}  // namespace zenqaro
