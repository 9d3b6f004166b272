// The whole chartwheel on each screen, compared with reviewed pictures, and its question prompt.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "platform/graphics/png_writer.h"
#include "support/machine_fixture.h"
#include "wheel_fixture.h"

namespace zenqaro {
namespace {

using testing::read_png_rgb;
using testing::TempDir;
using testing::WheelRig;

struct ScreenCase {
  const char* name;
  AdapterMode adapter_mode;
  int width, height;
};
void PrintTo(const ScreenCase& c, std::ostream* os) { *os << c.name; }

class ChartwheelGolden : public ::testing::TestWithParam<ScreenCase> {};

// The New York chart's wheel, pixel for pixel as the reviewed picture in tests/wheel/golden
// (rewritten only with ZENQARO_UPDATE_GOLDENS=1, and then looked at before committing).
TEST_P(ChartwheelGolden, MatchesTheReviewedPicture) {
  const ScreenCase& c = GetParam();
  WheelRig rig(c.adapter_mode, "JOB?\n");
  const auto g = rig.draw();
  ASSERT_EQ(g->width(), c.width);
  ASSERT_EQ(g->height(), c.height);
  TempDir dir;
  const std::string drawn = save_screen_png(*g, dir.path().string(), "wheel");
  const std::string golden = std::string(ZENQARO_WHEEL_GOLDEN_DIR) + "/" + c.name + ".png";
  const char* update = std::getenv("ZENQARO_UPDATE_GOLDENS");
  if (update && std::string(update) == "1") {
    std::filesystem::copy_file(drawn, golden, std::filesystem::copy_options::overwrite_existing);
    GTEST_SKIP() << "rewrote " << golden << ": look at it before committing it";
  }
  const auto expected = read_png_rgb(golden);
  const auto actual = read_png_rgb(drawn);
  ASSERT_EQ(expected.width, c.width) << "missing or unreadable " << golden;
  ASSERT_EQ(actual.height, expected.height);
  size_t differing = 0, first = 0;
  for (size_t i = 0; i < actual.rgb.size(); i += 3)
    if (actual.rgb[i] != expected.rgb[i] || actual.rgb[i + 1] != expected.rgb[i + 1] ||
        actual.rgb[i + 2] != expected.rgb[i + 2])
      if (differing++ == 0) first = i / 3;
  EXPECT_EQ(differing, 0u) << "first at x = " << first % static_cast<size_t>(c.width)
                           << ", y = " << first / static_cast<size_t>(c.width);
}

INSTANTIATE_TEST_SUITE_P(Screens, ChartwheelGolden,
                         ::testing::Values(ScreenCase{"wheel_640x350", AdapterMode::kColour640x350, 640, 350},
                                           ScreenCase{"wheel_720x348", AdapterMode::kMono720x348, 720, 348},
                                           ScreenCase{"wheel_640x200", AdapterMode::kTwoColour640x200, 640, 200}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Chartwheel, QuestionPromptOnlyOnTheFirstShowing) {
  WheelRig rig(AdapterMode::kColour640x350, "JOB?\n");
  auto first = rig.draw();
  EXPECT_EQ(rig.wheel.question, "JOB?");
  EXPECT_TRUE(rig.wheel.glyphs_ready);
  // The second showing reads nothing: the next key is still waiting.
  rig.input.str("x");
  rig.input.clear();
  auto second = rig.draw();
  EXPECT_EQ(rig.keys.read_key(), "x");
  EXPECT_EQ(rig.wheel.question, "JOB?");
  EXPECT_TRUE(std::equal(first->pixels().begin(), first->pixels().end(), second->pixels().begin()));
}

TEST(Chartwheel, AQuestionThatFitsIsNeverAskedFor) {
  WheelRig rig(AdapterMode::kColour640x350, "x", "Job?\n02 SEP 1990\n2.45\nP\n5\n74.00\n40.43\nP\n\r");
  rig.draw();
  EXPECT_EQ(rig.wheel.question, "Job?");
  EXPECT_EQ(rig.keys.read_key(), "x");
}

TEST(Chartwheel, ALongAnswerIsAskedForAgainAndAnEmptyOneAccepted) {
  WheelRig rig(AdapterMode::kTwoColour640x200, "THIRTEEN CHARS\n\n");
  rig.draw();
  EXPECT_EQ(rig.wheel.question, "");
}

bool glyphs_loaded(const WheelState& glyphs) {
  for (const auto& image : glyphs.images)
    if (image.width != 9 || image.height != 9 || image.pixels.size() != 81) return false;
  return true;
}
bool glyphs_empty(const WheelState& glyphs) {
  for (const auto& image : glyphs.images)
    if (!image.pixels.empty()) return false;
  return true;
}

// The first showing of each chart reads the glyph images into their buffers and asks for a long
// question; a later showing of the same chart uses what it has. The buffers are emptied before
// each showing, so that only a showing that loads them fills them.
TEST(Chartwheel, ANewChartLoadsTheGlyphsAndAsksAgain) {
  WheelRig rig(AdapterMode::kColour640x350, "JOB?\n");
  rig.draw();
  EXPECT_TRUE(glyphs_loaded(rig.wheel));
  EXPECT_EQ(rig.wheel.question, "JOB?");

  rig.wheel.images = {};
  rig.input.str("x");
  rig.input.clear();
  rig.draw();
  EXPECT_TRUE(glyphs_empty(rig.wheel)) << "the second showing loaded the glyphs again";
  EXPECT_EQ(rig.keys.read_key(), "x") << "the second showing asked for the question";

  // The same long question for a new chart: asked for again, and the glyphs loaded again.
  rig.input.str(std::string(testing::kNewYorkReplies) + "HIRED?\n");
  rig.input.clear();
  rig.enter_chart(AdapterMode::kColour640x350);
  rig.wheel.images = {};
  rig.draw();
  EXPECT_TRUE(glyphs_loaded(rig.wheel));
  EXPECT_EQ(rig.wheel.question, "HIRED?");
}

// Without its font every text step fails; the wheel is drawn all the same.
TEST(Chartwheel, AFailingTextStepIsSkipped) {
  WheelRig rig(AdapterMode::kColour640x350, "JOB?\n");
  TempDir no_fonts;
  const auto g = rig.draw(no_fonts.path().string());
  EXPECT_EQ(g->text_row(1).substr(0, 7), std::string(7, ' '));
  EXPECT_EQ(g->point(319 + 216, 174), 13);  // the outer ring
  EXPECT_TRUE(rig.wheel.glyphs_ready);
  // The long question's prompt cannot be shown: the wheel goes on without one, not asking for
  // ever.
  EXPECT_EQ(rig.wheel.question, "");
}

TEST(Chartwheel, CentreTextLaysTheSideLettersOverTheDecimalPoints) {
  WheelRig rig(AdapterMode::kColour640x350, "JOB?\n");
  const auto g = rig.draw();
  EXPECT_EQ(g->text_row(11).substr(38, 4), "JOB?");  // column 41 - INT(4 / 2 + 0.5) = 39
  EXPECT_EQ(g->text_row(12).substr(34, 11), "02 SEP 1990");
  EXPECT_EQ(g->text_row(13).substr(32, 16), " 2:45 p.m.( 5.0)");
  EXPECT_EQ(g->text_row(15).substr(34, 12), "74W00, 40N43");
  EXPECT_EQ(g->text_row(16).substr(39, 2), "Pl");
  EXPECT_EQ(g->text_row(1).substr(0, 7), "ASPECTS");
  EXPECT_EQ(g->text_row(1).substr(72, 7), "ASPECTS");
  EXPECT_EQ(g->text_row(22).substr(62, 11), "SHIFT-PrtSc");
  EXPECT_EQ(g->text_row(24).substr(10, 13), "EPSON printer");
}

}  // namespace
}  // namespace zenqaro
