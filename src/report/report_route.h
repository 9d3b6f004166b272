// Where one report goes: the screen, the printer or a disk file. The route is chosen by the
// menu for each report and owned by that report; everything the sections need to know about
// their device (paper or not, the line width, the cusp table's column step, the file's name)
// is derived here and nowhere else.
#pragma once

#include <string>

namespace zenqaro {

// The menu's output route, by its letter.
enum class OutputRoute : char { kScreen = 'S', kPrinter = 'P', kDisk = 'D' };

class ReportRoute {
 public:
  static ReportRoute screen() { return ReportRoute(OutputRoute::kScreen, {}); }
  static ReportRoute printer() { return ReportRoute(OutputRoute::kPrinter, {}); }
  // The disk route, with the name of the file as it was typed.
  static ReportRoute disk(std::string file_name) {
    return ReportRoute(OutputRoute::kDisk, std::move(file_name));
  }

  OutputRoute kind() const { return kind_; }
  bool to_screen() const { return kind_ == OutputRoute::kScreen; }
  bool to_printer() const { return kind_ == OutputRoute::kPrinter; }
  bool to_disk() const { return kind_ == OutputRoute::kDisk; }
  // The printer and a disk file: a file receives exactly the printer's bytes.
  bool on_paper() const { return !to_screen(); }
  // The report's line: 80 columns on the screen, 132 on paper.
  int line_width() const { return on_paper() ? 132 : 80; }
  // Columns between the tab stops of the house cusps and the parts: 26 on the screen, else 30.
  int column_step() const { return on_paper() ? 30 : 26; }
  // The disk route's file name as typed (empty on the other routes).
  const std::string& file_name() const { return file_name_; }

 private:
  ReportRoute(OutputRoute kind, std::string file_name)
      : kind_(kind), file_name_(std::move(file_name)) {}
  OutputRoute kind_;
  std::string file_name_;
};

}  // namespace zenqaro
