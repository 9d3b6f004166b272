/*
 * Prints the text rows of a request byte by byte, and corrects a result once its printer has been
 * closed. The status byte is taken first and set to idle or error at the end; in between, ok
 * carries the first printer failure through the loops, so nothing is sent after it.
 */
#include "platform/print_screen/bios_print_screen.h"

#include <string>
#include <string_view>

namespace zenqaro {

PrintScreenResult bios_print_screen(const PrintScreenRequest& request, PrinterBios& printer,
                                    PrintScreenStatus& status) {
  PrintScreenResult result{PrintScreenOutcome::ignored_busy, 0, false};
  if (!status.try_begin()) return result;
  result.outcome = PrintScreenOutcome::text_printed;
  auto send = [&](uint8_t byte) {
    result.printer_status = printer.print_character(byte);
    return !printer_failed(result.printer_status);
  };
  auto send_line_end = [&] { return send('\r') && send('\n'); };
  bool ok = send_line_end();
  for (int row = 1; ok && row <= PrintScreenRequest::kTextRows; ++row) {
    const std::string& text = request.text_row(row);
    // The explicit length 2 keeps the NUL in the search set; a row of blanks and NULs gets length
    // 0.
    const size_t end = text.find_last_not_of(std::string_view(" \0", 2));
    const size_t length = end == std::string::npos ? 0 : end + 1;
    for (size_t i = 0; ok && i < length; ++i) {
      const auto ch = static_cast<uint8_t>(text[i]);
      ok = send(ch == 0 ? ' ' : ch);
    }
    ok = ok && send_line_end();
  }
  if (ok) {
    result.printer_status = printer.drain();
    ok = !printer_failed(result.printer_status);
  }
  if (!ok) result.outcome = PrintScreenOutcome::printer_stopped;
  status.set(ok ? PrintScreenStatus::kIdle : PrintScreenStatus::kError);
  return result;
}

PrintScreenResult after_printer_closed(PrintScreenResult result, uint8_t closed) {
  // Other outcomes keep their own status, so a close cannot hide an earlier failure.
  const bool went_through = result.outcome == PrintScreenOutcome::text_printed ||
                            result.outcome == PrintScreenOutcome::dumped;
  if (went_through && printer_failed(closed)) {
    result.outcome = PrintScreenOutcome::printer_stopped;
    result.printer_status = closed;
  }
  return result;
}

}  // namespace zenqaro
