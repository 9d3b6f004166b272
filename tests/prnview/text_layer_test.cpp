// The PDF's text layer: the characters printed as text are in the PDF as text, so that
// pdftotext gives the report's lines back in order, while the pages rasterised are the same
// dots as the PNG pages, pixel for pixel.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "platform/machine/errors.h"
#include "print_streams.h"
#include "prnview/page_output.h"
#include "prnview/printer_stream.h"
#include "support/temp_dir.h"

namespace zenqaro::prnview {
namespace {

using testing::Bytes;
using testing::decode_visible_bytes;
using testing::lines_of;
using testing::printed_lines;

// Returns what the shell command writes to standard output. If the pipe can't be opened the result
// is an empty string, and the command's exit status is dropped, so a failing tool shows up only as
// missing text in the caller's comparison.
std::string run(const std::string& command) {
  std::string out;
  if (std::FILE* pipe = ::popen(command.c_str(), "r")) {
    char buffer[4096];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
    ::pclose(pipe);
  }
  return out;
}

bool have(const char* tool) { return std::system((std::string("command -v ") + tool + " >/dev/null").c_str()) == 0; }

// A missing tool or an unloadable font skips the test, while a missing golden file fails it.
// Either way the return from SetUp keeps the body from running, so font_ holds a value in every
// body that dereferences it.
class TextLayer : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* tool : {"pdftotext", "pdftoppm"})
      if (!have(tool)) GTEST_SKIP() << tool << " is not installed (poppler-utils)";
    try {
      font_.emplace(PsfFont::load(kDefaultFontPath));
    } catch (const IoError& error) {
      GTEST_SKIP() << error.what();
    }
    std::ifstream in(ZENQARO_REPORT_GOLDEN, std::ios::binary);
    ASSERT_TRUE(in) << ZENQARO_REPORT_GOLDEN;
    stream_ = decode_visible_bytes(std::string(std::istreambuf_iterator<char>(in), {}));
  }
  std::optional<PsfFont> font_;
  Bytes stream_;
  zenqaro::testing::TempDir dir_;
};

TEST_F(TextLayer, PdftotextGivesTheReportsLinesInOrder) {
  const std::vector<PageBitmap> pages = render_pages(stream_, *font_);
  ASSERT_GE(pages.size(), 3u);
  const std::string pdf = dir_.file("report.pdf");
  // The book must be finished before an outside tool reads the file.
  PdfBook book(pdf, a4_paper());
  for (const PageBitmap& page : pages) book.add_page(page);
  book.finish();
  // The expected lines come from the printer stream itself, not from the rendered pages, so a
  // character lost in rendering shows as a difference.
  const std::vector<std::string> expected = printed_lines(stream_);
  const std::vector<std::string> read = lines_of(run("pdftotext -layout '" + pdf + "' -"));
  ASSERT_GT(expected.size(), 100u);
  ASSERT_EQ(read.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) ASSERT_EQ(read[i], expected[i]) << "line " << i + 1;
}

TEST_F(TextLayer, ThePagesDotsAreThoseOfThePngPages) {
  std::vector<PageBitmap> pages = render_pages(stream_, *font_);
  pages.resize(2);  // the header's page and the next are enough of text
  const std::string pdf = dir_.file("two.pdf");
  PdfBook book(pdf, letter_paper());
  for (const PageBitmap& page : pages) book.add_page(page);
  book.finish();
  // The resolution has to give exactly kWidth by kHeight pixels. With both kinds of anti-aliasing
  // off, edges have no grey shades that would blur the comparison.
  ASSERT_EQ(std::system(("pdftoppm -r 360 -gray -aa no -aaVector no '" + pdf + "' '" + dir_.file("raster") + "'").c_str()), 0);
  for (size_t p = 0; p < pages.size(); ++p) {
    const std::string pgm = dir_.file("raster-" + std::to_string(p + 1) + ".pgm");
    std::ifstream in(pgm, std::ios::binary);
    const std::string bytes(std::istreambuf_iterator<char>(in), {});
    int width = 0, height = 0, most = 0, header = 0;
    // %n stores how many bytes the header took and is not counted in the result, hence 3. One
    // whitespace byte follows the header, so the pixels start at header + 1.
    ASSERT_EQ(std::sscanf(bytes.c_str(), "P5 %d %d %d%n", &width, &height, &most, &header), 3) << pgm;
    ASSERT_EQ(width, PaperGeometry::kWidth);
    ASSERT_EQ(height, PaperGeometry::kHeight);
    long differing = 0, inked = 0;
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        // The cast matters where char is signed: a white 255 would read as -1 and pass for dark.
        const bool dark = static_cast<unsigned char>(bytes[static_cast<size_t>(header + 1) +
                                                           static_cast<size_t>(y) * width + x]) < 128;
        if (dark != pages[p].ink(x, y)) ++differing;
        if (dark) ++inked;
      }
    }
    EXPECT_EQ(differing, 0) << "page " << p + 1;
    // Two blank pages would also agree dot for dot, so real ink is required.
    EXPECT_GT(inked, 10000) << "page " << p + 1;
  }
}

TEST(TextLayerCharacters, EachPrintedCharacterIsKeptInItsCell) {
  const PsfFont font = PsfFont::load(kDefaultFontPath);
  // The literal is split after \x0f because C is a hex digit and would be taken into the escape.
  // The control bytes change width or position but leave no character, so four remain: A and B in
  // pica, C condensed, and D in elite on the next line.
  const std::string text = "AB\x0f" "C\r\n\x12\x1bMD";
  const std::vector<PageBitmap> pages =
      render_pages(Bytes(text.begin(), text.end()), font);
  ASSERT_EQ(pages.size(), 1u);
  const std::vector<PrintedCharacter>& c = pages[0].characters();
  ASSERT_EQ(c.size(), 4u);
  EXPECT_EQ(c[0].byte, 'A');
  EXPECT_EQ(c[0].x, PaperGeometry::kLeftMargin);
  EXPECT_EQ(c[0].width, kPicaWidth);
  EXPECT_EQ(c[1].x, PaperGeometry::kLeftMargin + kPicaWidth);
  EXPECT_EQ(c[2].width, kCondensedWidth);
  EXPECT_EQ(c[3].byte, 'D');
  EXPECT_EQ(c[3].width, kEliteWidth);
  EXPECT_EQ(c[3].x, PaperGeometry::kLeftMargin);
  EXPECT_GT(c[3].y, c[0].y);
}

}  // namespace
}  // namespace zenqaro::prnview
