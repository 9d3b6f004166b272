// Channel 1 of the report: the console, the printer or a disk file. The channel tracks the
// current column and the line width and offers the report's write operations.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/machine/text_screen.h"

namespace zenqaro {

class OutputChannel {
 public:
  virtual ~OutputChannel() = default;

  // Writes text; the column advances by its printable characters.
  virtual void write(std::string_view text) = 0;
  // Ends the line (a line end with no text).
  virtual void end_line() = 0;
  // The current column, from 1.
  virtual int column() const = 0;
  // The line width: 80 on the console; 132 or 0 (unlimited) on printer and file.
  virtual int width() const = 0;
  // Ends the channel's output (printer and file: flushed and closed).
  virtual void close() {}

  void write_line(std::string_view text = {}) {
    write(text);
    end_line();
  }
  // Tab to column n: blanks up to n; nothing at n; past n the line is ended first and blanks
  // are written up to column n of the new line.
  void tab(int n);
  // A number in free form: " 13 ", "-5 ".
  void write_number(double value);
  // A number with a picture such as "##.##".
  void write_picture(std::string_view picture, double value);
};

// The console: writes go to the TextScreen at its cursor; the channel's column is the cursor's.
class ConsoleChannel : public OutputChannel {
 public:
  explicit ConsoleChannel(TextScreen& screen) : screen_(screen) {}
  void write(std::string_view text) override { screen_.write(text); }
  void end_line() override { screen_.new_line(); }
  int column() const override { return screen_.cursor_column(); }
  int width() const override { return TextScreen::kColumns; }

 private:
  TextScreen& screen_;
};

// Where a byte channel's bytes go: a file, a device or a pipe. A failing write throws IoError.
class ByteSink {
 public:
  virtual ~ByteSink() = default;
  virtual void write(std::string_view bytes) = 0;
  virtual void close() {}
};

// A sink that keeps the bytes in memory: a report written whole before it goes to its file or
// to standard output, or read back by a test.
class MemorySink : public ByteSink {
 public:
  explicit MemorySink(std::string& bytes) : bytes_(bytes) {}
  void write(std::string_view bytes) override { bytes_.append(bytes); }

 private:
  std::string& bytes_;
};

// A sink that takes the bytes and keeps none: a report written only for what its sections find
// (the strength tally).
class DiscardingSink : public ByteSink {
 public:
  void write(std::string_view) override {}
};

// The printer and the disk file: bytes unchanged, CR LF line ends, a line ended by itself just
// before a printable character would pass the width. Bytes below 32 do not advance the column;
// CR sets it back to the start of the line.
class ByteChannel : public OutputChannel {
 public:
  explicit ByteChannel(std::unique_ptr<ByteSink> sink, int width = 0)
      : sink_(std::move(sink)), width_(width) {}
  ~ByteChannel() override;
  void write(std::string_view text) override;
  void end_line() override;
  int column() const override { return column_; }
  int width() const override { return width_; }
  void close() override;

 private:
  std::unique_ptr<ByteSink> sink_;
  const int width_;
  int column_ = 1;
};

}  // namespace zenqaro
