/*
 * Serves the command line's casebook requests: listing, adding an outcome, reopening records, and
 * keeping new charts. Functions that read or change the casebook ask the environment for its path
 * first, and report on `err` when there is none. An IoError caught here becomes a message and a
 * status or, in the keeper, a note. Reopened records pass through replies_of_record, which gives
 * either replies or the reason for refusal.
 */
#include "app/casebook_arguments.h"

#include <ctime>
#include <iostream>

#include "casebook/casebook_file.h"
#include "casebook/casebook_listing.h"
#include "casebook/chart_record.h"
#include "casebook/aaf_record.h"
#include "platform/machine/ascii_case.h"
#include "platform/machine/errors.h"
#include "platform/machine/plain_text.h"

namespace zenqaro {

namespace {

// "N" of --open and --outcome: a record's number from 1.
std::optional<size_t> record_number(const std::string& text) {
  // At most nine digits keep the value below 1,000,000,000, so stoul cannot overflow and throw.
  // "007" gives 7; "0" gives nothing.
  if (!all_digits(text) || text.size() > 9) return std::nullopt;
  const size_t n = std::stoul(text);
  return n >= 1 ? std::optional<size_t>(n) : std::nullopt;
}

std::string no_casebook_message() {
  return "no casebook is kept (ZENQARO_CASEBOOK=off, or no folder for it: set XDG_DATA_HOME or HOME)";
}

// The date of the clock's today as the outcome's line gives it: 2027-01-05.
std::string iso_date(const ClockDate& d) {
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", d.year, d.month, d.day);
  return text;
}

}  // namespace

bool names_aaf_file(const std::string& path) {
  // The length test must come first: for "aaf", size() - 4 would wrap to a huge unsigned offset
  // and substr would throw.
  if (path.size() < 4) return false;
  return lower_case(path.substr(path.size() - 4)) == ".aaf";
}

std::optional<std::string> casebook_in_use() { return casebook_path(casebook_environment()); }

int list_casebook(const std::vector<std::string>& words, std::ostream& out, std::ostream& err) {
  const std::optional<std::string> path = casebook_in_use();
  if (!path) {
    err << "zenqaro: " << no_casebook_message() << "\n";
    return kCasebookNotWritten;
  }
  try {
    const std::vector<AafRecord> records = read_casebook(*path);
    if (const auto warning = casebook_privacy_warning(*path)) err << "zenqaro: " << *warning << "\n";
    const std::vector<std::string> lines = casebook_lines(records, words);
    if (lines.empty()) {
      // The unfiltered records tell an empty casebook from words that match nothing. Both cases
      // return 1, although the reading succeeded.
      err << "zenqaro: " << (records.empty() ? "the casebook " + *path + " holds no chart yet"
                                             : std::string("no chart of the casebook holds those words"))
          << "\n";
      return kCasebookNotWritten;
    }
    // The heading gets the size of the whole casebook, not the number of lines that matched.
    out << casebook_heading(records.size()) << "\n";
    for (const std::string& line : lines) out << line << "\n";
    return kCasebookDone;
  } catch (const IoError& e) {
    err << "zenqaro: " << e.what() << "\n";
    return kCasebookNotWritten;
  }
}

int record_outcome_of(const std::string& number, const std::string& text, const Clock& clock,
                      std::ostream& out, std::ostream& err) {
  // The number is checked before the casebook is looked for, so a malformed one returns 2 even
  // when no casebook is kept.
  const std::optional<size_t> n = record_number(number);
  if (!n) {
    err << "zenqaro: --outcome \"" << number << "\": expected the number of a casebook record "
        << "(zenqaro --casebook lists them)\n";
    return kCasebookRefused;
  }
  const std::optional<std::string> path = casebook_in_use();
  if (!path) {
    err << "zenqaro: " << no_casebook_message() << "\n";
    return kCasebookNotWritten;
  }
  try {
    const std::string date = iso_date(clock.today());
    if (const auto refusal = record_outcome(*path, *n, text, date)) {
      err << "zenqaro: --outcome " << number << ": " << refusal->reason << "\n";
      return kCasebookRefused;
    }
    out << "zenqaro: record " << *n << ": " << outcome_comment(date, text) << "\n";
    return kCasebookDone;
  } catch (const IoError& e) {
    err << "zenqaro: " << e.what() << "\n";
    return kCasebookNotWritten;
  }
}

std::optional<OpenedRecord> open_record(const std::string& record_name,
                                        std::optional<HouseSystem> houses, std::ostream& err,
                                        int& status) {
  std::vector<AafRecord> records;
  size_t number = 1;
  std::string source;
  try {
    // A valid number selects from the casebook; whatever record_number rejects is taken as a file
    // name, so "0" means a file called 0.
    if (const auto n = record_number(record_name)) {
      const std::optional<std::string> path = casebook_in_use();
      if (!path) {
        err << "zenqaro: " << no_casebook_message() << "\n";
        status = kCasebookNotWritten;
        return std::nullopt;
      }
      records = read_casebook(*path);
      number = *n;
      source = "the casebook";
    } else {
      std::string file = record_name;
      // The last colon splits off a number only when a valid one follows it and the part before
      // ends in .aaf: "old.aaf:3" opens record 3 of old.aaf. Otherwise the whole text stays the
      // file name, with record 1.
      const size_t colon = record_name.rfind(':');
      if (colon != std::string::npos && record_number(record_name.substr(colon + 1)) &&
          names_aaf_file(record_name.substr(0, colon))) {
        file = record_name.substr(0, colon);
        number = *record_number(record_name.substr(colon + 1));
      }
      records = read_aaf_file(file);
      source = file;
    }
  } catch (const IoError& e) {
    err << "zenqaro: --open " << record_name << ": " << e.what() << "\n";
    status = kCasebookNotWritten;
    return std::nullopt;
  }
  // This also catches an empty source, where number is 1 and the size 0. Past it number - 1 is a
  // valid index, as record_number yields nothing below 1.
  if (number > records.size()) {
    err << "zenqaro: --open " << record_name << ": " << source << " holds " << records.size()
        << (records.size() == 1 ? " record" : " records") << ", no record " << number << "\n";
    status = kCasebookRefused;
    return std::nullopt;
  }
  const AafRecord& record = records[number - 1];
  std::string note, refusal;
  const std::optional<ChartReplies> replies = replies_of_record(record, houses, note, refusal);
  if (!replies) {
    err << "zenqaro: --open " << record_name << ": record " << number << " is refused: " << refusal << "\n";
    status = kCasebookRefused;
    return std::nullopt;
  }
  OpenedRecord opened{*replies, note};
  // What happened stands under the menu's notes: the last outcome recorded.
  const std::vector<RecordOutcome> outcomes = record_outcomes(record);
  if (!outcomes.empty()) {
    // The outcome goes in front of the note from replies_of_record, with "; " between them only
    // when that note is not empty.
    const std::string outcome = "Outcome " + outcomes.back().date + ": " + outcomes.back().text;
    opened.note = opened.note.empty() ? outcome : outcome + "; " + opened.note;
  }
  if (record.place) opened.replies.place_name = *record.place;
  if (record.country) opened.replies.place_country = *record.country;
  status = kCasebookDone;
  return opened;
}

// Refused records get an entry too, so entry i belongs to record i + 1 of the text. The note is
// dropped, as RecordReplies has no field for it.
std::vector<RecordReplies> replies_of_aaf_text(const std::string& text, std::optional<HouseSystem> houses) {
  std::vector<RecordReplies> all;
  for (const AafRecord& record : read_aaf(text)) {
    RecordReplies r;
    std::string note;
    r.replies = replies_of_record(record, houses, note, r.refusal);
    if (r.replies && record.place) r.replies->place_name = *record.place;
    if (r.replies && record.country) r.replies->place_country = *record.country;
    all.push_back(std::move(r));
  }
  return all;
}

ChartKeeper casebook_keeper(const std::string& path) {
  // The path is captured by value, because the keeper can be called after the argument is gone. An
  // empty string reports success; an IoError is returned as a note instead of reaching the caller
  // as an exception.
  return [path](const ChartState& chart) -> std::string {
    try {
      append_record(path, record_of_chart(chart, chart.place_name, chart.place_country,
                                          iso_8601_local_time(std::time(nullptr))));
      return {};
    } catch (const IoError& e) {
      return "Not kept in the casebook: " + std::string(e.what());
    }
  };
}

}  // namespace zenqaro
