/*
 * Turns four chart options into presets and gives nothing for a value its field would refuse, so
 * that the dialog asks instead. Coordinates leave as text because the checks for typed replies
 * read them again.
 */
#include "entry/entry_presets.h"

#include "entry/entry_checks.h"
#include "platform/machine/number_text.h"

namespace zenqaro {

namespace {

constexpr int kZoneOption = 24;
constexpr int kLongitudeOption = 25;
constexpr int kLatitudeOption = 26;
constexpr int kHouseSystemOption = 27;

// The option as reply text, when it is set and its field takes it without the typed form.
template <typename Check>
std::optional<std::string> coordinate_preset(const ChartState& chart, int option, Check check) {
  const double value = chart.option(option);
  // The ask value -99 is itself within the longitude's range, so it must be caught before the
  // check.
  if (value == kAskValue) return std::nullopt;
  std::string text = number_string(value);
  // Only the range is tested: the option is a number, so an entry of 74.20 no longer has its last
  // zero.
  if (!check(text, false)) return std::nullopt;
  return text;
}

}  // namespace

std::optional<double> zone_preset(const ChartState& chart) {
  const double zone = chart.option(kZoneOption);
  if (zone == kAskValue || !zone_in_range(zone)) return std::nullopt;
  return zone;
}

std::optional<std::string> longitude_preset(const ChartState& chart) {
  return coordinate_preset(chart, kLongitudeOption, check_longitude);
}

std::optional<std::string> latitude_preset(const ChartState& chart) {
  return coordinate_preset(chart, kLatitudeOption, check_latitude);
}

std::optional<HouseSystem> house_system_preset(const ChartState& chart) {
  const double choice = chart.option(kHouseSystemOption);
  if (choice == 1) return HouseSystem::kPlacidus;
  if (choice == 2) return HouseSystem::kRegiomontanus;
  if (choice == 3) return HouseSystem::kKoch;
  return std::nullopt;
}

}  // namespace zenqaro
