/*
 * Builds the shell pipeline for a cups setting and finds the prnview that starts it.
 * cups_print_command expects a setting that is_cups_printer_setting accepts;
 * running_program_folder and prnview_beside together can supply its other argument. A bad queue
 * name yields a command that fails, not an exception.
 */
#include "platform/devices/cups_printer.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

namespace zenqaro {

namespace {

constexpr std::string_view kCups = "cups";
constexpr std::string_view kCupsQueue = "cups:";

bool is_executable_file(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

}  // namespace

bool is_cups_printer_setting(std::string_view setting) {
  return setting == kCups || setting.substr(0, kCupsQueue.size()) == kCupsQueue;
}

bool is_cups_queue_name(std::string_view name) {
  if (name.empty() || name.size() > 127) return false;
  return std::none_of(name.begin(), name.end(), [](char c) {
    // As unsigned, bytes from 128 up are not mistaken for control characters, so accented UTF-8
    // names pass.
    const auto byte = static_cast<unsigned char>(c);
    return byte <= ' ' || byte == 127 || c == '/' || c == '\\' || c == '?' || c == '\'' ||
           c == '"' || c == '#';
  });
}

std::string shell_quoted(std::string_view text) {
  std::string quoted = "'";
  for (char c : text) {
    // A quote cannot be escaped inside single quotes, so the word is closed, \' added and the word
    // reopened: it's becomes 'it'\''s'.
    if (c == '\'')
      quoted += "'\\''";
    else
      quoted += c;
  }
  return quoted + "'";
}

std::string prnview_beside(const std::string& program_folder) {
  const std::string installed = program_folder + "/prnview";
  if (is_executable_file(installed)) return installed;
  const std::string built = program_folder + "/../prnview/prnview";
  if (is_executable_file(built)) return built;
  return installed;
}

std::string running_program_folder() {
  std::string path(4096, '\0');
  const ssize_t n = ::readlink("/proc/self/exe", path.data(), path.size());
  // readlink cuts a long path without an error, so a completely filled buffer is treated as a
  // failure.
  if (n <= 0 || static_cast<size_t>(n) >= path.size()) return ".";
  path.resize(static_cast<size_t>(n));
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  // For a program directly under the root, the part before the slash would be empty.
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string cups_print_command(std::string_view setting, const std::string& prnview) {
  std::string lp = "lp";
  if (setting != kCups) {
    const std::string_view queue = setting.substr(kCupsQueue.size());
    if (!is_cups_queue_name(queue)) {
      return "printf '%s\\n' 'The setting cups:QUEUE needs the name of a CUPS queue: 1 to 127 "
             "characters, no spaces, no / \\ ? quotes or #.' >&2; exit 1";
    }
    lp += " -d " + shell_quoted(queue);
  }
  return shell_quoted(prnview) + " --quiet --pdf - - | " + lp;
}

}  // namespace zenqaro
