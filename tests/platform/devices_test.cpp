// Disk files, the printer, the shell, the clock and the settings of the stand-in PC, on real
// files in a temporary folder.
#include "platform/devices/devices.h"
#include "platform/machine/clock.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <sstream>
#include <string>

#include "platform/display/stream_front_end.h"
#include "platform/machine/errors.h"
#include "support/error_code_printer.h"

namespace zenqaro {
namespace {

// Runs the file, printer, clock, settings and shell code, mostly against real files in a temporary
// folder made for each test and removed after it. A typical test writes a file, makes the call,
// then reads the result back or compares the code that code_of caught. The settings tests pass
// their variables through a lookup function instead of setting the environment. PlatformShell does
// have to change SHELL, which the whole test process shares, so it saves the value before each
// test and puts it back afterwards.
class PlatformDevices : public ::testing::Test {
 protected:
  PlatformDevices() {
    // mkdtemp writes the unique name over the X's in place, so it needs a modifiable string rather
    // than a literal.
    std::string pattern = (std::filesystem::temp_directory_path() / "zenqaro-platform-XXXXXX").string();
    dir_ = mkdtemp(pattern.data());
  }
  ~PlatformDevices() override {
    // With an error code remove_all reports a failed removal instead of throwing, and an exception
    // leaving a destructor would end the test program.
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  std::string path(const std::string& name) const { return (dir_ / name).string(); }
  static std::string read(const std::string& p) {
    // A file that cannot be opened reads as an empty string, so comparing with "" does not prove
    // that the file exists.
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  static void write(const std::string& p, const std::string& bytes) {
    // The temporary stream is closed at the end of the statement, so the bytes are in the file
    // before the caller goes on.
    std::ofstream(p, std::ios::binary) << bytes;
  }
  // The code the action fails with; nothing when it does not fail.
  static std::optional<ErrorCode> code_of(const std::function<void()>& action) {
    // Just IoError is turned into a code. Another kind of exception passes through and fails the
    // test.
    try {
      action();
    } catch (const IoError& e) {
      return e.code();
    }
    return std::nullopt;
  }

  std::filesystem::path dir_;
};

TEST_F(PlatformDevices, CreateFileEmptiesAnExistingFileAndWritesBytesUnchanged) {
  const std::string name = path("REPORT.TXT");
  write(name, "old contents that must go");
  auto file = create_file(name);
  // The five bytes are 0x12, ESC, M, CR and LF; with the four of "text" the file must hold nine,
  // none added for the line end.
  file->write(std::string("\x12\x1bM\r\n", 5));
  file->write("text");
  file->close();
  EXPECT_EQ(read(name), std::string("\x12\x1bM\r\ntext", 9));
}

TEST_F(PlatformDevices, CreateInAMissingFolderIsFileOrPathNotFound) {
  const std::optional<ErrorCode> code = code_of([&] { create_file(path("no/such/dir/AGE00000.000")); });
  // Either code is accepted for a missing folder, while the empty name below must give
  // kFileNotFound.
  EXPECT_TRUE(code == ErrorCode::kFileNotFound || code == ErrorCode::kPathNotFound)
      << ::testing::PrintToString(code);
  EXPECT_EQ(code_of([&] { create_file(""); }), ErrorCode::kFileNotFound);
}

TEST_F(PlatformDevices, CreateOverAFolderOrAPlainFileUsedAsAFolderFails) {
  std::filesystem::create_directory(path("folder"));
  // For a folder any failure will do. A plain file in the middle of a path is pinned to
  // kPathNotFound.
  EXPECT_NE(code_of([&] { create_file(path("folder")); }), std::nullopt);
  write(path("plain"), "x");
  EXPECT_EQ(code_of([&] { create_file(path("plain/inside")); }), ErrorCode::kPathNotFound);
}

TEST_F(PlatformDevices, AFullDiskIsDiskFull) {
  if (access("/dev/full", W_OK) != 0) GTEST_SKIP() << "no /dev/full";
  auto file = create_file("/dev/full");
  // /dev/full can be opened but refuses written data with ENOSPC. The error has to come from write
  // itself, so 1000 bytes must not sit in a buffer until close.
  EXPECT_EQ(code_of([&] { file->write(std::string(1000, '@')); }), ErrorCode::kDiskFull);
}

TEST_F(PlatformDevices, RenameRefusesAnExistingTargetAndLeavesItUntouched) {
  const std::string target = path("CHART.TXT");
  // The length is given because the text holds a NUL: without it the string would stop after the
  // nine bytes before the NUL and lose the last two.
  const std::string original = std::string("keep me\r\n\0\xff", 11);
  write(target, original);
  write(path("AGE00000.000"), std::string(13026, '@'));
  // POSIX rename() would replace the target without a word. After the refusal both files must
  // still be whole, the source with its 13026 bytes too, so that no print-out is lost.
  EXPECT_EQ(code_of([&] { rename_no_replace(path("AGE00000.000"), target); }), ErrorCode::kFileAlreadyExists);
  EXPECT_EQ(read(target), original);
  EXPECT_EQ(read(path("AGE00000.000")).size(), 13026u);
}

TEST_F(PlatformDevices, RenameMovesTheFileToAFreeName) {
  write(path("AGE00000.000"), "@@");
  rename_no_replace(path("AGE00000.000"), path("NEW.TXT"));
  EXPECT_EQ(read(path("NEW.TXT")), "@@");
  EXPECT_FALSE(std::filesystem::exists(path("AGE00000.000")));
}

TEST_F(PlatformDevices, RenameOfAMissingFileOrIntoAMissingFolderIsNotFound) {
  EXPECT_EQ(code_of([&] { rename_no_replace(path("missing"), path("b")); }), ErrorCode::kFileNotFound);
  write(path("a"), "a");
  const std::optional<ErrorCode> code = code_of([&] { rename_no_replace(path("a"), path("no/dir/b")); });
  EXPECT_TRUE(code == ErrorCode::kFileNotFound || code == ErrorCode::kPathNotFound)
      << ::testing::PrintToString(code);
}

TEST_F(PlatformDevices, LineReaderTakesEveryKindOfLineEnd) {
  // CR LF ends, a line with nothing in it and a last line without an end: four lines in all, the
  // empty one counted.
  write(path("OPTIONS.FIL"), "1\r\n5.5    comment\n\r\nlast");
  LineReader reader(path("OPTIONS.FIL"));
  std::vector<std::string> lines;
  while (!reader.at_end()) lines.push_back(reader.read_line());
  EXPECT_EQ(lines, (std::vector<std::string>{"1", "5.5    comment", "", "last"}));
  // Reading past the end gives an empty string and does not throw, so callers need at_end to tell
  // this from an empty line.
  EXPECT_EQ(reader.read_line(), "");
}

TEST_F(PlatformDevices, LineReaderStopsAtTheDosEndOfFileMark) {
  // at_end has to turn true as soon as 0x1a comes next; otherwise the mark would be counted as a
  // third line.
  write(path("OPTIONS.FIL"), "1\r\n2\r\n\x1a");
  LineReader reader(path("OPTIONS.FIL"));
  int count = 0;
  while (!reader.at_end()) {
    reader.read_line();
    ++count;
  }
  EXPECT_EQ(count, 2);
}

TEST_F(PlatformDevices, LineReaderOfAnEmptyFileIsAtItsEnd) {
  write(path("empty"), "");
  LineReader reader(path("empty"));
  EXPECT_TRUE(reader.at_end());
}

TEST_F(PlatformDevices, LineReaderOfAMissingFileOrAFolderIsFileNotFound) {
  EXPECT_EQ(code_of([&] { LineReader reader(path("OPTIONS.FIL")); }), ErrorCode::kFileNotFound);
  // Linux lets a folder be opened for reading and fails at the first read, so a successful open
  // alone does not show that there is a file to read.
  EXPECT_EQ(code_of([&] { LineReader reader(dir_.string()); }), ErrorCode::kFileNotFound);
}

PlatformSettings printer_at(const std::string& target) {
  PlatformSettings s;
  s.printer = target;
  return s;
}

TEST_F(PlatformDevices, PrinterFileIsAppendedTo) {
  const std::string lpt = path("LPT1.PRN");
  write(lpt, "earlier\r\n");
  auto printer = open_printer(printer_at(lpt));
  printer->write("now\r\n");
  printer->close();
  EXPECT_EQ(read(lpt), "earlier\r\nnow\r\n");
}

TEST_F(PlatformDevices, PrinterThatCannotBeOpenedIsNotTurnedOn) {
  // A missing folder, a folder in place of a file, an empty name and a pipe sign with no command
  // after it all have to end in the same code and text.
  for (const std::string& target : {path("no/such/dir/LPT1.PRN"), dir_.string(), std::string(), std::string("|")}) {
    try {
      open_printer(printer_at(target));
      ADD_FAILURE() << "opened " << target;
    } catch (const IoError& e) {
      EXPECT_EQ(e.code(), ErrorCode::kPrinterNotTurnedOn) << target;
      EXPECT_STREQ(e.what(), "Printer not turned on");
    }
  }
}

TEST_F(PlatformDevices, PrinterFifoWithoutAReaderFailsAtOnceInsteadOfHanging) {
  ASSERT_EQ(mkfifo(path("fifo").c_str(), 0600), 0);
  // Opening a FIFO for writing normally blocks until someone opens it for reading. No one does
  // here, so a blocking open would hang the test.
  EXPECT_EQ(code_of([&] { open_printer(printer_at(path("fifo"))); }), ErrorCode::kPrinterNotTurnedOn);
}

TEST_F(PlatformDevices, PrinterPipeHandsTheBytesToTheCommand) {
  const std::string out = path("spool.out");
  auto printer = open_printer(printer_at("|cat > '" + out + "'"));
  const std::string bytes = std::string("\x12\x1bM\r\nline\r\n\x0c\r\n", 13);
  printer->write(bytes);
  // close has to wait for cat to finish, or the file could be read back before it is complete.
  printer->close();
  EXPECT_EQ(read(out), bytes);
}

TEST_F(PlatformDevices, PrinterCommandThatEndsOrFailsIsNotTurnedOn) {
  {
    auto printer = open_printer(printer_at("|exit 0"));
    // The command has gone: writing into its pipe fails (EPIPE) rather than ending the program.
    const std::optional<ErrorCode> code = code_of([&] {
      // The command may still be ending when the first writes go into the pipe's buffer. The loop
      // offers about 4 MB, far more than the 64 KiB a Linux pipe holds by default, so the error
      // must come up before it is done.
      for (int i = 0; i < 1000; ++i) printer->write(std::string(4096, 'x'));
      printer->close();
    });
    EXPECT_EQ(code, ErrorCode::kPrinterNotTurnedOn);
  }
  // This command reads all its input and then exits with 3, so the writes succeed and the failure
  // shows only in the exit status that close collects.
  auto failing = open_printer(printer_at("|cat > /dev/null; exit 3"));
  failing->write("x");
  EXPECT_EQ(code_of([&] { failing->close(); }), ErrorCode::kPrinterNotTurnedOn);
}

// A command that stops reading and ends well, leaving part of the print-out in its pipe, has
// cut the print-out: the bytes fitted the pipe, so only the close can tell.
TEST_F(PlatformDevices, PrinterCommandThatLeavesBytesUnreadIsNotTurnedOn) {
  // head takes 100 of the 8000 bytes and exits with 0, so neither the write nor the exit status
  // tells of the loss. The sleep gives the write time to finish before anything is read.
  auto cut = open_printer(printer_at("|sleep 0.2; head -c 100 > /dev/null"));
  cut->write(std::string(8000, 'x'));
  EXPECT_EQ(code_of([&] { cut->close(); }), ErrorCode::kPrinterNotTurnedOn);
  // A slow command that reads everything is waited for, and is no fault.
  const std::string out = path("slow.out");
  auto slow = open_printer(printer_at("|sleep 0.2; cat > '" + out + "'"));
  slow->write(std::string(8000, 'y'));
  slow->close();
  EXPECT_EQ(read(out), std::string(8000, 'y'));
}

TEST(PlatformSettingsTest, DefaultsWhenNothingIsSet) {
  const auto s = PlatformSettings::from_lookup([](const char*) { return std::optional<std::string>(); });
  EXPECT_EQ(s.adapter, "ega");
  EXPECT_EQ(s.printer, "LPT1.PRN");
  EXPECT_EQ(s.screens, ".");
  EXPECT_FALSE(s.clock.has_value());
  EXPECT_TRUE(s.warnings.empty());
}

// The lookup holds vars by reference, so it is valid only while this call runs; from_lookup must
// not keep it for later.
PlatformSettings settings_from(const std::map<std::string, std::string>& vars) {
  return PlatformSettings::from_lookup([&](const char* name) -> std::optional<std::string> {
    auto it = vars.find(name);
    if (it == vars.end()) return std::nullopt;
    return it->second;
  });
}

TEST(PlatformSettingsTest, ValuesAreTakenFromTheVariables) {
  const auto s = settings_from({{"ZENQARO_ADAPTER", "Hercules"},
                                {"ZENQARO_PRINTER", "|lpr -P office"},
                                {"ZENQARO_SCREENS", "/tmp/shots"},
                                {"ZENQARO_FONTS", "/tmp/fonts"},
                                {"ZENQARO_CLOCK", "23:59:07"}});
  // The adapter's name is lower-cased, while the printer command and the folders keep their
  // spelling.
  EXPECT_EQ(s.adapter, "hercules");
  EXPECT_EQ(s.printer, "|lpr -P office");
  EXPECT_EQ(s.screens, "/tmp/shots");
  EXPECT_EQ(s.fonts, "/tmp/fonts");
  EXPECT_EQ(s.clock, "23:59:07");
  EXPECT_TRUE(s.warnings.empty());
}

TEST(PlatformSettingsTest, ValuesNotUnderstoodAreWarnedAboutAndLeftAtTheirDefaults) {
  const auto s = settings_from({{"ZENQARO_ADAPTER", "vga"}, {"ZENQARO_CLOCK", "24:00:00"}, {"ZENQARO_PRINTER", ""}});
  EXPECT_EQ(s.adapter, "ega");
  EXPECT_FALSE(s.clock.has_value());
  EXPECT_EQ(s.printer, "LPT1.PRN");
  // The adapter and the clock give one warning each. The empty printer value falls back to the
  // default without one, which makes two and not three.
  EXPECT_EQ(s.warnings.size(), 2u);
}

TEST(PlatformSettingsTest, TheDisplayIsForcedByNameAndABadNameIsWarnedAbout) {
  // The display's name is matched without regard to case, and WAYLAND_DISPLAY is what makes
  // desktop true here.
  const auto forced = settings_from({{"ZENQARO_DISPLAY", "Sixel"}, {"WAYLAND_DISPLAY", "wayland-0"}});
  EXPECT_EQ(forced.display, "sixel");
  EXPECT_TRUE(forced.desktop);
  EXPECT_FALSE(forced.screens_given) << "the screens folder left at its default saves only for the file display";
  EXPECT_TRUE(forced.warnings.empty());

  const auto bad = settings_from({{"ZENQARO_DISPLAY", "vga"}, {"ZENQARO_SCREENS", "/tmp/shots"}});
  EXPECT_FALSE(bad.display.has_value()) << "a bad name chooses as if nothing were set";
  EXPECT_FALSE(bad.desktop);
  EXPECT_TRUE(bad.screens_given);
  ASSERT_EQ(bad.warnings.size(), 1u);
  EXPECT_EQ(bad.warnings[0],
            "ZENQARO_DISPLAY=vga is not one of kitty, sixel, window, file; choosing by the terminal and the desktop");
}

TEST(PlatformSettingsTest, TimeOfDayMustBeTwoDigitsEach) {
  const auto t = parse_time_of_day("07:05:09");
  ASSERT_TRUE(t);
  EXPECT_EQ(t->hours, 7);
  EXPECT_EQ(t->minutes, 5);
  EXPECT_EQ(t->seconds, 9);
  // Each text breaks a rule of its own: a missing digit, minutes, seconds or hours one past their
  // range, other separators, a trailing space, nothing at all, and letters.
  for (const char* bad : {"7:05:09", "07:60:00", "07:00:60", "24:00:00", "07-05-09", "07:05:09 ", "", "aa:bb:cc"})
    EXPECT_FALSE(parse_time_of_day(bad)) << bad;
}

TEST(PlatformSettingsTest, FixedClockFromTheSettingsOtherwiseTheSystemClock) {
  PlatformSettings s;
  s.clock = "10:30:15";
  const TimeOfDay fixed = make_clock(s)->now();
  // Packing the time into one number checks the three parts at once: 10 * 10000 + 30 * 100 + 15 =
  // 103015.
  EXPECT_EQ(fixed.hours * 10000 + fixed.minutes * 100 + fixed.seconds, 103015);
  s.clock.reset();
  // The system time cannot be known beforehand, so just the ranges are checked.
  const TimeOfDay now = make_clock(s)->now();
  EXPECT_TRUE(now.hours >= 0 && now.hours < 24 && now.minutes >= 0 && now.minutes < 60 && now.seconds >= 0 &&
              now.seconds < 60);
}

// Records the hand-over of the terminal.
class RecordingFrontEnd : public StreamFrontEnd {
 public:
  RecordingFrontEnd() : StreamFrontEnd(in_, nullptr) {}
  // Both overrides only append a word, so the log shows how often each was called and in which
  // order. The space after each word belongs to the text the tests expect.
  void suspend() override { log += "suspend "; }
  void resume() override { log += "resume "; }
  std::string log;

 private:
  std::istringstream in_;
};

class PlatformShell : public PlatformDevices {
 protected:
  void SetUp() override {
    const char* old = getenv("SHELL");
    // The value is copied because a later setenv may invalidate the pointer from getenv. An empty
    // saved_ records that SHELL was not set, and TearDown then unsets it again.
    if (old) saved_ = old;
  }
  void TearDown() override {
    if (saved_)
      setenv("SHELL", saved_->c_str(), 1);
    else
      unsetenv("SHELL");
  }
  std::optional<std::string> saved_;
};

TEST_F(PlatformShell, RunsTheUsersShellWithTheTerminalHandedOver) {
  const std::string script = path("shell.sh");
  write(script, "#!/bin/sh\necho ran > '" + path("ran") + "'\n");
  // Without execute permission the script could not be started as a shell, and the run would count
  // as failed.
  chmod(script.c_str(), 0755);
  setenv("SHELL", script.c_str(), 1);
  RecordingFrontEnd front_end;
  EXPECT_TRUE(run_shell(front_end));
  EXPECT_EQ(read(path("ran")), "ran\n");
  EXPECT_EQ(front_end.log, "suspend resume ");
}

TEST_F(PlatformShell, AShellThatCannotStartIsReportedAndTheTerminalTakenBack) {
  setenv("SHELL", path("no-such-shell").c_str(), 1);
  RecordingFrontEnd front_end;
  EXPECT_FALSE(run_shell(front_end));
  // The terminal is given up before the start is tried, so a failed start must still reach resume,
  // or the front end would stay suspended.
  EXPECT_EQ(front_end.log, "suspend resume ");
}

}  // namespace
}  // namespace zenqaro
