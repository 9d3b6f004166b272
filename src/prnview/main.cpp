// prnview: shows what a dot-matrix printer would have printed from a captured printer stream
// (LPT1.PRN by default, or standard input), as one PNG a page and, on request, one PDF, which
// may go to standard output: `prnview --pdf - -` is a print filter between Zenqaro and a
// spooler.
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "platform/machine/version.h"
#include "prnview/output_names.h"
#include "prnview/page_output.h"
#include "prnview/paper.h"
#include "prnview/printer_stream.h"
#include "prnview/stream_input.h"

namespace {

using namespace zenqaro::prnview;
using zenqaro::PsfFont;

// The literals are wrapped in std::string so that the default font path can be joined into the
// middle of the text with +.
const std::string kUsage = std::string(
    "Usage: prnview [--pdf FILE] [-o PREFIX] [--paper letter|a4] [--quiet] [--font FILE] [FILE]\n"
    "Renders a captured printer stream (default LPT1.PRN; - for standard input) as the\n"
    "printer would print it: Epson-compatible text and bit images, and Toshiba 1351\n"
    "graphics, at 360 dots per inch, the printer's page centred on the sheet.\n"
    "\n"
    "  -o PREFIX      write the pages as PREFIX-001.png, PREFIX-002.png, ... (default: the\n"
    "                 input's name without its extension; from standard input only with -o)\n"
    "  --pdf FILE     also write all pages into one PDF; - writes it to standard output\n"
    "  --paper NAME   letter or a4 (default: the system's paper, /etc/papersize)\n"
    "  --quiet        say nothing about the stream's unknown commands\n"
    "  --font FILE    the console font for the characters (default\n"
    "                 ") + kDefaultFontPath + ")\n"
    "  --help         show this text\n"
    "  --version      show the version\n"
    "\n"
    "As a print filter, from standard input to a spooler: prnview --pdf - - | lp\n"
    "Existing files are never overwritten: prnview stops before writing anything when a page\n"
    "file of the prefix or the PDF already exists.\n"
    "\n"
    "Exit status: 0 when the stream was rendered, 1 when a file cannot be read or written,\n"
    "2 for arguments that are not understood. See prnview(1).\n";

constexpr const char* kStandardStream = "-";

// The command line's choices, holding defaults until parse_arguments changes them. An empty prefix
// or paper means "not given"; run then derives the prefix from the input's name and asks the
// system for the paper.
struct Arguments {
  std::string input = "LPT1.PRN";
  std::optional<std::string> prefix;
  std::optional<std::string> pdf;
  std::optional<Paper> paper;
  bool quiet = false;
  std::string font = kDefaultFontPath;

  bool input_is_standard() const { return input == kStandardStream; }
  bool pdf_is_standard() const { return pdf && *pdf == kStandardStream; }
  // Page files are written for a named input, and for standard input only when named by -o.
  bool writes_pages() const { return prefix || !input_is_standard(); }
  std::string input_name() const { return input_is_standard() ? "standard input" : input; }
};

// Kept apart from other errors so that main can answer with exit status 2. It is itself a
// std::exception, so its handler in main must stay ahead of the general one, which returns 1.
class UsageError : public std::runtime_error {
  using std::runtime_error::runtime_error;
};

Paper paper_argument(const std::string& name) {
  if (auto paper = paper_named(name)) return *paper;
  throw UsageError("--paper is letter or a4, not " + name);
}

// Returns nothing when the arguments asked only for help or the version.
std::optional<Arguments> parse_arguments(int argc, char** argv) {
  Arguments arguments;
  bool have_input = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // Takes the next argument as the option's value and moves i past it, so the loop does not read
    // it again as an option. Whatever follows is accepted, even with a leading dash: that is how
    // "--pdf -" works, and "-o --quiet" makes "--quiet" the prefix.
    const auto value = [&]() -> std::string {
      if (i + 1 >= argc) throw UsageError(arg + " needs a value");
      return argv[++i];
    };
    // Help and version end the parsing at once: arguments after them are not looked at, while a
    // bad one before them has already thrown.
    if (arg == "--help" || arg == "-h") {
      std::cout << kUsage;
      return std::nullopt;
    }
    if (arg == "--version") {
      std::cout << "prnview " << zenqaro::kVersion << "\n";
      return std::nullopt;
    }
    if (arg == "-o") {
      arguments.prefix = value();
    } else if (arg == "--pdf") {
      arguments.pdf = value();
    } else if (arg == "--paper") {
      arguments.paper = paper_argument(value());
    } else if (arg == "--quiet" || arg == "-q") {
      arguments.quiet = true;
    } else if (arg == "--font") {
      arguments.font = value();
    } else if (arg.size() > 1 && arg[0] == '-') {
      // A lone "-" has size 1, so it misses this branch and becomes the input name.
      throw UsageError("unknown option " + arg);
    } else if (have_input) {
      throw UsageError("only one input file can be given");
    } else {
      arguments.input = arg;
      have_input = true;
    }
  }
  // Without this check, "prnview -" would read and render everything and have nowhere to put it.
  if (!arguments.writes_pages() && !arguments.pdf) {
    throw UsageError("reading standard input, name the pages with -o or ask for --pdf");
  }
  if (arguments.pdf_is_standard() && arguments.prefix && *arguments.prefix == kStandardStream) {
    throw UsageError("the pages cannot go to standard output; only the PDF can");
  }
  return arguments;
}

