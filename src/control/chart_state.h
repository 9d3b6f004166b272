// The chart state: everything the units share about the one chart being worked on.
// Arrays keep the chart's own numbering (slot 0 unused where the numbering starts at 1), so
// that chart.point_longitude[10] is the Moon and chart.house_cusp[4] the ascendant (1st house).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "control/slots.h"

namespace zenqaro {

// Point numbers.
enum Point : int {
  SUN = 1, MERCURY = 2, VENUS = 3, MARS = 4, JUPITER = 5, SATURN = 6, URANUS = 7,
  NEPTUNE = 8, PLUTO = 9, MOON = 10, NORTH_NODE = 11, SOUTH_NODE = 12, PART_OF_FORTUNE = 13,
  ASCENDANT_POINT = 14, MIDHEAVEN_POINT = 15
};

constexpr int kPointSlots = 16;   // 0..15
constexpr int kHouseSlots = 14;   // 0..13
constexpr int kOptionSlots = 31;  // 1..30 used
constexpr int kTableSlots = 295;  // sunrise/sunset 1..294
constexpr int kDayBreakSlots = 43;  // 1..42

// Slot k (from 1) of a fixed-width name table: the `width` characters starting at
// width*(k-1); shorter when the table ends sooner (the last weekday has 7 characters).
std::string_view table_slot(std::string_view table, int k, int width);

// The name tables: each name in a slot of its table's width, padded with blanks (the report and
// the wheel cut their names out of them by slot).
inline constexpr std::string_view kPointNames =
    "SUN       MERCURY   VENUS     MARS      JUPITER   SATURN    URANUS    NEPTUNE   "
    "PLUTO     MOON      NORTH NODESOUTH NODEPART OF F.ASCENDANT MIDHEAVEN ";
inline constexpr std::string_view kSignNames = "ARITAUGEMCANLEOVIRLIBSCOSAGCAPAQUPIS";
inline constexpr std::string_view kHouseNames =
    "10TH11TH12TH 1ST 2ND 3RD 4TH 5TH 6TH 7TH 8TH 9TH    ";
inline constexpr std::string_view kAspectNames =
    "        CONJUNCTSEXTILE SQUARE  TRINE   OPPOSITE";
inline constexpr std::string_view kWeekdayNames =
    "WEDNESDAYTHURSDAY FRIDAY   SATURDAY SUNDAY   MONDAY   TUESDAY";

// The house names and cusps are in slot order, from the 10th house: slot 1 is the 10th house,
// slot 4 the 1st, slot 12 the 9th. 0 (no slot) is no house and back.
constexpr int house_of_slot(int slot) { return slot >= 1 && slot <= 12 ? (slot + 8) % 12 + 1 : 0; }
constexpr int slot_of_house(int house) { return house >= 1 && house <= 12 ? (house + 2) % 12 + 1 : 0; }

// The graphics class of the display as the adapter probe finds it, each numbered as its
// graphics mode is (0 for none).
enum class AdapterMode : int {
  kNone = 0,               // text only: the chartwheel item only beeps
  kTwoColour640x200 = 2,   // 640x200, two colours
  kMono720x348 = 3,        // 720x348 monochrome
  kColour640x350 = 9,      // 640x350, sixteen colours
};

// The house system, by the letter the dialog takes for it; none before the dialog. The house
// computation takes any system but Placidus and Koch as Regiomontanus.
enum class HouseSystem : char { kNone = 0, kPlacidus = 'P', kKoch = 'K', kRegiomontanus = 'R' };
constexpr char letter_of(HouseSystem system) { return static_cast<char>(system); }

// Day number of a Wednesday, from which weekday_index counts.
constexpr double kWednesdayDayNumber = 2411369;
// The astronomical unit in kilometres.
constexpr double kAstronomicalUnit = 149597870;

struct ChartState {
  // Name tables (built by reset, never changed).
  std::string point_names, sign_names, house_names, aspect_names, weekday_names;
  std::string_view point_name(int k) const { return table_slot(point_names, k, 10); }
  std::string_view sign_name(int k) const { return table_slot(sign_names, k, 3); }
  std::string_view house_name(int k) const { return table_slot(house_names, k, 4); }
  std::string_view aspect_name(int k) const { return table_slot(aspect_names, k, 8); }
  std::string_view weekday_name(int k) const { return table_slot(weekday_names, k, 9); }

