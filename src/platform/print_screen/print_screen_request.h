// A print-screen request, raised with SHIFT-PrtSc: what the handler needs of the video BIOS and
// the text screen, and how the request ended.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/machine/text_screen.h"

namespace zenqaro {

// ---- The video BIOS as the print-screen handler sees it ------------------------------------

// The video modes a print-screen handler tells apart: 6 is the 640x200 two-colour screen, 4 and
// 5 the 320x200 four-colour ones; every other number (3 for the 80-column text screen) is a
// screen the graphics dump leaves to the BIOS.
inline constexpr int kVideoModeText = 3;
inline constexpr int kVideoModeFourColour = 4;
inline constexpr int kVideoModeFourColourGrey = 5;
inline constexpr int kVideoModeTwoColour = 6;

// The video BIOS services a handler uses: get-mode and read-dot.
class VideoBios {
 public:
  virtual ~VideoBios() = default;
  virtual int video_mode() const = 0;
  // The colour number of the dot at (column, row); 0 outside the screen.
  virtual int read_dot(int column, int row) const = 0;
};

// ---- The request ---------------------------------------------------------------------------

// What a print-screen request carries of the machine that raised it: the video mode, the
// graphics screen's dots (colour numbers, row by row) and the 25 rows of the text screen, so
// that the handler or the BIOS can print whichever the mode calls for.
class PrintScreenRequest : public VideoBios {
 public:
  static constexpr int kMaxWidth = 720;
  static constexpr int kMaxHeight = 350;
  static constexpr int kMaxColour = 15;
  static constexpr int kTextRows = TextScreen::kRows;
  static constexpr int kTextColumns = TextScreen::kColumns;

  // A text-mode request with a blank text screen.
  PrintScreenRequest();
  // A request for a text screen: mode 3, its 25 rows.
  static PrintScreenRequest for_text_screen(const TextScreen& screen);
  // A graphics request of the given mode (its low byte) with a blank screen of width x height
  // dots (at most 720 x 350) and a blank text screen. Throws std::invalid_argument for a larger
  // screen.
  static PrintScreenRequest for_graphics(int mode, int width, int height);

  int video_mode() const override { return mode_; }
  int width() const { return width_; }
  int height() const { return height_; }
  int read_dot(int column, int row) const override;
  // Sets a dot (colour 0..15); a dot outside the screen is left alone.
  void set_dot(int column, int row, int colour);

  // Text row 1..25, 80 bytes of the PC's character set.
  const std::string& text_row(int row) const { return text_[static_cast<size_t>(row - 1)]; }
  // Sets a text row; it is cut or padded with blanks to 80 bytes.
  void set_text_row(int row, std::string_view text);

  bool operator==(const PrintScreenRequest& other) const;

 private:
  int mode_ = kVideoModeText;
  int width_ = 0, height_ = 0;
  std::vector<uint8_t> dots_;
  std::vector<std::string> text_;
};

// ---- How it ended --------------------------------------------------------------------------

enum class PrintScreenOutcome : uint8_t {
  dumped = 'D',           // the resident handler printed the graphics screen
  printer_stopped = 'S',  // the printer's status stopped the output part way
  ignored_busy = 'B',     // a print-screen was already in progress: the request was ignored
  text_printed = 'T',     // the BIOS printed the text screen (no handler, or chained to it)
  refused = 'R',          // the handler refused a malformed request
  no_answer = 'N',        // a handler holds the vector but did not answer in time
};

struct PrintScreenResult {
  PrintScreenOutcome outcome = PrintScreenOutcome::no_answer;
  uint8_t printer_status = 0;  // the last printer status byte seen
  bool by_resident_handler = false;  // false when the BIOS handled it in the caller's process
  bool operator==(const PrintScreenResult&) const = default;
};

}  // namespace zenqaro
