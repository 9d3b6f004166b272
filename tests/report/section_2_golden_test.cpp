// Section 2 for one fixed chart, on the console (text and colours at every pause, with the rows
// that scrolled away before it) and in a file with option 21 off and on, compared with golden
// files that were checked by hand. ZENQARO_UPDATE_GOLDENS=1 rewrites them on purpose; read
// their diffs before committing them.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "../support/golden.h"
#include "report/sections.h"
#include "section_2_fixture.h"

namespace zenqaro::testing::section_2 {
namespace {

// House slot (1 = 10th .. 12 = 9th) of a longitude with the cusps lowered by `orb`.
int house_slot(const ChartState& chart, double lambda, double orb) {
  for (int h = 1; h <= 12; ++h) {
    double lo = chart.house_cusp[static_cast<size_t>(h)] - orb;
    double hi = chart.house_cusp[static_cast<size_t>(h % 12 + 1)] - orb;
    if (lo < 0) lo += 360;
    if (hi < 0) hi += 360;
    if (lo <= hi ? (lo <= lambda && lambda < hi) : (lo <= lambda || lambda < hi)) return h;
  }
  return 13;
}

// A chart of 1990 filled by hand as the ephemeris and section 1 leave it: the Sun on Regulus
// with the bonus, Venus combust and Mercury (retrograde) under the beams, Jupiter besieged
// between Mars and Saturn in Leo, Uranus on the node's degree, Pluto on Spica, the Moon and
// Venus in their houses of joy, Jupiter exactly sextile the Moon and trine the Part of Fortune.
void fill_golden_chart(ChartState& chart) {
  chart.chart_year = 1990;
  chart.point_longitude = {0,     149.70, 161.2, 143.0, 122.5,  130.0, 137.9, 292.4,
                           282.3, 203.70, 70.0,  322.4, 142.4,  250.0, 5.4,   280.25};
  chart.house_cusp = {0,     280.25, 305.6, 333.1, 5.4,   38.2, 64.9,
                      100.25, 125.6, 153.1, 185.4, 218.2, 244.9, 0};
  chart.ascendant = 5.4;
  chart.mean_node = 322.4;
  chart.true_node = 321.15;
  for (int p = 1; p <= 13; ++p) {
    const double lambda = chart.point_longitude[static_cast<size_t>(p)];
    set_house(chart.house_text, p,
              std::string(chart.house_name(house_slot(chart, lambda, 0))) + " HOUSE");
    set_house(chart.house_text_orb, p,
              std::string(chart.house_name(house_slot(chart, lambda, chart.option(22)))) +
                  " HOUSE");
  }
  chart.retrograde_marks = std::string(15, ' ');
  for (int p : {MERCURY, URANUS, NEPTUNE}) chart.retrograde_marks[static_cast<size_t>(p - 1)] = 'R';
}

std::string golden_path(const std::string& name) {
  return std::string(ZENQARO_TEST_DATA) + "/golden/" + name;
}

char colour_code(int c) { return "0123456789abcdefghijklmnopqrstuv"[c & 31]; }

// Each row with its number, then under it the colour of every cell up to its last character.
std::string render_screen(const TextScreen& screen) {
  std::string out;
  for (int r = 1; r <= TextScreen::kRows; ++r) {
    const std::string text = row(screen, r);
    char number[8];
    std::snprintf(number, sizeof number, "%2d", r);
    out += std::string(number) + "|" + text + "\n";
    if (text.empty()) continue;
    std::string colours;
    for (int c = 1; c <= static_cast<int>(text.size()); ++c)
      colours += colour_code(screen.cell(r, c).colour);
    out += "  |" + colours + "\n";
  }
  return out;
}

// Printer bytes as text: CR LF ends a line, other bytes below 32 are written as <code>.
std::string render_bytes(const std::string& bytes) {
  std::string out;
  for (size_t i = 0; i < bytes.size(); ++i) {
    const auto b = static_cast<unsigned char>(bytes[i]);
    if (b == 13 && i + 1 < bytes.size() && bytes[i + 1] == '\n') {
      out += "\n";
      ++i;
    } else if (b < 32 || b > 126) {
      out += "<" + std::to_string(b) + ">";
    } else {
      out += static_cast<char>(b);
    }
  }
  return out;
}

// Compares with the golden file; with ZENQARO_UPDATE_GOLDENS=1 rewrites it and says so.
void check_golden(const std::string& name, const std::string& actual) {
  const std::string path = golden_path(name);
  expect_golden(path, actual);
  const char* update = std::getenv("ZENQARO_UPDATE_GOLDENS");
  if (update && std::string(update) == "1")
    GTEST_SKIP() << "rewrote " << path << ": read its diff before committing it";
}

void run_section_2(Section2Run& run) {
  run.precession_correction = precession_since_1990(run.chart.chart_year);
  Report report = run.report();
  write_report_section_2(report);
}

TEST(Section2Golden, Console) {
  Section2Run run("S");
  fill_golden_chart(run.chart);
  run_section_2(run);
  // Before the nodes, before the page eject, before the rows of Mars, the Moon and the ascendant.
  ASSERT_EQ(run.waits(), 5);
  const char* titles[] = {"before the nodes", "before the page eject", "before the row of MARS",
                          "before the row of MOON", "before the row of ASCENDANT"};
  std::string rendered;
  size_t scrolled = 0;
  for (size_t w = 0; w < 5; ++w) {
    const TextScreen& shown = run.front_end.screens_at_wait[w];
    const auto& gone = shown.scrolled_rows();
    if (gone.size() > scrolled) {
      rendered += "=== rows scrolled away " + std::string(titles[w]) + " ===\n";
      for (size_t i = scrolled; i < gone.size(); ++i) {
        std::string text = gone[i];
        text.erase(text.find_last_not_of(' ') + 1);
        rendered += "  |" + text + "\n";
      }
    }
    scrolled = gone.size();
    rendered += "=== screen at the pause " + std::string(titles[w]) + " ===\n";
    rendered += render_screen(shown);
  }
  rendered += "=== screen at the end ===\n" + render_screen(run.screen);
  check_golden("section_2_console.txt", rendered);
}

TEST(Section2Golden, DiskFile) {
  Section2Run run("D");
  fill_golden_chart(run.chart);
  run_section_2(run);
  EXPECT_EQ(run.waits(), 0);
  check_golden("section_2_file.txt", render_bytes(run.bytes));
}

TEST(Section2Golden, DiskFileWithOuterPlanetsInTheGrid) {
  Section2Run run("D");
  fill_golden_chart(run.chart);
  run.chart.options[21] = 1;
  run_section_2(run);
  check_golden("section_2_file_outer_planets.txt", render_bytes(run.bytes));
}

// The printer receives exactly the bytes of the file.
TEST(Section2Golden, PrinterMatchesFile) {
  Section2Run file("D"), printer("P");
  fill_golden_chart(file.chart);
  fill_golden_chart(printer.chart);
  run_section_2(file);
  run_section_2(printer);
  EXPECT_EQ(printer.bytes, file.bytes);
  EXPECT_EQ(printer.waits(), 0);
}

}  // namespace
}  // namespace zenqaro::testing::section_2
