// The chart page from the chartwheel: F2 saves it beside the screens as chart-0001.pdf and
// chart-0001.svg (the next number free for both; no file is ever overwritten), F3 prints it
// when the printer is a CUPS queue (ZENQARO_PRINTER=cups or cups:QUEUE: the PDF goes to lp)
// and beeps for any other printer. The page is black on white, or in the screen's colours with
// ZENQARO_PAGE=colour, on the system's paper. What became of it is told on the wheel's bottom
// row, right of the 4th cusp's label, where nothing of the wheel is drawn on any of the three
// screens; the note goes at the next key.
#pragma once

#include <string>

#include "control/chart_state.h"
#include "platform/graphics/graphics_screen.h"
#include "platform/machine/machine.h"
#include "wheel/chart_page.h"

namespace zenqaro {

struct SavedPages {
  std::string pdf, svg;
};

// Both files of the page in `folder` under the first number n (from 1) for which neither
// chart-n.pdf nor chart-n.svg exists (four digits at least). Throws IoError as write_chart_page.
SavedPages save_chart_pages(const ChartState& chart, const std::string& folder, const PageStyle& style);

// True for a printer setting that names a CUPS queue (cups, cups:QUEUE).
bool prints_pages(const PlatformSettings& settings);
// The page's PDF handed to CUPS's lp (lp -d QUEUE for cups:QUEUE) as the printer command,
// which the printer runs as it runs any; a queue name CUPS would refuse, an lp that fails or
// is missing throw IoError 25 (the printer not turned on).
void print_chart_page(const ChartState& chart, const PlatformSettings& settings, const PageStyle& style);

// The page's style on the wheel: the colours the settings ask for, the chart's place.
PageStyle wheel_page_style(const ChartState& chart, const PlatformSettings& settings);

// The note on the wheel's bottom row.
class WheelPageNote {
 public:
  explicit WheelPageNote(GraphicsScreen& g) : g_(g) {}
  static constexpr int kRow = 25;
  static constexpr int kColumn = 52;
  static constexpr int kWidth = 22;  // to the right column of aspects
  void show(const std::string& text);
  // Blanks the note, when one is shown.
  void take_away();

 private:
  GraphicsScreen& g_;
  bool shown_ = false;
};

// F2 and F3 on the wheel. Errors are ignored as every error while the wheel is shown: the note
// says that the page was not saved or not printed, and the wheel stays.
void save_page_from_wheel(const ChartState& chart, Machine& machine, WheelPageNote& note);
void print_page_from_wheel(const ChartState& chart, Machine& machine, WheelPageNote& note);

}  // namespace zenqaro
