/*
 * Draws the chart page in memory with chart_page_bytes, then hands the finished bytes to a pair of
 * numbered files or to an lp command. Saving and printing signal failure by throwing IoError. The
 * two functions called from the wheel catch it and turn the outcome into a short note, so the
 * wheel's key loop sees no IoError from either.
 */
#include "wheel/page_from_wheel.h"

#include <cstdio>
#include <memory>

#include "platform/devices/cups_printer.h"
#include "platform/devices/files.h"
#include "platform/devices/printer.h"
#include "platform/machine/colours.h"
#include "platform/machine/errors.h"

namespace zenqaro {

namespace {

constexpr int kLastPageNumber = 99999;
constexpr std::string_view kCupsQueue = "cups:";

// An empty folder means the current directory; joining it with a plain slash would point at the
// root instead.
std::string in_folder(const std::string& folder, const std::string& name) {
  if (folder.empty()) return "./" + name;
  if (folder.back() == '/') return folder + name;
  return folder + "/" + name;
}

// A file created new that is removed again unless it is kept.
class NewFile {
 public:
  explicit NewFile(std::string path) : path_(std::move(path)), sink_(create_new_file(path_)) {}
  // Also runs while an exception unwinds, so a half-written file goes too. The sink is let go
  // before the file is removed. When create_new_file throws, the object was never built and this
  // does not run, so a file that already had the name stays.
  ~NewFile() {
    if (kept_) return;
    sink_.reset();
    remove_file_quietly(path_);
  }
  NewFile(const NewFile&) = delete;
  NewFile& operator=(const NewFile&) = delete;
  void write_all(const std::string& bytes) {
    sink_->write(bytes);
    sink_->close();
  }
  void keep() { kept_ = true; }
  const std::string& path() const { return path_; }

 private:
  // Must stay declared before sink_: members are initialised in this order, and create_new_file
  // reads path_.
  std::string path_;
  std::unique_ptr<ByteSink> sink_;
  bool kept_ = false;
};

}  // namespace

SavedPages save_chart_pages(const ChartState& chart, const std::string& folder, const PageStyle& style) {
  // Both pages are drawn before a file is made: a page that cannot be drawn leaves none.
  const std::string pdf = chart_page_bytes(chart, PageFormat::kPdf, style);
  const std::string svg = chart_page_bytes(chart, PageFormat::kSvg, style);
  for (int n = 1; n <= kLastPageNumber; ++n) {
    char stem[24];
    std::snprintf(stem, sizeof stem, "chart-%04d", n);
    std::unique_ptr<NewFile> pdf_file, svg_file;
    try {
      pdf_file = std::make_unique<NewFile>(in_folder(folder, std::string(stem) + ".pdf"));
      svg_file = std::make_unique<NewFile>(in_folder(folder, std::string(stem) + ".svg"));
    } catch (const IoError& e) {
      // With only chart-0002.svg present, the new chart-0002.pdf is created first and the .svg
      // then fails; leaving this pass destroys pdf_file, which removes that .pdf, and 3 is tried.
      if (e.code() == ErrorCode::kFileAlreadyExists) continue;  // the number is taken
      throw;
    }
    pdf_file->write_all(pdf);
    svg_file->write_all(svg);
    // Kept only once both are written and closed: an error in either write removes both.
    pdf_file->keep();
    svg_file->keep();
    return {pdf_file->path(), svg_file->path()};
  }
  throw IoError(ErrorCode::kFileAlreadyExists, "no free number left for a chart page in " + folder);
}

bool prints_pages(const PlatformSettings& settings) { return is_cups_printer_setting(settings.printer); }

void print_chart_page(const ChartState& chart, const PlatformSettings& settings, const PageStyle& style) {
  if (!prints_pages(settings))
    throw IoError(ErrorCode::kPrinterNotTurnedOn, "the printer " + settings.printer + " is not a CUPS queue");
  std::string lp = "lp";
  // A setting no longer than the prefix adds no -d, which leaves the destination to lp;
  // "cups:office" gives the queue "office".
  if (settings.printer.size() > kCupsQueue.size()) {
    const std::string queue = settings.printer.substr(kCupsQueue.size());
    if (!is_cups_queue_name(queue))
      throw IoError(ErrorCode::kPrinterNotTurnedOn, "CUPS takes no queue named " + queue);
    lp += " -d " + shell_quoted(queue);
  }
  const std::string page = chart_page_bytes(chart, PageFormat::kPdf, style);
  PlatformSettings through_lp = settings;
  // Set on a copy, so the caller's printer setting stays as it was.
  through_lp.printer = "|" + lp;
  std::unique_ptr<PrinterSink> printer = open_printer(through_lp);
  printer->write(page);
  printer->close();
}

PageStyle wheel_page_style(const ChartState& chart, const PlatformSettings& settings) {
  PageStyle style;
  style.colour = settings.page_colour;
  style.place_name = chart.place_name;
  return style;
}

void WheelPageNote::show(const std::string& text) {
  try {
    const int colour = g_.colour();
    g_.set_colour(LIGHT_CYAN);
    g_.locate(kRow, kColumn);
    std::string line = text.substr(0, kWidth);
    // Padding to the full width wipes what a longer earlier note left behind.
    line.resize(kWidth, ' ');
    g_.write(line);
    g_.set_colour(colour);
    shown_ = true;
  } catch (const IoError&) {
    // Ignored, as every error while the wheel is shown.
  }
}

void WheelPageNote::take_away() {
  if (!shown_) return;
  // Cleared before writing, so a failed blanking is not tried again.
  shown_ = false;
  try {
    g_.locate(kRow, kColumn);
    g_.write(std::string(kWidth, ' '));
  } catch (const IoError&) {
  }
}

void save_page_from_wheel(const ChartState& chart, Machine& machine, WheelPageNote& note) {
  try {
    const SavedPages saved = save_chart_pages(chart, machine.settings.screens, wheel_page_style(chart, machine.settings));
    // in_folder always puts a slash before the name: "./chart-0001.pdf" gives "chart-0001.pdf".
    // With the suffix that is 21 characters, and 22 with a five-digit number, which just fills the
    // note.
    const std::string name = saved.pdf.substr(saved.pdf.find_last_of('/') + 1);
    note.show(name + " + .svg");
  } catch (const IoError&) {
    note.show("Page not saved");
  }
}

void print_page_from_wheel(const ChartState& chart, Machine& machine, WheelPageNote& note) {
  if (!prints_pages(machine.settings)) {
    machine.screen.bell();
    return;
  }
  note.show("Printing the page");
  machine.front_end.show(machine.screen);  // lp may keep the program from any wait
  try {
    print_chart_page(chart, machine.settings, wheel_page_style(chart, machine.settings));
    note.show("Page sent to printer");
  } catch (const IoError&) {
    note.show("Page not printed");
  }
}

}  // namespace zenqaro
