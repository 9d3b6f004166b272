// The command line's casebook: the list (--casebook [WORDS]), a kept record opened again
// (--open N, FILE.aaf, FILE.aaf:N), an outcome recorded (--outcome N TEXT), and the keeper that
// appends every chart the dialog accepts.
#pragma once

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "entry/chart_replies.h"
#include "platform/machine/clock.h"
#include "program/program.h"

namespace zenqaro {

// Exit statuses: 0 done, 1 the casebook or file could not be read or written, 2 refused.
inline constexpr int kCasebookDone = 0;
inline constexpr int kCasebookNotWritten = 1;
inline constexpr int kCasebookRefused = 2;

// True for a file name that ends in .aaf, in any letter case.
bool names_aaf_file(const std::string& path);

// The casebook's path from the environment; nothing when ZENQARO_CASEBOOK=off or no folder is
// known.
std::optional<std::string> casebook_in_use();

// The numbered list of the casebook's records that hold every word, newest last, on `out`.
int list_casebook(const std::vector<std::string>& words, std::ostream& out, std::ostream& err);

// Records what happened to casebook record `number` (its text as given), dated by the clock.
int record_outcome_of(const std::string& number, const std::string& text, const Clock& clock,
                      std::ostream& out, std::ostream& err);

// A record opened again: the replies that cast it and the note the menu shows for it (its last
// outcome, the Julian day that decided its moment).
struct OpenedRecord {
  ChartReplies replies;
  std::string note;
};
// The record --open names in `record_name` (N: the casebook's N-th; FILE.aaf or FILE.aaf:N:
// that file's first or N-th), as replies through the dialog's checks; `houses` gives a record
// that names no house system its own (else Regiomontanus). Nothing, with the message on `err`
// and `status` set, when it cannot be opened.
std::optional<OpenedRecord> open_record(const std::string& record_name,
                                        std::optional<HouseSystem> houses, std::ostream& err,
                                        int& status);

// The replies of every record of an AAF text (a batch file), by record: the replies, or why the
// record is refused.
struct RecordReplies {
  std::optional<ChartReplies> replies;
  std::string refusal;
};
std::vector<RecordReplies> replies_of_aaf_text(const std::string& text, std::optional<HouseSystem> houses);

// Appends each chart the dialog accepts to the casebook at `path`; a record that cannot be kept
// gives the menu's note that says so, and the casebook stays as it was.
ChartKeeper casebook_keeper(const std::string& path);

}  // namespace zenqaro
