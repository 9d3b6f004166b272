// A graphics screen shown while keys are read: saved as a file, with a notice line in the
// headless screen dump; typed lines over the graphics.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "graphics_test_support.h"
#include "platform/display/stream_front_end.h"
#include "platform/graphics/graphics_line.h"
#include "platform/graphics/graphics_screen.h"
#include "platform/machine/errors.h"

namespace zenqaro {
namespace {

using graphics_testing::TempFolder;

const std::string kRule = "+" + std::string(80, '-') + "+\n";

class GraphicsShownHeadless : public ::testing::Test {
 protected:
  explicit GraphicsShownHeadless(std::string folder = {})
      : front_end(input, &dump, folder.empty() ? screens.path() : folder, graphics_testing::wheel_naming()) {}
  void type(const std::string& keys) { input.str(keys); }
  std::string notice_for(const std::string& name) {
    return kRule + "Chartwheel saved as " + screens.file(name) + " - press a key\n";
  }
  TempFolder screens;
  std::istringstream input;
  std::ostringstream dump;
  StreamFrontEnd front_end;
  TextScreen text;
  Keyboard keys{text, front_end};
  GraphicsScreen wheel{GraphicsMode::kColour640x350};
};

TEST_F(GraphicsShownHeadless, EachNewDrawingIsSavedOnceAndTheDumpTellsWhere) {
  type(std::string(" x\0;y", 5));
  text.write("the menu");
  wheel.circle(319, 174, 100, 12);
  front_end.show_graphics(&wheel);
  EXPECT_EQ(keys.read_key(), " ");
  EXPECT_EQ(dump.str(), notice_for("wheel-0001.png"));
  EXPECT_TRUE(std::filesystem::exists(screens.file("wheel-0001.png")));
  EXPECT_EQ(keys.read_key(), "x");  // unchanged: no second file, no second line
  EXPECT_EQ(dump.str(), notice_for("wheel-0001.png"));
  wheel.circle(319, 174, 120, 12);
  EXPECT_EQ(keys.read_key(), std::string("\0;", 2));  // F1
  EXPECT_EQ(dump.str(), notice_for("wheel-0001.png") + notice_for("wheel-0002.png"));
  front_end.show_graphics(nullptr);
  EXPECT_EQ(keys.read_key(), "y");
  EXPECT_NE(dump.str().find(kRule + "the menu\n"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(screens.file("wheel-0003.png")));
}

TEST_F(GraphicsShownHeadless, ANewShowingOfTheSameDrawingIsSavedAgain) {
  type("ab");
  front_end.show_graphics(&wheel);
  keys.read_key();
  front_end.show_graphics(nullptr);
  front_end.show_graphics(&wheel);
  keys.read_key();
  EXPECT_TRUE(std::filesystem::exists(screens.file("wheel-0002.png")));
}

class GraphicsShownHeadlessUnsaved : public GraphicsShownHeadless {
 protected:
  GraphicsShownHeadlessUnsaved() : GraphicsShownHeadless("/nonexistent-zenqaro-folder") {}
};

TEST_F(GraphicsShownHeadlessUnsaved, FailedSaveSaysWhyAndKeysStillCome) {
  type(" q");
  front_end.show_graphics(&wheel);
  EXPECT_EQ(keys.read_key(), " ");
  EXPECT_EQ(keys.read_key(), "q");
  EXPECT_EQ(dump.str(), kRule +
                            "Chartwheel not saved (cannot create /nonexistent-zenqaro-folder/wheel-0001.png: "
                            "No such file or directory) - press a key\n");
}

TEST(GraphicsShownHeadlessNaming, ScreensNoProgramHasNamedAreSavedAndToldOfPlainly) {
  TempFolder screens;
  std::istringstream input(" ");
  std::ostringstream dump;
  StreamFrontEnd front_end(input, &dump, screens.path());
  TextScreen text;
  Keyboard keys(text, front_end);
  GraphicsScreen drawing(GraphicsMode::kTwoColour640x200);
  front_end.show_graphics(&drawing);
  keys.read_key();
  EXPECT_EQ(dump.str(), kRule + "Screen saved as " + screens.file("screen-0001.png") + " - press a key\n");
  EXPECT_TRUE(std::filesystem::exists(screens.file("screen-0001.png")));
}

// While a typed line is awaited over the graphics, the notice says so in the naming's words,
// not "press a key" (the key pressed would become part of the line); a key wait after it says
// "press a key" again. A front end no program has named asks for "the reply".
TEST_F(GraphicsShownHeadless, ALineAwaitedOverGraphicsIsAskedForAsALine) {
  type("JOB?\n ");
  wheel.locate(11, 10);
  EXPECT_EQ(read_line_over_graphics(wheel, keys), "JOB?");
  EXPECT_EQ(dump.str(), kRule + "Chartwheel saved as " + screens.file("wheel-0001.png") +
                            " - type the question, then RETURN\n");
  front_end.show_graphics(&wheel);
  wheel.circle(319, 174, 100, 12);
  EXPECT_EQ(keys.read_key(), " ");
  EXPECT_EQ(dump.str().substr(dump.str().rfind(kRule)), notice_for("wheel-0002.png"));

  TempFolder plain;
  std::istringstream line("yes\n");
  std::ostringstream plain_dump;
  StreamFrontEnd unnamed(line, &plain_dump, plain.path());
  Keyboard unnamed_keys(text, unnamed);
  GraphicsScreen drawing(GraphicsMode::kTwoColour640x200);
  EXPECT_EQ(read_line_over_graphics(drawing, unnamed_keys), "yes");
  EXPECT_EQ(plain_dump.str(),
            kRule + "Screen saved as " + plain.file("screen-0001.png") + " - type the reply, then RETURN\n");
}

TEST_F(GraphicsShownHeadless, EndOfInputStillEndsTheProgram) {
  type("");
  front_end.show_graphics(&wheel);
  EXPECT_THROW(keys.read_key(), ProgramBreak);
}

TEST_F(GraphicsShownHeadless, LineTypedOverGraphicsIsEchoedInTextCells) {
  type("ab\bc\nWill I win?\r\n");
  wheel.set_colour(12);
  wheel.locate(11, 10);
  EXPECT_EQ(read_line_over_graphics(wheel, keys), "ac");
  EXPECT_EQ(wheel.text_row(11).substr(9, 5), "? ac ");
  EXPECT_EQ(wheel.cursor_row(), 12);
  EXPECT_EQ(wheel.cursor_column(), 1);
  EXPECT_EQ(read_line_over_graphics(wheel, keys), "Will I win?");
  EXPECT_EQ(wheel.text_row(12).substr(0, 14), "? Will I win? ");
  // The graphics screen was shown while the lines were typed, and is no longer.
  EXPECT_EQ(dump.str().rfind(kRule + "Chartwheel saved as ", 0), 0u);
  EXPECT_EQ(front_end.shown_graphics(), nullptr);
  // The echo is drawn in the current colour.
  int red = 0;
  for (int y = 140; y < 154; ++y)
    for (int x = 72; x < 88; ++x) red += wheel.point(x, y) == 12;
  EXPECT_GT(red, 0);
  EXPECT_TRUE(text.text().find_first_not_of(" \n") == std::string::npos);  // the text screen is untouched
}

}  // namespace
}  // namespace zenqaro