std::vector<std::uint8_t> read_input(const Arguments& arguments) {
  if (arguments.input_is_standard()) return read_stream_to_end(STDIN_FILENO, "standard input");
  return read_stream_file(arguments.input);
}

// Checks the names before any output is created, so a clash cannot leave half a set of pages. A
// file that appears after the check is still not replaced, because the writers create their files
// exclusively.
void refuse_existing_outputs(const Arguments& arguments, const std::string& prefix) {
  if (auto existing = arguments.writes_pages() ? existing_page_file(prefix) : std::nullopt) {
    throw std::runtime_error(*existing +
                             " already exists; nothing was written (remove the old pages or "
                             "choose another prefix with -o)");
  }
  // With an error code, exists() returns false instead of throwing when the path cannot be
  // examined; creating the PDF then reports the problem.
  std::error_code error;
  if (arguments.pdf && !arguments.pdf_is_standard() && std::filesystem::exists(*arguments.pdf, error)) {
    throw std::runtime_error(*arguments.pdf + " already exists; nothing was written (choose another name)");
  }
}

void report_notes(const Arguments& arguments, const RenderSummary& summary) {
  const std::string name = arguments.input_name();
  for (const StreamNote& note : summary.notes) {
    std::cerr << "prnview: " << name << ": byte " << note.offset << ": " << note.text << "\n";
  }
  // The renderer counts every such event but stores only a limited number of notes. With 23 events
  // and 20 notes kept, the last line says 3 more are not shown.
  const long noted = summary.unknown_commands + summary.unprinted_commands +
                     (summary.ended_inside_command ? 1 : 0);
  if (noted > static_cast<long>(summary.notes.size())) {
    std::cerr << "prnview: " << name << ": " << noted - static_cast<long>(summary.notes.size())
              << " more notes not shown\n";
  }
}

int run(const Arguments& arguments) {
  // value_or evaluates its argument even when -o is given. For standard input without -o the
  // resulting prefix goes unused, since no page files are written.
  const std::string prefix = arguments.prefix.value_or(default_prefix(arguments.input));
  const Paper paper = arguments.paper.value_or(system_paper());
  // Input and font are loaded before any output is opened, so a failure in either leaves no file
  // behind.
  const std::vector<std::uint8_t> stream = read_input(arguments);
  const PsfFont font = PsfFont::load(arguments.font);
  refuse_existing_outputs(arguments, prefix);
  // The names of the files written go to standard output, unless the PDF does.
  std::ostream* names = arguments.pdf_is_standard() ? nullptr : &std::cout;

  // Constructing the book opens its output, hence the optional. If an exception leaves run before
  // finish(), the book's destructor removes the unfinished PDF file.
  std::optional<PdfBook> book;
  // A PDF on standard output starts with the first page: a stream that prints nothing passes
  // nothing on, so that a spooler after it gets no job. A PDF file always has a page.
  const auto start_book = [&] {
    if (!book && arguments.pdf) book.emplace(*arguments.pdf, paper);
  };
  // A PDF file is opened before rendering, so a path that cannot be created stops the run before
  // the first PNG is written.
  if (!arguments.pdf_is_standard()) start_book();
  int written = 0;
  // Pages arrive one at a time as the renderer ejects them, and sheets without ink do not arrive,
  // so the numbers have no gaps. An exception thrown in here ends the rendering; PNGs already
  // completed stay.
  const RenderSummary summary = render_printer_stream(stream, font, [&](PageBitmap&& page) {
    ++written;
    if (arguments.writes_pages()) {
      const std::string name = page_file_name(prefix, written);
      write_page_png(page, paper, name);
      if (names) *names << name << "\n";
    }
    if (arguments.pdf) {
      // Does nothing once the book exists; for standard output the first page opens it here.
      start_book();
      book->add_page(page);
    }
  });
  if (book) {
    if (written == 0) book->add_page(PageBitmap());  // a PDF needs one page; this one is blank
    // finish() throws when the PDF could not be completed, so its name is printed only for a whole
    // file.
    book->finish();
    if (names) *names << *arguments.pdf << "\n";
  }
  if (!arguments.quiet) report_notes(arguments, summary);
  // Said even with --quiet, and the exit status is still 0: an empty print is not an error.
  if (written == 0) {
    std::cerr << "prnview: " << arguments.input_name() << " prints nothing; no page was written\n";
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    const std::optional<Arguments> arguments = parse_arguments(argc, argv);
    // No arguments means that help or the version was already printed.
    if (!arguments) return 0;
    return run(*arguments);
  } catch (const UsageError& error) {
    std::cerr << "prnview: " << error.what() << " (see prnview --help)\n";
    return 2;
  } catch (const std::exception& error) {
    std::cerr << "prnview: " << error.what() << "\n";
    return 1;
  }
}
