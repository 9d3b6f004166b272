// The stand-in PC's disk files: files created for output (never over an existing one), the
// rename that refuses an existing name, and text files read as lines. A failing operation
// throws IoError with its condition code (errors.h).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/devices/output_channel.h"

namespace zenqaro {

// Creates a new file for output; an existing file of that name is refused (code 58) and left
// untouched, and any other failure throws the code nearest to the system's reason (a missing
// folder 53 or 76, refused access 70, ...). Every write goes to the file at once, and a write
// that fails throws (a full disk is 61).
std::unique_ptr<ByteSink> create_new_file(const std::string& path);
// Opens an existing file for output, emptied; a file that has gone is code 53. Writes as
// create_new_file's.
std::unique_ptr<ByteSink> reopen_file(const std::string& path);
// Refuses a name that a rename could not take: an existing file of that name (code 58), a
// missing folder (53 or 76), a name too long (64). Only a forecast of rename_no_replace, which
// stays the guard against overwriting.
void check_name_is_free(const std::string& path);
// Renames a file; refuses atomically when the new name exists (code 58).
void rename_no_replace(const std::string& from, const std::string& to);
// Writes a new file whole: the bytes go into a file of a free name beside it, which takes the
// name only once every byte is written, so that the name never holds a part of them and an
// existing file of that name is never touched (code 58). On a failure nothing is left.
void write_new_file(const std::string& path, std::string_view bytes);
// Removes a file if it is there; nothing is reported.
void remove_file_quietly(const std::string& path);

// A text file opened for input, read as lines: CR LF, LF or a CR alone ends a line, and a last
// line without a line end counts. A DOS end-of-file mark (byte 26) ends the text, and so does
// the reader's byte limit.
class LineReader {
 public:
  // Only a regular file is read: a missing file, a folder, a FIFO or a device (a link to
  // /dev/zero, a terminal) throws IoError 53, without waiting for a writer or reading a byte.
  // No more than `byte_limit` bytes are read; the text ends there.
  explicit LineReader(const std::string& path, size_t byte_limit = SIZE_MAX);
  ~LineReader();
  LineReader(const LineReader&) = delete;
  LineReader& operator=(const LineReader&) = delete;
  bool at_end();
  std::string read_line();
  // Whether the file went on past the byte limit (known once the limit is reached).
  bool cut_short() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace zenqaro
