// The stand-in PC's settings from the environment, and the clock they choose.
#include "platform/machine/settings.h"

#include <gtest/gtest.h>

#include <chrono>
#include <initializer_list>
#include <utility>
#include <map>
#include <optional>
#include <string>

#include "platform/machine/clock.h"
#include "support/temp_dir.h"

namespace zenqaro {
namespace {

TEST(PlatformSettingsTest, DefaultsWhenNothingIsSet) {
  // The lookup answers nullopt for whatever name it is asked, so the values below are defaults and
  // do not depend on the environment the tests run in.
  const auto s = PlatformSettings::from_lookup([](const char*) { return std::optional<std::string>(); });
  EXPECT_EQ(s.adapter, "ega");
  EXPECT_EQ(s.printer, "LPT1.PRN");
  EXPECT_EQ(s.screens, ".");
  EXPECT_FALSE(s.clock.has_value());
  EXPECT_TRUE(s.warnings.empty());
}

// Stands in for the environment: a name missing from the map gives nullopt, while a name mapped to
// "" gives an optional holding an empty string, so tests can tell an unset variable from an empty
// one. The lambda holds the map by reference and must not be used after this call.
PlatformSettings settings_from(const std::map<std::string, std::string>& vars) {
  return PlatformSettings::from_lookup([&](const char* name) -> std::optional<std::string> {
    auto it = vars.find(name);
    if (it == vars.end()) return std::nullopt;
    return it->second;
  });
}

// A fonts folder that holds the fonts of the named files (empty files do: only their
// presence is looked at before a screen is drawn).
struct FontFolder {
  explicit FontFolder(std::initializer_list<const char*> names) {
    for (const char* name : names) testing::write_file(dir.file(name), "");
  }
  std::string path() const { return dir.path().string(); }
  testing::TempDir dir;
};

TEST(PlatformSettingsTest, ValuesAreTakenFromTheVariables) {
  const FontFolder fonts({"Lat15-VGA14.psf.gz", "Lat15-VGA8.psf.gz"});
  // The adapter is written with a capital to show that its name is lowered to "hercules"; the
  // printer, folder and clock texts come back unchanged.
  const auto s = settings_from({{"ZENQARO_ADAPTER", "Hercules"},
                                {"ZENQARO_PRINTER", "|lpr -P office"},
                                {"ZENQARO_SCREENS", "/tmp/shots"},
                                {"ZENQARO_FONTS", fonts.path()},
                                {"ZENQARO_CLOCK", "23:59:07"}});
  EXPECT_EQ(s.adapter, "hercules");
  EXPECT_EQ(s.printer, "|lpr -P office");
  EXPECT_EQ(s.screens, "/tmp/shots");
  // The folder is kept because it holds both fonts; with one of them missing, the system's folder
  // would take its place and a warning would be added.
  EXPECT_EQ(s.fonts, fonts.path());
  EXPECT_EQ(s.clock, "23:59:07");
  EXPECT_TRUE(s.warnings.empty());
}

TEST(PlatformSettingsTest, ValuesNotUnderstoodAreWarnedAboutAndLeftAtTheirDefaults) {
  const auto s = settings_from({{"ZENQARO_ADAPTER", "vga"}, {"ZENQARO_CLOCK", "24:00:00"}, {"ZENQARO_PRINTER", ""}});
  EXPECT_EQ(s.adapter, "ega");
  EXPECT_FALSE(s.clock.has_value());
  EXPECT_EQ(s.printer, "LPT1.PRN");
  // Three settings give two warnings: the adapter and the clock are refused, while the empty
  // printer name counts as not set and falls back silently.
  EXPECT_EQ(s.warnings.size(), 2u);
}

TEST(PlatformSettingsTest, TheDisplayIsForcedByNameAndABadNameIsWarnedAbout) {
  // The display's name is matched whatever its case, and a WAYLAND_DISPLAY that is set is enough
  // to mark a desktop.
  const auto forced = settings_from({{"ZENQARO_DISPLAY", "Sixel"}, {"WAYLAND_DISPLAY", "wayland-0"}});
  EXPECT_EQ(forced.display, "sixel");
  EXPECT_TRUE(forced.desktop);
  EXPECT_FALSE(forced.screens_given) << "the screens folder left at its default saves only for the file display";
  EXPECT_TRUE(forced.warnings.empty());

  const auto bad = settings_from({{"ZENQARO_DISPLAY", "vga"}, {"ZENQARO_SCREENS", "/tmp/shots"}});
  EXPECT_FALSE(bad.display.has_value()) << "a bad name chooses as if nothing were set";
  EXPECT_FALSE(bad.desktop);
  // This tells whether the variable was given, not whether its value is usable, and the bad
  // display name beside it has no effect on it.
  EXPECT_TRUE(bad.screens_given);
  // ASSERT stops the test here if the list is empty, since reading element 0 below would then be
  // undefined.
  ASSERT_EQ(bad.warnings.size(), 1u);
  EXPECT_EQ(bad.warnings[0],
            "ZENQARO_DISPLAY=vga is not one of kitty, sixel, window, file; choosing by the terminal and the desktop");
}

// A fonts folder without the console fonts would leave every text over graphics undrawn: the
// warning names the setting and the fonts it lacks, and the system's folder serves.
TEST(PlatformSettingsTest, AFontsFolderWithoutTheFontsIsWarnedAboutAndTheSystemsServes) {
  const FontFolder only_small({"Lat15-VGA8.psf.gz"});
  const FontFolder only_large({"Lat15-VGA14.psf.gz"});
  struct Case {
    std::string folder;
    std::string lacks;
  };
  // A folder that does not exist and one that exists without the fonts get the same wording. With
  // one font present, just the other is named.
  const Case cases[] = {
      {"/nonexistent", "has no Lat15-VGA14.psf.gz and no Lat15-VGA8.psf.gz"},
      {"/etc", "has no Lat15-VGA14.psf.gz and no Lat15-VGA8.psf.gz"},
      {only_small.path(), "has no Lat15-VGA14.psf.gz"},
      {only_large.path(), "has no Lat15-VGA8.psf.gz"},
  };
  for (const Case& c : cases) {
    const auto s = settings_from({{"ZENQARO_FONTS", c.folder}});
    EXPECT_EQ(s.fonts, "/usr/share/consolefonts") << c.folder;
    ASSERT_EQ(s.warnings.size(), 1u) << c.folder;
    // The whole text is compared, so the wording is part of the contract: a folder with just the
    // small font gives its path, "has no Lat15-VGA14.psf.gz", then the folder used instead.
    EXPECT_EQ(s.warnings[0], "ZENQARO_FONTS=" + c.folder + " " + c.lacks + "; using /usr/share/consolefonts");
  }
}

// The printer's time-out is given in seconds, a decimal number read whatever the locale's decimal
// sign; one that is not a number of seconds from 0.1 to 3600 is warned about and the ten
// seconds serve.
TEST(PlatformSettingsTest, ThePrinterTimeOutIsGivenInSeconds) {
  using std::chrono::milliseconds;
  EXPECT_EQ(settings_from({}).printer_time_out, milliseconds(10000));
  // Both limits are accepted: ".1" is 100 ms and "3600" is 3600000 ms. A digit may be missing on
  // one side of the point, leading zeros do not matter, and "0.1234" comes to whole milliseconds,
  // 123.
  const std::pair<const char*, milliseconds> taken[] = {
      {"0.3", milliseconds(300)}, {"2", milliseconds(2000)},  {"2.5", milliseconds(2500)},
      {".1", milliseconds(100)},  {"12.", milliseconds(12000)}, {"0.1234", milliseconds(123)},
      {"3600", milliseconds(3600000)}, {"007", milliseconds(7000)}};
  for (const auto& [text, time_out] : taken) {
    const auto s = settings_from({{"ZENQARO_PRINTER_TIMEOUT", text}});
    EXPECT_EQ(s.printer_time_out, time_out) << text;
    EXPECT_TRUE(s.warnings.empty()) << text;
  }
  // "0.09" (90 ms) and "3600.001" (3600001 ms) lie just outside the limits, and the twenty nines
  // exceed a 64-bit integer. The rest fail by form: a sign, a comma, a second point, no digits, a
  // unit or a leading space.
  for (const char* bad : {"0", "0.09", "3600.001", "99999999999999999999", "-1", "1,5", "1.2.3", ".", "ten", "5s", " 5"}) {
    const auto s = settings_from({{"ZENQARO_PRINTER_TIMEOUT", bad}});
    EXPECT_EQ(s.printer_time_out, milliseconds(10000)) << bad;
    ASSERT_EQ(s.warnings.size(), 1u) << bad;
    EXPECT_EQ(s.warnings[0], "ZENQARO_PRINTER_TIMEOUT=" + std::string(bad) +
                                 " is not a number of seconds from 0.1 to 3600; using 10");
  }
}

TEST(PlatformSettingsTest, TmuxAndScreenAreToldByTheirVariablesOrTheTerminalType) {
  EXPECT_FALSE(settings_from({{"TERM", "xterm-256color"}}).multiplexer);
  EXPECT_FALSE(settings_from({{"TMUX", ""}}).multiplexer) << "an empty setting is no setting";
  // TMUX decides on its own, although TERM names a plain xterm.
  EXPECT_TRUE(settings_from({{"TMUX", "/tmp/tmux-0/default,123,0"}, {"TERM", "xterm-256color"}}).multiplexer);
  EXPECT_TRUE(settings_from({{"STY", "123.pts-0.host"}}).multiplexer);
  EXPECT_TRUE(settings_from({{"TERM", "screen-256color"}}).multiplexer) << "tmux over ssh";
  EXPECT_TRUE(settings_from({{"TERM", "tmux-256color"}}).multiplexer);
}

TEST(PlatformSettingsTest, TimeOfDayMustBeTwoDigitsEach) {
  // The three numbers differ, so fields read in the wrong order would show.
  const auto t = parse_time_of_day("07:05:09");
  ASSERT_TRUE(t);
  EXPECT_EQ(t->hours, 7);
  EXPECT_EQ(t->minutes, 5);
  EXPECT_EQ(t->seconds, 9);
  // The values 24, 60 and 60 are each one past the last valid hour, minute and second; the
  // trailing space shows that the whole text must match.
  for (const char* bad : {"7:05:09", "07:60:00", "07:00:60", "24:00:00", "07-05-09", "07:05:09 ", "", "aa:bb:cc"})
    EXPECT_FALSE(parse_time_of_day(bad)) << bad;
}

// A moment fixes the date as well; the time of day alone leaves the system's date.
TEST(PlatformSettingsTest, ClockSettingIsATimeOfDayOrAMomentWithItsDate) {
  const auto moment = parse_clock_setting("2024-02-29 07:05:09");
  ASSERT_TRUE(moment && moment->date);
  // Packing the fields into one number checks all three at once: 2024 * 10000 + 2 * 100 + 29 =
  // 20240229. The date is a leap day, which the same day in 2023 below is not.
  EXPECT_EQ(moment->date->year * 10000 + moment->date->month * 100 + moment->date->day, 20240229);
  EXPECT_EQ(moment->time.hours * 10000 + moment->time.minutes * 100 + moment->time.seconds, 70509);
  const auto time_only = parse_clock_setting("07:05:09");
  ASSERT_TRUE(time_only);
  EXPECT_FALSE(time_only->date);
  for (const char* bad : {"2023-02-29 07:05:09", "2024-13-01 07:05:09", "2024-04-31 07:05:09",
                          "0000-01-01 00:00:00", "2024-1-01 07:05:09", "2024-01-01T07:05:09",
                          "2024-01-01 24:00:00", "2024-01-01", "2024-01-01  07:05:09"})
    EXPECT_FALSE(parse_clock_setting(bad)) << bad;

  PlatformSettings s = settings_from({{"ZENQARO_CLOCK", "1990-09-02 14:45:00"}});
  EXPECT_TRUE(s.warnings.empty());
  const auto clock = make_clock(s);
  EXPECT_EQ(clock->now().hours, 14);
  EXPECT_EQ(clock->today().year * 10000 + clock->today().month * 100 + clock->today().day, 19900902);
  // Setting the field directly skips from_lookup, so make_clock has to read the text itself.
  s.clock = "14:45:00";
  // The day is left out of the comparison, so a midnight passing between the two readings within a
  // month does not matter.
  const ClockDate today = make_clock(s)->today(), system = system_date();
  EXPECT_TRUE(today.year == system.year && today.month == system.month) << "the system's date";
  EXPECT_FALSE(settings_from({{"ZENQARO_CLOCK", "1990-02-30 14:45:00"}}).warnings.empty());
}

TEST(PlatformSettingsTest, FixedClockFromTheSettingsOtherwiseTheSystemClock) {
  PlatformSettings s;
  s.clock = "10:30:15";
  const TimeOfDay fixed = make_clock(s)->now();
  // 10 * 10000 + 30 * 100 + 15 = 103015.
  EXPECT_EQ(fixed.hours * 10000 + fixed.minutes * 100 + fixed.seconds, 103015);
  s.clock.reset();
  const TimeOfDay now = make_clock(s)->now();
  // The system's time cannot be known beforehand, so just the ranges are checked.
  EXPECT_TRUE(now.hours >= 0 && now.hours < 24 && now.minutes >= 0 && now.minutes < 60 && now.seconds >= 0 &&
              now.seconds < 60);
}

}  // namespace
}  // namespace zenqaro
