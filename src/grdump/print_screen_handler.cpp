/*
 * Turns one request into a dump, the previous handler's result or a busy answer; the status byte
 * stays taken through both printing and draining.
 */
#include "grdump/print_screen_handler.h"

#include "grdump/screen_dump.h"

namespace zenqaro::grdump {

PrintScreenResult handle_print_screen(const VideoBios& video, PrinterBios& printer,
                                      PrintScreenStatus& status, const PreviousHandler& previous) {
  // The byte is left alone here, since it belongs to the dump in progress.
  if (!status.try_begin()) return PrintScreenResult{PrintScreenOutcome::ignored_busy, 0, true};
  const std::optional<DumpLayout> layout = layout_for_mode(video.video_mode());
  if (!layout) {
    status.set(PrintScreenStatus::kIdle);
    return previous();
  }
  uint8_t printer_state = dump_screen(*layout, video, printer);
  // What the printer BIOS still holds reaches the printer before the next dump may begin.
  if (!printer_failed(printer_state)) printer_state = printer.drain();
  status.set(PrintScreenStatus::kIdle);
  // A failure while draining counts as stopped too, even after the dump's bytes were accepted.
  return PrintScreenResult{printer_failed(printer_state) ? PrintScreenOutcome::printer_stopped
                                                         : PrintScreenOutcome::dumped,
                           printer_state, true};
}

}  // namespace zenqaro::grdump
