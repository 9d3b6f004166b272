// The casebook as a numbered list, newest last, and the search that narrows it by words.
#pragma once

#include <string>
#include <vector>

#include "casebook/aaf_record.h"

namespace zenqaro {

// Whether the record's question or comments hold every word (each as a part of them), with
// case and accents ignored as place names are matched: "munchen" finds "MÜNCHEN". Words that
// fold to nothing are ignored; no words keep every record.
bool record_holds_words(const AafRecord& record, const std::vector<std::string>& words);

// One line for each record that holds the words, in the casebook's order and under its number
// in the whole casebook (so that --open N opens the record listed as N), in UTF-8:
//
//   NN  DD MON YYYY  HH:MM  PLACE (24 columns)        H  O  QUESTION
//    2  02 SEP 1990  14:45  New York, USA             P  +  WILL IT RAIN
//
// the number right-aligned to the width of the highest number; the local date and time (24-hour
// clock) as record_moment gives them, "?" when the record does not give them; the place and
// country, else the coordinates ("40n43 74w00"), else the country, else "?", cut to 24 columns
// with "…"; the house system's letter, "-" for none; "+" when an outcome is recorded; the
// question (record_question). Lines end without blanks.
std::vector<std::string> casebook_lines(const std::vector<AafRecord>& records,
                                        const std::vector<std::string>& words);

// The heading over casebook_lines for a casebook of `count` records, in the same columns.
std::string casebook_heading(size_t count);

}  // namespace zenqaro