  // Computed per-point and per-house data.
  Slots<double, kPointSlots> point_longitude{};
  Slots<double, kPointSlots> next_day_longitude{};
  Slots<double, kHouseSlots> house_cusp{};   // slot order of house_names
  std::string retrograde_marks;                   // 15 characters, character i for point i
  std::string house_text;                         // 15 slots of 10
  std::string house_text_orb;                     // same, with the cusp allowance of option 22
  // The houses of house_text and house_text_orb as numbers: point i is in house point_house[i]
  // (1..12; 0 while it has none, as the ascendant and the midheaven).
  Slots<int, kPointSlots> point_house{};
  Slots<int, kPointSlots> point_house_orb{};
  // The short names of the points as the report writes them ("SUN" .. "MOON", "NN",
  // "PART F.", "ASCENDANT"); the south node's and the midheaven's are empty.
  Slots<std::string, kPointSlots> point_label{};

  // Slot i (from 1) of the house texts.
  std::string_view house_text_slot(int i) const { return table_slot(house_text, i, 10); }
  std::string_view house_text_orb_slot(int i) const { return table_slot(house_text_orb, i, 10); }
  // Puts point p in house n (1..12): its number, and its slot of the house text as the report
  // prints it ("10TH HOUSE", " 1ST HOUSE"). With no house (0) the point keeps the house it has
  // and only the slot's " HOUSE" is written.
  void place_in_house(int p, int n);
  void place_in_house_orb(int p, int n);
  // Character i (from 1) of retrograde_marks.
  char retrograde_mark(int i) const { return retrograde_marks[i - 1]; }

  // Values computed by the ephemeris.
  double weekday_index = 0;
  double ascendant = 0;
  double mean_node = 0;
  double true_node = 0;
  std::string sidereal_time_text;

  // Start-up data tables.
  Slots<double, kTableSlots> sunrise_table{};
  Slots<double, kTableSlots> sunset_table{};
  Slots<int16_t, kDayBreakSlots> day_breaks{};
  Slots<int16_t, 13> month_length{};

  // Chart fields (the chart-entry dialog).
  std::string question_text;
  std::string date_text;
  double chart_day = 0, chart_month = 0, chart_year = 0, day_of_year = 0;
  double local_time = 0;
  std::string local_meridiem;
  double time_zone = 0;
  double gmt_time = 0;
  std::string gmt_meridiem;
  double gmt_day_fraction = 0;
  double longitude_ddmm = 0, longitude_degrees = 0;
  std::string longitude_side;
  double latitude_entry = 0, latitude_ddmm = 0, latitude_degrees = 0;
  std::string latitude_side;
  double latitude_whole = 0;
  HouseSystem house_system = HouseSystem::kNone;
  // The place the chart was cast for (its zone, longitude and latitude), in UTF-8; empty when
  // they were typed. The report never prints it; the chart page and the kept record do.
  std::string place_name, place_country;

  // The display the adapter probe found, and the options.
  AdapterMode adapter_mode = AdapterMode::kNone;
  Slots<double, kOptionSlots> options{};
  // The note that the chosen house system has no cusps at this latitude (Regiomontanus is
  // used instead); empty when there is none. The menu shows it for the whole chart.
  std::string house_system_note;
  // The note that the local time typed was skipped or shown twice by the clocks of the place
  // the chart is cast for, and how it is taken; empty when there is none. The menu shows it
  // under the house note.
  std::string clock_change_note;
  // The note of the chart's kept record: what happened (a recorded outcome), a Julian day that
  // decided its moment, or a record that could not be kept; under the clocks' note.
  std::string record_note;

  // Derived by the ephemeris: day number and times of the chart, the sidereal time, the
  // RAMC and obliquity (radians) and the midheaven (degrees).
  double day_number = 0;
  double centuries_1900 = 0;  // Julian centuries from JD 2415020.0
  double centuries_2000 = 0;  // Julian centuries from JD 2451545.0
  double greenwich_sidereal_time = 0;  // days, not reduced
  double ramc = 0;
  double obliquity = 0;
  double midheaven = 0;

  // Option n (1..30).
  double option(int n) const { return options[n]; }
  // The byte whose code is option n (the printer codes): the value rounded to a whole number,
  // a half to the even neighbour, and its low eight bits.
  char option_byte(int n) const;
};

// Empty the whole state and initialise the name tables, texts and start-up data tables.
// Option defaults and OPTIONS.FIL are loaded by the start-up sequence (load_options), which
// needs the screen for its messages.
void reset(ChartState& chart);

}  // namespace zenqaro
