// Three fixed charts filled by hand for the section-1 goldens and the point-score check:
//  - New York, an evening in March 1992: Greenwich on the next day, a colour display;
//  - Sydney, a July morning in 1995: a southern chart (the tables read on day 1);
//  - Tromso, just after midnight in December 2001: latitude outside the sunrise tables,
//    Greenwich on the previous day, a monochrome display.
// Positions, cusps and next-day places are plausible values, not an ephemeris; the house texts
// and retrograde marks follow from them by the placement rules.
#pragma once

#include <array>

#include "control/basic_math.h"
#include "control/chart_state.h"
#include "section_1_fixture.h"

namespace zenqaro::testing::section_1 {

struct ChartData {
  const char* question;
  const char* date;
  double year, day_of_year, weekday_index;
  double local_time;
  const char* meridiem;
  double zone, longitude_ddmm;
  const char* longitude_side;
  double latitude_ddmm;
  const char* latitude_side;
  double gmt_time;
  const char* gmt_meridiem;
  AdapterMode adapter_mode;
  std::array<double, 16> longitude;  // points 1..15
  std::array<double, 11> next_day;   // points 1..10
  std::array<double, 13> cusps;      // house_cusp slots 1..12 (10th, 11th, 12th, 1st, ...)
};

inline const ChartData kNewYork{
    "Will I get the job?", "14 MAR 1992", 1992, 73, 3, 7.30, "P.M.", 5, 74.00, "WEST", 40.45,
    "NORTH", 12.30, "A.M. - NEXT DAY.", AdapterMode::kColour640x350,
    {0, 354.6, 352.3, 320.5, 316.8, 160.9, 309.2, 286.5, 288.4, 233.6, 148.4, 280.1, 100.1,
     355.1, 201.3, 108.0},
    {0, 355.6026, 351.95, 321.74, 317.31, 160.78, 309.31, 286.53, 288.42, 233.59, 161.6},
    {0, 108.0, 132.5, 163.0, 201.3, 233.1, 268.4, 288.0, 312.5, 343.0, 21.3, 53.1, 88.4}};

inline const ChartData kSydney{
    "Where is my lost ring?", "02 JUL 1995", 1995, 183, 4, 10.15, "A.M.", -10, 151.12, "EAST",
    33.52, "SOUTH", 12.15, "A.M.", AdapterMode::kTwoColour640x200,
    {0, 100.04, 88.2, 67.5, 160.5, 245.0, 357.8, 297.8, 294.1, 237.9, 158.3, 205.2, 25.2,
     239.76, 181.5, 91.0},
    {0, 101.0, 88.9, 68.72, 161.1, 244.92, 357.795, 297.77, 294.08, 237.89, 171.1},
    {0, 91.0, 121.4, 151.0, 181.5, 212.7, 244.3, 271.0, 301.4, 331.0, 1.5, 32.7, 64.3}};

inline const ChartData kTromso{
    "Should I move?", "21 DEC 2001", 2001, 355, 2, 12.30, "A.M.", -1, 18.57, "EAST", 69.40,
    "NORTH", 11.30, "P.M. - PREV DAY", AdapterMode::kMono720x348,
    {0, 269.2, 275.4, 258.3, 333.9, 117.5, 70.8, 326.5, 307.2, 254.8, 338.6, 95.0, 275.0, 237.8,
     168.4, 87.2},
    {0, 270.22, 277.0, 259.55, 334.6, 117.37, 70.72, 326.53, 307.22, 254.83, 351.8},
    {0, 87.2, 118.5, 143.9, 168.4, 199.0, 235.7, 267.2, 298.5, 323.9, 348.4, 19.0, 55.7}};

inline void fill_chart(ChartState& chart, const ChartData& d) {
  chart.question_text = d.question;
  chart.date_text = d.date;
  chart.chart_year = d.year;
  chart.day_of_year = d.day_of_year;
  chart.weekday_index = d.weekday_index;
  chart.local_time = d.local_time;
  chart.local_meridiem = d.meridiem;
  chart.time_zone = d.zone;
  chart.longitude_ddmm = d.longitude_ddmm;
  chart.longitude_side = d.longitude_side;
  chart.longitude_degrees = hm_to_decimal(d.longitude_ddmm) * (d.longitude_side[0] == 'E' ? -1 : 1);
  chart.latitude_ddmm = d.latitude_ddmm;
  chart.latitude_side = d.latitude_side;
  const double sign = d.latitude_side[0] == 'S' ? -1 : 1;
  chart.latitude_entry = sign * d.latitude_ddmm;
  chart.latitude_degrees = sign * hm_to_decimal(d.latitude_ddmm);
  chart.latitude_whole = INT(d.latitude_ddmm);
  chart.gmt_time = d.gmt_time;
  chart.gmt_meridiem = d.gmt_meridiem;
  chart.adapter_mode = d.adapter_mode;
  chart.house_system = HouseSystem::kRegiomontanus;
  for (size_t p = 1; p <= 15; ++p) chart.point_longitude[p] = d.longitude[p];
  for (size_t p = 1; p <= 10; ++p) chart.next_day_longitude[p] = d.next_day[p];
  for (size_t h = 1; h <= 12; ++h) chart.house_cusp[h] = d.cusps[h];
  chart.ascendant = d.longitude[ASCENDANT_POINT];
  derive_houses_and_marks(chart);
}

}  // namespace zenqaro::testing::section_1
