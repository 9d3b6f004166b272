// The printer BIOS of the stand-in PC: print-character with the status byte it returns, and
// LPT1 driven through it.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/devices/printer.h"
#include "platform/machine/settings.h"

namespace zenqaro {

// The status byte the printer BIOS returns after each character, as the PC's does.
namespace printer_status {
inline constexpr uint8_t kTimeOut = 0x01;
inline constexpr uint8_t kIoError = 0x08;
inline constexpr uint8_t kSelected = 0x10;
inline constexpr uint8_t kOutOfPaper = 0x20;
inline constexpr uint8_t kAcknowledge = 0x40;
inline constexpr uint8_t kNotBusy = 0x80;
// A printer that took the character.
inline constexpr uint8_t kReady = kNotBusy | kSelected;
// A target that cannot be opened, or a write that fails for any reason but a full disk.
inline constexpr uint8_t kNotResponding = kTimeOut;
// A target whose disk is full or whose file may grow no further.
inline constexpr uint8_t kPaperOut = kOutOfPaper | kIoError;
}  // namespace printer_status

// Whether a printer status byte stops a print-out: time-out, bit 2 or out of paper.
inline constexpr uint8_t kPrinterFailureMask = 0x25;
inline constexpr bool printer_failed(uint8_t status) { return (status & kPrinterFailureMask) != 0; }

// Print-character of the printer BIOS: prints one byte, returns the status byte.
class PrinterBios {
 public:
  virtual ~PrinterBios() = default;
  virtual uint8_t print_character(uint8_t byte) = 0;
  // Waits until every character printed so far has reached the printer and returns the status;
  // a print-out ends with it, before it lets the next one begin.
  virtual uint8_t drain() { return printer_status::kReady; }
  // Ends the print-out: drains, and closes the printer (a printer command is waited for);
  // returns the status. A failure known only then, such as a spooler command that ends with a
  // failure or is given up on, shows here.
  virtual uint8_t close() { return drain(); }
};

// LPT1 of the stand-in PC as the printer BIOS drives it, on the printer the settings name,
// opened and written as the program's own printer route does (open_printer), within the wait
// limit: the settings' printer time-out unless a caller names another limit, which may add a
// break descriptor that ends the waits at once. The target is opened at the first character. Bytes are gathered and
// written in blocks; a block that fails to be written sets the failure status, which the
// character that caused the write returns, and so does every later one, with nothing more
// written: output stops at the first failure that is known, as it does on a PC. Where the
// program's route reports every failure as the printer that is not turned on, the status tells
// a full disk (paper out) from the rest (time-out); a printer command given up on is ended.
class PrinterPort : public PrinterBios {
 public:
  explicit PrinterPort(PlatformSettings settings, size_t block_size = 4096,
                       std::optional<PrinterWaitLimit> limit = std::nullopt);
  ~PrinterPort() override;
  PrinterPort(const PrinterPort&) = delete;
  PrinterPort& operator=(const PrinterPort&) = delete;

  uint8_t print_character(uint8_t byte) override;
  // Writes what is gathered; returns the status.
  uint8_t drain() override;
  // Flushes and closes the target; returns the status. A pipe's command ending with a failure
  // is a printer that timed out.
  uint8_t close() override;

 private:
  bool open_target();
  uint8_t write_block();

  PlatformSettings settings_;
  size_t block_size_;
  PrinterWaitLimit limit_;
  std::string block_;
  std::unique_ptr<PrinterSink> printer_;
  bool opened_ = false;
  uint8_t status_ = printer_status::kReady;
};

}  // namespace zenqaro
