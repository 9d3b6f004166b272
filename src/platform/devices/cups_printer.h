// The printer setting `cups` (the default CUPS queue) or `cups:QUEUE`: shorthand for the print
// pipeline through prnview, which renders the dot-matrix stream as the pages a dot-matrix printer
// would print and hands their PDF to CUPS's lp. The prnview used is the one installed beside
// the running program (the same folder, or in the build tree the prnview folder next to the
// program's own), so that the setting needs nothing else built or found on the PATH.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zenqaro {

// True for "cups" and for "cups:" followed by anything.
bool is_cups_printer_setting(std::string_view setting);

// True for a name CUPS takes for a queue: 1 to 127 bytes, none of them a control character, a
// space, DEL, '/', '\\', '?', '\'', '"' or '#'. Such a name cannot close a single-quoted shell
// word, so it is passed to lp quoted and can change nothing else of the command.
bool is_cups_queue_name(std::string_view name);

// `text` as one single-quoted shell word ('\'' for each quote within).
std::string shell_quoted(std::string_view text);

// The prnview beside a program in `program_folder`: `program_folder/prnview` when it is there,
// else `program_folder/../prnview/prnview` when that is, else the first (so that the shell's
// "not found" names where it was looked for).
std::string prnview_beside(const std::string& program_folder);

// The folder of the running program (/proc/self/exe), or "." when it cannot be read.
std::string running_program_folder();

// The shell command of a cups setting: prnview from standard input to a PDF on standard output,
// piped to lp (with -d QUEUE for cups:QUEUE). For a queue name CUPS would refuse, a command
// that says so on its error output and fails, so that the user reads why nothing was printed.
std::string cups_print_command(std::string_view setting, const std::string& prnview);

}  // namespace zenqaro
