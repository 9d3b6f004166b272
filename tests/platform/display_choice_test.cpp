// Which display shows a graphics screen, from the settings and the terminal's answer.
#include "platform/display/display_choice.h"

#include <gtest/gtest.h>

#include "platform/machine/settings.h"

namespace zenqaro {
namespace {

// Checks how the display for a graphics screen is chosen from a forced kind, the presence of a
// desktop and what the terminal says it can show. The table runs choose_display over combinations
// of these. The tests after it cover the step before the choice, whether the terminal is asked at
// all, and the step before that, where PlatformSettings is turned into LiveDisplaySettings.
struct ChoiceCase {
  const char* name;
  std::optional<DisplayKind> forced;
  bool desktop, kitty, sixel;
  DisplayKind expected;
};

class DisplayChoice : public ::testing::TestWithParam<ChoiceCase> {};

TEST_P(DisplayChoice, FollowsTheOrderKittySixelWindowFile) {
  const ChoiceCase& c = GetParam();
  TerminalGraphics answer;
  // The terminal counts as having replied in each case of the table; only what it can show
  // differs.
  answer.answered = true;
  answer.kitty = c.kitty;
  answer.sixel = c.sixel;
  EXPECT_EQ(choose_display(LiveDisplaySettings{c.forced, c.desktop, false}, answer), c.expected);
}

// The first four cases drop one possibility after another, from kitty down to the file. The last
// three force a kind, which wins even where its means are missing: a window without a desktop, or
// sixel on a terminal that reports none.
INSTANTIATE_TEST_SUITE_P(
    Cases, DisplayChoice,
    ::testing::Values(ChoiceCase{"KittyBeforeSixel", {}, true, true, true, DisplayKind::kKitty},
                      ChoiceCase{"SixelBeforeTheWindow", {}, true, false, true, DisplayKind::kSixel},
                      ChoiceCase{"WindowOnADesktop", {}, true, false, false, DisplayKind::kWindow},
                      ChoiceCase{"FileWithoutEither", {}, false, false, false, DisplayKind::kFile},
                      ChoiceCase{"ForcedFileOverKitty", DisplayKind::kFile, true, true, true, DisplayKind::kFile},
                      ChoiceCase{"ForcedWindowWithoutDesktop", DisplayKind::kWindow, false, true, false, DisplayKind::kWindow},
                      ChoiceCase{"ForcedSixelUnanswered", DisplayKind::kSixel, false, false, false, DisplayKind::kSixel}),
    [](const ::testing::TestParamInfo<ChoiceCase>& info) { return std::string(info.param.name); });

TEST(DisplayChoiceSettings, TheTerminalIsAskedUnlessTheWindowOrTheFileIsForced) {
  EXPECT_TRUE(display_needs_terminal_query({}));
  EXPECT_TRUE(display_needs_terminal_query({DisplayKind::kKitty, false, false})) << "for the cell size";
  EXPECT_FALSE(display_needs_terminal_query({DisplayKind::kWindow, true, false}));
  EXPECT_FALSE(display_needs_terminal_query(LiveDisplaySettings::file_only()));
}

// tmux takes the kitty query for the pane's title: inside a multiplexer nothing is asked, and
// the window or the file serves (a forced inline protocol keeps the assumed cell size).
TEST(DisplayChoiceSettings, NothingIsAskedInsideAMultiplexer) {
  for (std::optional<DisplayKind> forced : {std::optional<DisplayKind>{}, std::optional{DisplayKind::kKitty},
                                            std::optional{DisplayKind::kSixel}}) {
    LiveDisplaySettings inside{forced, true, false};
    // The same settings are tried before and after the flag is set, which shows that the
    // multiplexer alone stops the question, even for a forced kitty or sixel.
    EXPECT_TRUE(display_needs_terminal_query(inside));
    inside.multiplexer = true;
    EXPECT_FALSE(display_needs_terminal_query(inside));
  }
  LiveDisplaySettings inside{{}, true, false, true};
  // A default TerminalGraphics stands for a terminal that was not asked. With nothing forced, the
  // desktop flag then decides between window and file.
  EXPECT_EQ(choose_display(inside, TerminalGraphics{}), DisplayKind::kWindow);
  inside.desktop = false;
  EXPECT_EQ(choose_display(inside, TerminalGraphics{}), DisplayKind::kFile);
  PlatformSettings s;
  s.multiplexer = true;
  EXPECT_TRUE(live_display_settings(s).multiplexer);
}

TEST(DisplayChoiceSettings, ComeFromThePlatformSettings) {
  PlatformSettings s;
  s.display = "window";
  s.desktop = true;
  s.screens_given = true;
  const LiveDisplaySettings d = live_display_settings(s);
  // The settings hold the display as text; here it has become a DisplayKind. Left unset, as in the
  // default settings below, it forces nothing.
  EXPECT_EQ(d.forced, DisplayKind::kWindow);
  EXPECT_TRUE(d.desktop);
  EXPECT_TRUE(d.save_files);
  EXPECT_FALSE(live_display_settings(PlatformSettings{}).forced.has_value());
  // Each name is turned into its kind and back, so the two lookups cannot drift apart without
  // failing here.
  for (const char* name : {"kitty", "sixel", "window", "file"})
    EXPECT_STREQ(display_kind_name(*display_kind_named(name)), name);
  EXPECT_FALSE(display_kind_named("x11"));
}

}  // namespace
}  // namespace zenqaro
