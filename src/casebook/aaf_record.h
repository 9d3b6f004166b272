// Records of the astrological data exchange format (AAF), read and written.
//
// An AAF file is text: a record is a run of lines ("chunks"), each starting in column 1 with
// `#ID:` and holding comma-separated fields, blanks around a field ignored, `*` for a field not
// known, no field holding a comma. `#:` starts a comment line. A record begins with
//
//   #A93:name,first name,type,d.m.y,hh:mm,place,country
//   #B93:Julian day (UT),latitude,longitude,zone,summer time
//
// for example `#A93:WILL IT RAIN,*,e,2.9.1990,14:45,New York,USA` and
// `#B93:2448137.322917,40n43,74w00,5hw00,0`. The type is `e` for an event (`m` and `f` are
// people); latitudes are written 40n43 or 33s52, longitudes 74w00 or 14e40 (seconds may follow
// as 40n43:30); the zone is 5hw00 (5 hours west of Greenwich), 1he00 or `*`; the summer-time
// flag is 0, 1 (one hour ahead of the zone) or L (local mean time). Where the Julian day and
// the A93 date and time disagree, the Julian day holds. `#COM:` holds a comment line.
//
// Zenqaro's own chunk, which other programs skip as a chunk they do not know:
//
//   #ZQ1:house system,time of casting,zone
//
// the house system as the dialog's letter (P, K or R); the time the chart was cast, as ISO 8601
// local time with its offset ("2027-01-05T14:45:00+01:00"); and the zone in hours behind
// Greenwich as the dialog took it ("4.933889") where the B93 zone, in whole minutes, rounds it,
// else `*`. Any field may be `*`.
//
// The reader is lenient: CR LF, LF or a lone CR ends a line; the text may be UTF-8 or Latin-1
// (a byte that does not begin a well-formed UTF-8 character is read as Latin-1), and a UTF-8
// byte-order mark is skipped; records of any type, chunks of other programs, comments and lines
// that are no chunk at all are taken. Fields are UTF-8 once read. The writer writes UTF-8 with
// LF line ends.
#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "control/chart_state.h"

namespace zenqaro {

// A calendar date, d.m.y; years counted astronomically (0 is 1 B.C.).
struct AafDate {
  int day = 0, month = 0, year = 0;
  friend bool operator==(const AafDate&, const AafDate&) = default;
};

// A clock time, hh:mm (and :ss when a record gives seconds).
struct AafClock {
  int hours = 0, minutes = 0, seconds = 0;
  friend bool operator==(const AafClock&, const AafClock&) = default;
};

// An angle and its side: 'n' or 's' for a latitude, 'w' or 'e' for a longitude.
struct AafAngle {
  int degrees = 0, minutes = 0, seconds = 0;
  char side = 'n';
  friend bool operator==(const AafAngle&, const AafAngle&) = default;
};

// A zone: hours and minutes west ('w') or east ('e') of Greenwich.
struct AafZone {
  int hours = 0, minutes = 0;
  char side = 'w';
  friend bool operator==(const AafZone&, const AafZone&) = default;
};

// A line of a record that is not read into fields: a comment (#COM:, its text after the colon)
// or any other line starting with '#' — another program's chunk, a second chunk of a kind the
// record has already, a `#:` comment line — kept whole, without its line end.
struct AafLine {
  enum class Kind { kComment, kOther };
  Kind kind = Kind::kComment;
  std::string text;
  friend bool operator==(const AafLine&, const AafLine&) = default;
};

struct AafRecord {
  // #A93:
  std::optional<std::string> name, first_name, type;
  std::optional<AafDate> date;
  std::optional<AafClock> time;
  std::optional<std::string> place, country;
  // #B93:
  std::optional<double> julian_day;  // UT
  std::optional<AafAngle> latitude, longitude;
  std::optional<AafZone> zone;
  std::optional<char> summer_time;  // '0', '1' or 'L'
  // #ZQ1:
  std::optional<HouseSystem> house_system;
  std::optional<std::string> cast_at;
  std::optional<double> exact_zone;  // hours behind Greenwich
  // The comments and other lines, in the order of the text.
  std::vector<AafLine> lines;
  // Fields that were written but could not be read in their field's form, by the field's name
  // ("date", "time", "julian day", "latitude", "longitude", "zone", "summer time", "houses",
  // "exact zone") with the text as written; such a field counts as not known.
  std::map<std::string, std::string> unread_fields;

  // Where the record lies in the text it was read from, in bytes: from the start of its first
  // chunk to the start of the next record (or the end of the text); `insert_at` is the end of
  // its last chunk line with that line's end (`#:` comment lines after it, which may as well
  // introduce the next record, not counted), where a new line of the record goes. `line_end`
  // is the record's own ("\n" or "\r\n"; a lone CR counts as "\r"), and `ends_open` tells that
  // its last chunk line is the last line of the text and has no line end.
  size_t begin = 0, end = 0, insert_at = 0;
  std::string line_end = "\n";
  bool ends_open = false;
};

// Every record of an AAF text, in the order of the text. Lines before the first record belong
// to none. A record starts at each #A93: line, and at a #B93: line that follows no A93 or a
// record that has its B93 already.
std::vector<AafRecord> read_aaf(std::string_view text);

// The record's lines as an AAF text: #A93:, #B93:, then #ZQ1: when any of its fields is known,
// then the comments and other lines in their order; each line ends with LF. Text fields hold
// no comma (a comma becomes ';') and no line end or control character (each becomes a blank);
// an empty field is written `*`.
std::string aaf_text(const AafRecord& record);

}  // namespace zenqaro
