// The files the pages are written to: PNG pages, the PDF book, their names, and never an
// existing file replaced.
#include <cairo.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "prnview/output_names.h"
#include "prnview/page_output.h"

namespace zenqaro::prnview {
namespace {

namespace fs = std::filesystem;

// Writes page files into a new folder under /tmp for each OutputFiles test and reads them back,
// the PNG through cairo and the PDF as raw bytes. TearDown removes the folder with all that a test
// left in it. One small block of ink at known corners serves as the page, so the edges can be
// checked to the dot. The default_prefix cases compare strings only and touch no file.
class OutputFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/prnview_test_XXXXXX";
    // mkdtemp writes the chosen name over the X's, so the pattern has to be a writable array, and
    // dir_ is taken from it afterwards.
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
  }
  void TearDown() override { fs::remove_all(dir_); }
  static PageBitmap page_with_a_block() {
    PageBitmap page;
    // Inks columns 100 to 129 and rows 200 to 209: the last two arguments are a width and a
    // height.
    page.fill(100, 200, 30, 10);
    return page;
  }
  fs::path dir_;
};

TEST_F(OutputFiles, PngShowsInkBlackOnWhitePaperAtFullSize) {
  const std::string path = (dir_ / "page.png").string();
  write_page_png(page_with_a_block(), letter_paper(), path);
  cairo_surface_t* image = cairo_image_surface_create_from_png(path.c_str());
  ASSERT_EQ(cairo_surface_status(image), CAIRO_STATUS_SUCCESS);
  // Painting onto RGB24 gives one known pixel layout, whatever format the PNG was loaded in. The
  // surface is smaller than the page but covers the block and its edges.
  cairo_surface_t* rgb = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 200, 300);
  cairo_t* cr = cairo_create(rgb);
  cairo_set_source_surface(cr, image, 0, 0);
  cairo_paint(cr);
  cairo_destroy(cr);
  cairo_surface_flush(rgb);
  const auto pixel = [rgb](int x, int y) {
    const unsigned char* data = cairo_image_surface_get_data(rgb);
    // Rows are a stride apart, which may exceed width times 4; the mask drops the byte that RGB24
    // leaves undefined.
    return *reinterpret_cast<const std::uint32_t*>(data + y * cairo_image_surface_get_stride(rgb) + x * 4) &
           0xFFFFFF;
  };
  EXPECT_EQ(cairo_image_surface_get_width(image), PaperGeometry::kWidth);
  EXPECT_EQ(cairo_image_surface_get_height(image), PaperGeometry::kHeight);
  EXPECT_EQ(pixel(100, 200), 0x000000u);
  EXPECT_EQ(pixel(129, 209), 0x000000u);
  // 100 + 30 = 130 is the first column past the block.
  EXPECT_EQ(pixel(130, 209), 0xFFFFFFu);
  EXPECT_EQ(pixel(99, 200), 0xFFFFFFu);
  cairo_surface_destroy(rgb);
  cairo_surface_destroy(image);
}

TEST_F(OutputFiles, ExistingFilesAreNeverReplaced) {
  const std::string png = (dir_ / "page.png").string();
  const std::string pdf = (dir_ / "book.pdf").string();
  for (const std::string& path : {png, pdf}) std::ofstream(path) << "keep me";
  EXPECT_THROW(write_page_png(page_with_a_block(), letter_paper(), png), OutputError);
  // The constructor itself must refuse, before any page is added.
  EXPECT_THROW(PdfBook book(pdf, letter_paper()), OutputError);
  for (const std::string& path : {png, pdf}) {
    std::ifstream in(path);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "keep me");
  }
}

TEST_F(OutputFiles, PdfHoldsEveryPageAndAnUnfinishedOneIsRemoved) {
  const std::string path = (dir_ / "book.pdf").string();
  {
    PdfBook book(path, letter_paper());
    book.add_page(page_with_a_block());
    // A blank page still counts as a sheet, hence the 2 below.
    book.add_page(PageBitmap());
    book.finish();
  }
  std::ifstream in(path, std::ios::binary);
  const std::string pdf(std::istreambuf_iterator<char>(in), {});
  EXPECT_EQ(pdf.substr(0, 5), "%PDF-");
  EXPECT_NE(pdf.find("/Count 2"), std::string::npos);
  EXPECT_NE(pdf.find("/MediaBox [ 0 0 612 792 ]"), std::string::npos);

  const std::string unfinished = (dir_ / "unfinished.pdf").string();
  { PdfBook book(unfinished, letter_paper()); }
  // A book destroyed without finish() leaves no file behind.
  EXPECT_FALSE(fs::exists(unfinished));
}

struct PrefixCase {
  std::string name;
  std::string input;
  std::string prefix;
};

class DefaultPrefix : public ::testing::TestWithParam<PrefixCase> {};

// A leading dot starts no extension, so ".prn" stays whole, and a folder in front of the name is
// kept.
TEST_P(DefaultPrefix, IsTheInputWithoutItsExtension) {
  EXPECT_EQ(default_prefix(GetParam().input), GetParam().prefix);
}

INSTANTIATE_TEST_SUITE_P(Names, DefaultPrefix,
                         ::testing::Values(PrefixCase{"Capture", "LPT1.PRN", "LPT1"},
                                           PrefixCase{"InAFolder", "out/wheel.prn", "out/wheel"},
                                           PrefixCase{"NoExtension", "capture", "capture"},
                                           PrefixCase{"HiddenFile", ".prn", ".prn"}),
                         [](const ::testing::TestParamInfo<PrefixCase>& info) { return info.param.name; });

TEST_F(OutputFiles, AnyExistingPageOfThePrefixIsFound) {
  const std::string prefix = (dir_ / "LPT1").string();
  EXPECT_EQ(page_file_name(prefix, 7), prefix + "-007.png");
  // Three digits are a minimum, not a limit.
  EXPECT_EQ(page_file_name(prefix, 1234), prefix + "-1234.png");
  // Three near misses: no number, another extension, and a longer prefix that merely begins with
  // LPT1.
  std::ofstream(dir_ / "LPT1-notes.png");
  std::ofstream(dir_ / "LPT1-012.txt");
  std::ofstream(dir_ / "LPT10-001.png");
  EXPECT_EQ(existing_page_file(prefix), std::nullopt);
  std::ofstream(dir_ / "LPT1-012.png");
  EXPECT_EQ(existing_page_file(prefix), (dir_ / "LPT1-012.png").string());
}

}  // namespace
}  // namespace zenqaro::prnview
