// The casebook file: every chart cast, kept as AAF records, newest last. The file is private
// (its folder made 0700, the file 0600, both created so) and nothing in it is ever lost: a
// record is appended in one write under an exclusive lock, a write that fails cuts the file
// back to its old length, and the one rewrite (an outcome) writes a new file beside it and
// renames it over the old, every other byte kept. Failures throw IoError, whose text is one
// line for the user that names the file.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "casebook/aaf_record.h"

namespace zenqaro {

// The settings that place the casebook, as the environment gives them (nothing for a variable
// that is not set).
struct CasebookEnvironment {
  std::optional<std::string> casebook;       // ZENQARO_CASEBOOK: a file, or "off"
  std::optional<std::string> xdg_data_home;  // XDG_DATA_HOME
  std::optional<std::string> home;           // HOME
};
// This process's environment.
CasebookEnvironment casebook_environment();

// The casebook's path: ZENQARO_CASEBOOK when it names a file, nothing when it is "off";
// else $XDG_DATA_HOME/zenqaro/casebook.aaf, or ~/.local/share/zenqaro/casebook.aaf when
// XDG_DATA_HOME is unset, empty or not an absolute path; nothing when neither it nor HOME gives
// a folder. An empty ZENQARO_CASEBOOK counts as unset.
std::optional<std::string> casebook_path(const CasebookEnvironment& environment);

// Appends the record's lines (aaf_text) to the casebook in one write, holding an exclusive
// lock (flock) on it, and makes them durable (fsync). Missing folders of the path are made
// 0700, a missing file is created 0600. A file that does not end with a line end gets one
// first, in the same write. When the write fails or is cut short, the file is cut back to its
// old length and IoError is thrown.
void append_record(const std::string& path, const AafRecord& record);

// The warning for a casebook that others may open (any group or other permission bit), naming
// it: "the casebook /home/ann/.local/share/zenqaro/casebook.aaf is open to others (permissions
// 0644): chmod 600 /home/ann/.local/share/zenqaro/casebook.aaf keeps it private"; nothing for a
// private casebook or none.
std::optional<std::string> casebook_privacy_warning(const std::string& path);

// Every record of the casebook, read under a shared lock; none when there is no casebook yet.
std::vector<AafRecord> read_casebook(const std::string& path);
// Every record of an AAF file; a file that is missing or no regular file throws IoError (53).
std::vector<AafRecord> read_aaf_file(const std::string& path);

// Records an outcome: record `number` (from 1) gets the comment outcome_comment(date, text) after
// its last chunk, in its own line ends. The whole casebook is read and written to a new file
// (0600) beside it, which is renamed over it, all under the exclusive lock; every other byte
// stays as it was. Returns why nothing was recorded when there is no such record; a failure of
// the file throws IoError, the casebook left as it was.
struct CasebookRefusal {
  std::string reason;
};
std::optional<CasebookRefusal> record_outcome(const std::string& path, size_t number,
                                              std::string_view text, std::string_view date);

}  // namespace zenqaro
