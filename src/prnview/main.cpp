// prnview: shows what a dot-matrix printer would have printed from a captured printer stream
// (LPT1.PRN by default), as one PNG a page and, on request, one PDF.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "platform/machine/version.h"
#include "prnview/output_names.h"
#include "prnview/page_output.h"
#include "prnview/printer_stream.h"

namespace {

using namespace zenqaro::prnview;
using zenqaro::PsfFont;

constexpr const char* kUsage =
    "Usage: prnview [--pdf FILE] [-o PREFIX] [--font FILE] [FILE]\n"
    "Renders a captured printer stream (default LPT1.PRN) as the printer would print it:\n"
    "Epson-compatible text and bit images, and Toshiba 1351 graphics, on US-letter paper\n"
    "at 360 dots per inch.\n"
    "\n"
    "  -o PREFIX     write the pages as PREFIX-001.png, PREFIX-002.png, ... (default: the\n"
    "                input's name without its extension)\n"
    "  --pdf FILE    also write all pages into one PDF\n"
    "  --font FILE   the console font for the characters (default\n"
    "                /usr/share/consolefonts/Lat15-VGA16.psf.gz)\n"
    "  --help        show this text\n"
    "  --version     show the version\n"
    "\n"
    "Existing files are never overwritten: prnview stops before writing anything when a page\n"
    "file of the prefix or the PDF already exists.\n"
    "\n"
    "Exit status: 0 when the stream was rendered, 1 when a file cannot be read or written,\n"
    "2 for arguments that are not understood. See prnview(1).\n";

constexpr std::uintmax_t kMaxStreamSize = 256u << 20;

struct Arguments {
  std::string input = "LPT1.PRN";
  std::optional<std::string> prefix;
  std::optional<std::string> pdf;
  std::string font = kDefaultFontPath;
};

class UsageError : public std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Returns nothing when the arguments asked only for help or the version.
std::optional<Arguments> parse_arguments(int argc, char** argv) {
  Arguments arguments;
  bool have_input = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const auto value = [&]() -> std::string {
      if (i + 1 >= argc) throw UsageError(arg + " needs a value");
      return argv[++i];
    };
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
    } else if (arg == "--font") {
      arguments.font = value();
    } else if (arg.size() > 1 && arg[0] == '-') {
      throw UsageError("unknown option " + arg);
    } else if (have_input) {
      throw UsageError("only one input file can be given");
    } else {
      arguments.input = arg;
      have_input = true;
    }
  }
  return arguments;
}

std::vector<std::uint8_t> read_stream(const std::string& path) {
  std::error_code error;
  const auto size = std::filesystem::file_size(path, error);
  if (error) throw std::runtime_error("cannot read " + path + ": " + error.message());
  if (size > kMaxStreamSize) {
    throw std::runtime_error(path + " is larger than 256 MiB; that is no printer capture");
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot open " + path + ": " + std::strerror(errno));
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
  in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (static_cast<std::uintmax_t>(in.gcount()) != size) {
    throw std::runtime_error("cannot read " + path + ": it changed while being read");
  }
  return bytes;
}

void refuse_existing_outputs(const std::string& prefix, const std::optional<std::string>& pdf) {
  if (auto existing = existing_page_file(prefix)) {
    throw std::runtime_error(*existing +
                             " already exists; nothing was written (remove the old pages or "
                             "choose another prefix with -o)");
  }
  std::error_code error;
  if (pdf && std::filesystem::exists(*pdf, error)) {
    throw std::runtime_error(*pdf + " already exists; nothing was written (choose another name)");
  }
}

int run(const Arguments& arguments) {
  const std::string prefix = arguments.prefix.value_or(default_prefix(arguments.input));
  const std::vector<std::uint8_t> stream = read_stream(arguments.input);
  const PsfFont font = PsfFont::load(arguments.font);
  refuse_existing_outputs(prefix, arguments.pdf);

  std::optional<PdfBook> book;
  if (arguments.pdf) book.emplace(*arguments.pdf);
  int written = 0;
  const RenderSummary summary = render_printer_stream(stream, font, [&](PageBitmap&& page) {
    const std::string name = page_file_name(prefix, written + 1);
    write_page_png(page, name);
    ++written;
    std::cout << name << "\n";
    if (book) book->add_page(page);
  });
  if (book) {
    if (written == 0) book->add_page(PageBitmap());  // a PDF needs one page; this one is blank
    book->finish();
    std::cout << *arguments.pdf << "\n";
  }
  for (const StreamNote& note : summary.notes) {
    std::cerr << "prnview: " << arguments.input << ": byte " << note.offset << ": " << note.text
              << "\n";
  }
  const long noted = summary.unknown_commands + summary.unprinted_commands +
                     (summary.ended_inside_command ? 1 : 0);
  if (noted > static_cast<long>(summary.notes.size())) {
    std::cerr << "prnview: " << arguments.input << ": "
              << noted - static_cast<long>(summary.notes.size()) << " more notes not shown\n";
  }
  if (written == 0) {
    std::cerr << "prnview: " << arguments.input << " prints nothing; no page was written\n";
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    const std::optional<Arguments> arguments = parse_arguments(argc, argv);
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
