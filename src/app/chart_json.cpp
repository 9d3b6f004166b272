/*
 * Turns a cast chart into one line of JSON. The section functions read the chart by const
 * reference and return finished values, which chart_json sets in turn; the JSON type keeps
 * insertion order, so the order of the assignments is the order of the keys in the text. The
 * strength tally comes from the caller and feeds both the dignities and the strengths, while the
 * perfection section builds its own ephemeris object.
 */
#include "app/chart_json.h"

#include <nlohmann/json.hpp>

#include "control/basic_math.h"
#include "platform/machine/cp437.h"
#include "platform/machine/plain_text.h"
#include "program/ephemeris_future.h"
#include "report/aspect_table.h"
#include "report/aspects.h"
#include "report/chart_header.h"
#include "report/considerations.h"
#include "report/dignity_table.h"
#include "report/essential_dignities.h"
#include "report/motion_cells.h"
#include "report/perfection.h"
#include "report/planetary_hour.h"
#include "report/receptions.h"

namespace zenqaro {

namespace {

using json = nlohmann::ordered_json;

// An empty object with room for `keys` members: its members stay in the order they are set and
// are stored side by side.
json object(size_t keys) {
  json o = json::object();
  o.get_ref<json::object_t&>().reserve(keys);
  return o;
}

std::string trimmed(std::string_view text) { return std::string(trim_blanks(text)); }

std::string name_of(const ChartState& chart, int p) { return trimmed(chart.point_name(p)); }

// A longitude with its sign, degree and minute as the report prints it ("9 VIR 38").
void add_position(json& into, const ChartState& chart, double longitude) {
  // The full longitude is kept beside the split parts. The four keys set here count towards the
  // caller's reserved room: a cusp adds its house number, hence object(5).
  const SignPosition p = split_longitude(longitude);
  into["longitude"] = longitude;
  into["sign"] = std::string(chart.sign_name(p.sign));
  into["degree"] = p.degree;
  into["minute"] = p.minute;
}

// House numbers 1 to 12 pass through; 0, 13 or anything else outside that range becomes null.
json house_or_null(int house) { return house >= 1 && house <= 12 ? json(house) : json(nullptr); }

const char* house_system_name(HouseSystem system) {
  switch (system) {
    case HouseSystem::kPlacidus: return "Placidus";
    case HouseSystem::kKoch: return "Koch";
    case HouseSystem::kRegiomontanus: return "Regiomontanus";
    case HouseSystem::kNone: break;
  }
  return "";
}

json arguments_of(const ChartState& chart) {
  // A braced list whose elements are all pairs headed by a string becomes a JSON object, here and
  // in the nested entries. Only the question is converted from CP437 at this point.
  return {{"question", utf8_of_cp437(chart.question_text)},
          {"date", chart.date_text},
          {"time", chart.local_time},
          {"meridiem", chart.local_meridiem},
          {"zone", chart.time_zone},
          {"longitude", {{"ddmm", chart.longitude_ddmm}, {"side", chart.longitude_side},
                         {"degrees", chart.longitude_degrees}}},
          {"latitude", {{"ddmm", chart.latitude_ddmm}, {"side", chart.latitude_side},
                        {"degrees", chart.latitude_degrees}}},
          {"place", chart.place_name.empty() ? json(nullptr) : json(chart.place_name)}};
}

json moments_of(const ChartState& chart) {
  const LocalMeanTime lmt = local_mean_time(chart);
  // Julian days begin at noon, so half a day is taken off to count from midnight: day number
  // 2451545 with a GMT day fraction of 0.75 (18:00) gives 2451545.25.
  return {{"julian_day_ut", chart.day_number + chart.gmt_day_fraction - 0.5},
          {"gmt", {{"time", chart.gmt_time}, {"meridiem", chart.gmt_meridiem}}},
          {"local_mean_time", lmt.lmt_hm},
          {"sidereal_time", trimmed(chart.sidereal_time_text)},
          {"ramc", rad_to_deg(chart.ramc)},
          {"obliquity", rad_to_deg(chart.obliquity)}};
}

json points_of(const ChartState& chart) {
  json points = json::array();
  // Relies on the point numbers from SUN to MIDHEAVEN_POINT being consecutive, as they index the
  // chart's arrays directly.
  for (int p = SUN; p <= MIDHEAVEN_POINT; ++p) {
    json point = object(9);
    point["point"] = name_of(chart, p);
    add_position(point, chart, chart.point_longitude[p]);
    point["house"] = house_or_null(chart.point_house[p]);
    point["house_with_allowance"] = house_or_null(chart.point_house_orb[p]);
    point["retrograde"] = chart.retrograde_mark(p) == 'R';
    // Points numbered above MOON get null, so the key is present in every point. Both branches are
    // wrapped in json because the conditional operator needs one common type.
    point["daily_motion"] = p <= MOON
        ? json(daily_motion(chart.point_longitude[p], chart.next_day_longitude[p])) : json(nullptr);
    points.push_back(std::move(point));
  }
  return points;
}

json cusps_of(const ChartState& chart) {
  json cusps = json::array();
  for (int house = 1; house <= 12; ++house) {
    json cusp = object(5);
    cusp["house"] = house;
    add_position(cusp, chart, chart.house_cusp[slot_of_house(house)]);
    cusps.push_back(std::move(cusp));
  }
  return cusps;
}

json planetary_of(const ChartState& chart) {
  // Has to come before the times are worked out: at a latitude outside the sun tables the whole
  // section is null.
  if (!inside_sun_tables(chart.latitude_degrees)) return nullptr;
  const PlanetaryTimes t = planetary_times(chart, local_mean_time(chart));
  return {{"day", trimmed(planetary_day_text(t.day))},
          {"hour", trimmed(planetary_hour_text(t.hour_ruler))},
          {"sunrise_lmt", cut_to_minutes(decimal_to_hm(t.sun.sunrise_hours))},
          {"sunset_lmt", cut_to_minutes(decimal_to_hm(t.sun.sunset_hours))}};
}

json considerations_of(const ChartState& chart) {
  json lines = json::array();
  for (std::string_view line : considerations(chart)) lines.push_back(trimmed(line));
  return lines;
}

json ruler(const ChartState& chart, int planet) {
  return planet == 0 ? json(nullptr) : json(name_of(chart, planet));
}

// Under sign, exaltation, triplicity, term and face a row holds the name of the ruler at the
// point's longitude, not the sign or term itself.
json dignities_of(const ChartState& chart, const StrengthTally& tally) {
  json rows = json::array();
  const bool day = is_day_chart(chart);
  for (int p : {SUN, MOON, MERCURY, VENUS, MARS, JUPITER, SATURN, PART_OF_FORTUNE}) {
    const double lambda = chart.point_longitude[p];
    const int sign = sign_number(lambda);
    json row = object(10);
    row["point"] = chart.point_label[p];
    row["sign"] = ruler(chart, sign_ruler(sign));
    row["exaltation"] = ruler(chart, exaltation_ruler(sign));
    row["triplicity"] = ruler(chart, triplicity_ruler(sign, day));
    row["term"] = ruler(chart, term_ruler(lambda));
    row["face"] = ruler(chart, face_ruler(lambda));
    // The Part of Fortune takes its score from a separate call of the tally, and its row ends at
    // seven keys: speed, orientation and peregrine are left out, not set to null.
    if (p == PART_OF_FORTUNE) {
      row["score"] = tally.fortune_score();
    } else {
      const double motion = daily_motion(lambda, chart.next_day_longitude[p]);
      row["speed"] = std::string(speed_class(p, motion));
      // Orientation is measured against the Sun, so the Sun's own is null while the key remains.
      row["orientation"] = p == SUN ? json(nullptr)
          : json(oriental_of_sun(chart.point_longitude[SUN], lambda) ? "ORIENTAL" : "OCCIDENT");
      row["peregrine"] = !tally.has_dignity(p);
      row["score"] = tally.points(p);
    }
    rows.push_back(std::move(row));
  }
  return rows;
}

json debilities_of(const ChartState& chart) {
  json detriment = json::array(), fall = json::array(), receptions = json::array();
  constexpr int kPlanets[] = {SUN, MOON, MERCURY, VENUS, MARS, JUPITER, SATURN};
  for (int p : kPlanets) {
    if (in_detriment(p, chart.point_longitude[p])) detriment.push_back(name_of(chart, p));
    if (in_fall(p, chart.point_longitude[p])) fall.push_back(name_of(chart, p));
  }
  // Keeping only a < b tests each couple once and no planet with itself: 49 turns, 21 couples. The
  // lower-numbered planet comes first in the pair.
  for (int a : kPlanets)
    for (int b : kPlanets)
      if (a < b && in_mutual_reception(a, chart.point_longitude[a], b, chart.point_longitude[b]))
        receptions.push_back(json::array({name_of(chart, a), name_of(chart, b)}));
  return {{"detriment", detriment}, {"fall", fall}, {"mutual_receptions", receptions}};
}

json strengths_of(const ChartState& chart, const StrengthTally& tally) {
  json strengths = object(7);
  // Insertion order keeps the Moon last in the output. The Part of Fortune's score is found only
  // in its dignities row.
  for (int p : {SUN, MERCURY, VENUS, MARS, JUPITER, SATURN, MOON})
    strengths[chart.point_label[p]] = tally.points(p);
  return strengths;
}

json aspects_of(const ChartState& chart) {
  json aspects = json::array();
  for (int r = 1; r <= 14; ++r) {
    for (int q = 1; q <= 14; ++q) {
      if (!aspect_table_takes(r, q)) continue;
      const double lr = chart.point_longitude[r], lq = chart.point_longitude[q];
      // The aspect is found from the folded separation, while motion_words below takes the plain
      // signed difference lr - lq; the two must not be swapped.
      const AspectFound found = find_aspect(chart, r, q, folded_separation(lr, lq));
      if (found.aspect == NO_ASPECT) continue;
      const std::string words = motion_words(chart, r, q, found.aspect, lr - lq, found.deviation);
      json motion = nullptr;
      // rfind at position 0 is a prefix test on the report's wording, so a change of that wording
      // changes the JSON. With neither prefix motion stays null; partile is looked for anywhere in
      // the text.
      if (words.rfind("app", 0) == 0) motion = "applying";
      if (words.rfind("sep", 0) == 0) motion = "separating";
      json aspect = object(7);
      aspect["from"] = name_of(chart, r);
      aspect["aspect"] = trimmed(chart.aspect_name(found.aspect));
      aspect["to"] = name_of(chart, q);
      aspect["orb"] = found.shown_orb;
      aspect["deviation"] = found.deviation;
      aspect["motion"] = std::move(motion);
      aspect["partile"] = words.find("partile") != std::string::npos;
      aspects.push_back(std::move(aspect));
    }
  }
  return aspects;
}

json judgement_of(const ChartState& chart, const Judgement& j, ChartFuture& future) {
  // Two outcomes carry no date: the same significator on both sides, and no perfection with planet
  // 0. No perfection with a planet set keeps its days and date.
  const bool dated = j.outcome != Outcome::kSameSignificator &&
                     !(j.outcome == Outcome::kNoPerfection && j.planet == 0);
  return {{"result", judgement_text(chart, j, "")},
          {"days", dated ? json(j.days) : json(nullptr)},
          {"date", dated ? json(date_text(future.date_after(j.days))) : json(nullptr)}};
}

json perfection_of(const ChartState& chart) {
  if (!perfection_wanted(chart)) return nullptr;
  // One EphemerisFuture serves both the search and the dates of the judgements, and is built only
  // when the section is wanted.
  EphemerisFuture future(chart);
  const PerfectionSearch search = search_perfections(future);
  const PerfectionTable table = judge_houses(chart, search);
  json houses = json::array();
  for (const HouseJudgement& h : table.houses)
    houses.push_back({{"house", h.house},
                      {"ruler", name_of(chart, h.ruler)},
                      {"with_querent", judgement_of(chart, h.with_querent, future)},
                      {"with_moon", judgement_of(chart, h.with_moon, future)}});
  return {{"querent", name_of(chart, table.querent)}, {"houses", houses}};
}

}  // namespace

std::string chart_json(const ChartState& chart, const StrengthTally& tally) {
  json chart_object = object(13);
  chart_object["format"] = kChartJsonFormat;
  chart_object["arguments"] = arguments_of(chart);
  chart_object["moments"] = moments_of(chart);
  json houses = object(2);
  houses["system"] = house_system_name(chart.house_system);
  houses["note"] = chart.house_system_note.empty() ? json(nullptr) : json(chart.house_system_note);
  chart_object["houses"] = std::move(houses);
  chart_object["points"] = points_of(chart);
  chart_object["cusps"] = cusps_of(chart);
  chart_object["planetary"] = planetary_of(chart);
  chart_object["considerations"] = considerations_of(chart);
  chart_object["dignities"] = dignities_of(chart, tally);
  chart_object["debilities"] = debilities_of(chart);
  chart_object["strengths"] = strengths_of(chart, tally);
  chart_object["aspects"] = aspects_of(chart);
  chart_object["perfection"] = perfection_of(chart);
  // An indent of -1 keeps the object on one line, which a batch's JSON Lines output needs.
  // Non-ASCII text stays as UTF-8, and invalid bytes become U+FFFD where the default handler would
  // throw.
  return chart_object.dump(-1, ' ', false, json::error_handler_t::replace);
}

}  // namespace zenqaro
