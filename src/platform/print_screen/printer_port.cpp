/*
 * Gathers printed bytes into blocks for a printer opened on first use, and turns its I/O errors
 * into a status byte. Writes all pass through write_block(), which sends nothing more once status_
 * holds a failure bit. close() flushes the rest, and the destructor runs it too.
 */
#include "platform/print_screen/printer_port.h"

#include "platform/machine/errors.h"

namespace zenqaro {

// limit_ reads settings_, not the moved-from parameter, so settings_ must stay declared before it.
PrinterPort::PrinterPort(PlatformSettings settings, size_t block_size, std::optional<PrinterWaitLimit> limit)
    : settings_(std::move(settings)),
      block_size_(block_size == 0 ? 1 : block_size),
      limit_(limit.value_or(PrinterWaitLimit{settings_.printer_time_out, -1})) {}

PrinterPort::~PrinterPort() {
  try {
    close();
  } catch (...) {
    // The status of the last print-out has been returned already.
  }
}

bool PrinterPort::open_target() {
  // Set before the attempt, so a failed open is not tried again.
  opened_ = true;
  try {
    printer_ = open_printer(settings_, limit_);
  } catch (const IoError&) {
    return false;
  }
  return true;
}

uint8_t PrinterPort::write_block() {
  if (block_.empty() || printer_failed(status_)) return status_;
  if (!opened_ && !open_target()) {
    block_.clear();
    status_ = printer_status::kNotResponding;
    return status_;
  }
  // After close(), printer_ is null but opened_ stays true: later bytes get kNotResponding instead
  // of reopening the target.
  if (!printer_) {
    status_ = printer_status::kNotResponding;
  } else {
    try {
      printer_->write(block_);
    } catch (const IoError&) {
      status_ = printer_->ran_out_of_room() ? printer_status::kPaperOut
                : printer_->timed_out()       ? printer_status::kTimeOut
                                              : printer_status::kNotResponding;
    }
  }
  block_.clear();
  return status_;
}

uint8_t PrinterPort::print_character(uint8_t byte) {
  if (printer_failed(status_)) return status_;
  block_ += static_cast<char>(byte);
  // The first character opens the printer, so that a printer that is not there stops the
  // print-out at once; later ones are written in blocks.
  if (!opened_ || block_.size() >= block_size_) return write_block();
  return status_;
}

uint8_t PrinterPort::drain() { return write_block(); }

uint8_t PrinterPort::close() {
  const uint8_t status = drain();
  if (printer_) {
    try {
      printer_->close();
    } catch (const IoError&) {
      // An earlier failure is kept, as it came first.
      if (!printer_failed(status_))
        status_ = printer_->timed_out() ? printer_status::kTimeOut : printer_status::kNotResponding;
    }
    printer_.reset();
  }
  // If drain() gave 0x90 (ready) and closing timed out, this returns 0x01.
  return printer_failed(status) ? status : status_;
}

}  // namespace zenqaro
