/*
 * Prints the perfection table from one search of the planets' future. The search feeds the
 * judgement of the houses, and each judgement is then turned into a line of text and a colour. The
 * future object is used twice: first for the search, then on paper to turn an event's day count
 * into a civil date. Each house takes two lines, one for the ruler of the 1st and one for the
 * Moon.
 */
#include "report/perfection.h"

#include <cstdio>


namespace zenqaro {

namespace {

// Columns of the table: the house, its ruler, the significator it is taken with, the result.
constexpr int kRulerColumn = 12;
constexpr int kWithColumn = 22;
constexpr int kResultColumn = 32;

const char* const kMonths[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                               "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};

// Cuts trailing blanks only, so that a name can be followed directly by other words; a text of
// nothing but blanks comes out empty.
std::string trimmed(std::string_view text) {
  const size_t end = text.find_last_not_of(' ');
  return std::string(end == std::string_view::npos ? std::string_view{} : text.substr(0, end + 1));
}

std::string name_of(const ChartState& chart, int planet) { return trimmed(chart.point_name(planet)); }

std::string days_text(double days) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.1f", days);
  return buf;
}

int result_colour(Outcome outcome) {
  switch (outcome) {
    case Outcome::kPerfection: return LIGHT_GREEN;
    case Outcome::kTranslation:
    case Outcome::kCollection: return YELLOW;
    case Outcome::kSameSignificator: return LIGHT_CYAN;
    // Prohibition, refranation and no perfection: the outcomes that deny the matter.
    default: return LIGHT_RED;
  }
}

}  // namespace

bool perfection_wanted(const ChartState& chart) { return chart.option(30) == 1; }

std::string date_text(const CivilDate& date) {
  char buf[48];
  // A month outside 1..12 falls back to the first name, which keeps the index inside the table.
  const int m = date.month >= 1 && date.month <= 12 ? date.month : 1;
  std::snprintf(buf, sizeof buf, "%02d %s %d", date.day, kMonths[m - 1], date.year);
  return buf;
}

std::string judgement_text(const ChartState& chart, const Judgement& j, const std::string& date) {
  // With 3.27 days and a date this reads " in 3.3 days (05 SEP 1990)"; with an empty date the
  // brackets go too.
  const std::string when =
      " in " + days_text(j.days) + " days" + (date.empty() ? "" : " (" + date + ")");
  switch (j.outcome) {
    case Outcome::kSameSignificator: return "same significator";
    case Outcome::kProhibition:
      return "prohibited by " + name_of(chart, j.planet) + " (" +
             trimmed(chart.aspect_name(j.aspect)) + ")" + when;
    case Outcome::kPerfection:
      return trimmed(chart.aspect_name(j.aspect)) + when +
             (j.mutual_reception ? ", mutual reception" : "");
    case Outcome::kRefranation: return "refranation: " + name_of(chart, j.planet) + " stations" + when;
    case Outcome::kTranslation: return "translation by " + name_of(chart, j.planet) + when;
    case Outcome::kCollection: return "collection by " + name_of(chart, j.planet) + when;
    case Outcome::kNoPerfection:
      // Planet 0 means there is no event, so this must be tested before a name, a sign or a day
      // count is used.
      if (j.planet == 0) return "no perfection: neither leaves its sign";
      return "no perfection: " + name_of(chart, j.planet) + " leaves " +
             std::string(chart.sign_name(j.sign)) + when;
  }
  return {};
}

void write_perfection(Report& report, ChartFuture& future) {
  const ChartState& chart = report.chart;
  OutputChannel& out = report.out;
  // Searched once and shared by all 22 judgements, two for each of eleven houses.
  const PerfectionSearch search = search_perfections(future);
  const PerfectionTable table = judge_houses(chart, search);
  const int cells = report.monochrome() ? LIGHT_GREY : LIGHT_CYAN;

  if (report.route.to_screen()) report.screen.clear_screen();
  report.colour(WHITE);
  // The significators: the ruler of the 1st and the Moon, which may be one planet.
  out.write_line("PERFECTION - querent " + name_of(chart, table.querent) +
                 (table.querent == MOON ? " (ruler of the 1st and co-significator)"
                                        : " (ruler of the 1st) and the MOON"));
  out.write("House");
  out.tab(kRulerColumn);
  out.write("Ruler");
  out.tab(kWithColumn);
  out.write("With");
  out.tab(kResultColumn);
  out.write_line("Result");

  auto write_result = [&](int with, const Judgement& j) {
    report.colour(cells);
    out.tab(kWithColumn);
    out.write(name_of(chart, with));
    out.tab(kResultColumn);
    report.colour(result_colour(j.outcome));
    // Leaves out the two results that judgement_text words without a time, so no date is asked for
    // an event that does not exist. The two places must agree on which results these are.
    const bool dated = report.on_paper() && j.outcome != Outcome::kSameSignificator &&
                       !(j.outcome == Outcome::kNoPerfection && j.planet == 0);
    out.write_line(judgement_text(chart, j, dated ? date_text(future.date_after(j.days)) : ""));
  };
  for (const HouseJudgement& h : table.houses) {
    report.colour(cells);
    out.write(trimmed(chart.house_name(slot_of_house(h.house))) + " HOUSE");
    out.tab(kRulerColumn);
    out.write(name_of(chart, h.ruler));
    write_result(table.querent, h.with_querent);
    // This second line starts at the "With" column, leaving the house and its ruler blank. It is
    // written even when the Moon itself rules the 1st, and then names the same pair again.
    write_result(MOON, h.with_moon);
  }
  report.pause();
  if (report.on_paper()) report.write_page_eject();
}

}  // namespace zenqaro
