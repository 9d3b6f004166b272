#include "prnview/page_output.h"

#include <cairo-pdf.h>
#include <cairo.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/machine/cp437.h"
#include "prnview/printer_stream.h"

namespace zenqaro::prnview {

namespace {

using SurfacePtr = std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)>;

// Creates `path` only when no file of that name exists.
std::FILE* create_new_file(const std::string& path) {
  // O_EXCL makes the existence test and the creation one step, so a file that appears in between
  // cannot be overwritten.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) {
    if (errno == EEXIST) throw OutputError(path + " already exists; it is left as it is");
    throw OutputError("cannot create " + path + ": " + std::strerror(errno));
  }
  std::FILE* file = ::fdopen(fd, "wb");
  if (!file) {
    ::close(fd);
    ::unlink(path.c_str());
    throw OutputError("cannot create " + path + ": " + std::strerror(errno));
  }
  return file;
}

struct FileWriter {
  std::FILE* file;
  bool failed = false;
};

// The error status makes cairo stop, and the failed flag tells the caller that the stream, not
// cairo, was the cause.
cairo_status_t write_to_file(void* closure, const unsigned char* data, unsigned int length) {
  auto* writer = static_cast<FileWriter*>(closure);
  if (std::fwrite(data, 1, length, writer->file) != length) {
    writer->failed = true;
    return CAIRO_STATUS_WRITE_ERROR;
  }
  return CAIRO_STATUS_SUCCESS;
}

// A one-bit cairo image of the sheet with the page centred on it: bit set where `set_on_ink`
// says (ink for a mask, paper for a picture). Cairo packs one-bit pixels into 32-bit words in
// the machine's byte order: the first pixel in the word's low bit on a little-endian machine, in
// its high bit on a big-endian.
SurfacePtr one_bit_image(const PageBitmap& page, const Paper& paper, bool set_on_ink) {
  SurfacePtr surface(cairo_image_surface_create(CAIRO_FORMAT_A1, paper.width, paper.height),
                     cairo_surface_destroy);
  if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) {
    throw OutputError("not enough memory for a page image");
  }
  // Cairo requires a flush before its pixels are touched directly and cairo_surface_mark_dirty
  // afterwards, or it may work from stale contents.
  cairo_surface_flush(surface.get());
  unsigned char* data = cairo_image_surface_get_data(surface.get());
  const int stride = cairo_image_surface_get_stride(surface.get());
  const int left = paper.page_left();
  const int top = paper.page_top();
  // On A4, 2975 wide, left is (2975 - 3060) / 2 = -42: the sheet's column 0 shows page column 42,
  // and last_x is 2975, not 3018.
  const int first_x = std::max(0, left);
  const int last_x = std::min(paper.width, left + page.width());
  for (int y = 0; y < paper.height; ++y) {
    auto* row = reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
    std::memset(row, set_on_ink ? 0x00 : 0xFF, static_cast<std::size_t>(stride));
    if (!page.row_has_ink(y - top)) continue;
    for (int x = first_x; x < last_x; ++x) {
      if (!page.ink(x - left, y - top)) continue;  // the row was filled with paper
      const int shift = std::endian::native == std::endian::little ? x % 32 : 31 - x % 32;
      // Each pixel is visited once, so the exclusive or sets the bit on a zeroed row and clears it
      // on a filled one. Pixel 33 is in word 1, with shift 1 on a little-endian machine and 30 on
      // a big-endian one.
      row[x / 32] ^= std::uint32_t{1} << shift;
    }
  }
  cairo_surface_mark_dirty(surface.get());
  return surface;
}

}  // namespace

void write_page_png(const PageBitmap& page, const Paper& paper, const std::string& path) {
  SurfacePtr image = one_bit_image(page, paper, false);
  // The image is built first, so running out of memory for it leaves no file behind.
  FileWriter writer{create_new_file(path)};
  const cairo_status_t status = cairo_surface_write_to_png_stream(image.get(), write_to_file, &writer);
  // Closing flushes what stdio still buffers, so a full disk may show only here.
  const bool closed = std::fclose(writer.file) == 0;
  if (status != CAIRO_STATUS_SUCCESS || writer.failed || !closed) {
    ::unlink(path.c_str());
    throw OutputError("cannot write " + path + ": " +
                      (writer.failed || !closed ? std::string(std::strerror(errno))
                                                : cairo_status_to_string(status)));
  }
}

// A friend of PdfBook, so that the callback can reach its private stream and flag. The closure is
// the book's own address, which must stay the same while the surface lives.
struct PdfBookWriter {
  static cairo_status_t write(void* closure, const unsigned char* data, unsigned int length) {
    auto* book = static_cast<PdfBook*>(closure);
    if (std::fwrite(data, 1, length, book->file_) != length) {
      book->write_failed_ = true;
      return CAIRO_STATUS_WRITE_ERROR;
    }
    return CAIRO_STATUS_SUCCESS;
  }
};

namespace {
constexpr double kPointsPerInch = 72.0;
constexpr double kPointsPerPixel = kPointsPerInch / PaperGeometry::kDotsPerInch;

// Standard output for the PDF, in a stream of its own (closing it leaves descriptor 1 open).
std::FILE* open_standard_output() {
  // The lower bound 3 keeps the duplicate off the standard descriptors even when one of them is
  // closed.
  const int fd = ::fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 3);
  std::FILE* file = fd >= 0 ? ::fdopen(fd, "wb") : nullptr;
  if (!file) {
    if (fd >= 0) ::close(fd);
    throw OutputError(std::string("cannot write the PDF on standard output: ") + std::strerror(errno));
  }
  return file;
}
}  // namespace

// file_ is initialised after to_standard_output_, which it reads; the declaration order in the
// class must keep it so. path_ then serves messages as well as removal.
PdfBook::PdfBook(const std::string& path, const Paper& paper)
    : path_(path == "-" ? "standard output" : path), paper_(paper), to_standard_output_(path == "-"),
      file_(to_standard_output_ ? open_standard_output() : create_new_file(path)) {
  surface_ = cairo_pdf_surface_create_for_stream(PdfBookWriter::write, this,
                                                 paper_.width * kPointsPerPixel,
                                                 paper_.height * kPointsPerPixel);
  if (cairo_surface_status(surface_) != CAIRO_STATUS_SUCCESS) {
    // The destructor does not run for a constructor that throws, so everything is released here by
    // hand.
    cairo_surface_destroy(surface_);
    surface_ = nullptr;
    std::fclose(file_);
    remove_unfinished();
    throw OutputError("cannot start the PDF " + path_);
  }
}

void PdfBook::remove_unfinished() {
  if (!to_standard_output_) ::unlink(path_.c_str());
}

PdfBook::~PdfBook() {
  if (finished_) return;
  if (surface_) {
    // Finishing the surface can still write through the callback, so the stream must be open until
    // afterwards.
    cairo_surface_finish(surface_);
    cairo_surface_destroy(surface_);
  }
  if (file_) std::fclose(file_);
  remove_unfinished();
}

namespace {

// DejaVu Sans Mono's advance is this share of its size.
constexpr double kMonoAdvance = 1233.0 / 2048.0;

// The text layer's face at a pitch: DejaVu Sans Mono with its letters as high as the console
// font's and each as wide as the pitch; nothing when the system has no face to give (the page
// is then printed without its text, as it looks all the same).
class LayerFonts {
 public:
  explicit LayerFonts(cairo_t* cr) : face_(cairo_toy_font_face_create("DejaVu Sans Mono", CAIRO_FONT_SLANT_NORMAL,
                                                                       CAIRO_FONT_WEIGHT_NORMAL)) {
    cairo_get_matrix(cr, &ctm_);
    options_ = cairo_font_options_create();
    cairo_font_options_set_hint_style(options_, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options_, CAIRO_HINT_METRICS_OFF);
  }
  ~LayerFonts() {
    for (auto& [width, font] : fonts_) cairo_scaled_font_destroy(font);
    cairo_font_options_destroy(options_);
    cairo_font_face_destroy(face_);
  }
  LayerFonts(const LayerFonts&) = delete;
  LayerFonts& operator=(const LayerFonts&) = delete;

  cairo_scaled_font_t* at_pitch(int width) {
    auto it = fonts_.find(width);
    if (it == fonts_.end()) {
      cairo_matrix_t m;
      cairo_matrix_init_scale(&m, width / kMonoAdvance, kTextHeight * 0.8);
      it = fonts_.emplace(width, cairo_scaled_font_create(face_, &m, &ctm_, options_)).first;
    }
    return cairo_scaled_font_status(it->second) == CAIRO_STATUS_SUCCESS ? it->second : nullptr;
  }

 private:
  cairo_font_face_t* face_;
  cairo_matrix_t ctm_;
  cairo_font_options_t* options_;
  std::map<int, cairo_scaled_font_t*> fonts_;
};

// One line of the text layer: characters printed one after another at the same pitch, each
// glyph in its printed cell whatever the face's own advance, on the baseline three quarters
// down the line.
void show_text_run(cairo_t* cr, LayerFonts& fonts, const std::vector<PrintedCharacter>& run, int left, int top) {
  const PrintedCharacter& first = run.front();
  cairo_scaled_font_t* font = fonts.at_pitch(first.width);
  if (!font) return;
  std::string utf8;
  for (const PrintedCharacter& c : run) utf8 += utf8_of_cp437(std::string_view(reinterpret_cast<const char*>(&c.byte), 1));
  const double baseline = top + first.y + kTextHeight * 0.75;
  cairo_glyph_t* glyphs = nullptr;
  int glyph_count = 0;
  cairo_text_cluster_t* clusters = nullptr;
  int cluster_count = 0;
  cairo_text_cluster_flags_t flags{};
  if (cairo_scaled_font_text_to_glyphs(font, left + first.x, baseline, utf8.data(), static_cast<int>(utf8.size()),
                                       &glyphs, &glyph_count, &clusters, &cluster_count,
                                       &flags) != CAIRO_STATUS_SUCCESS) {
    return;
  }
  int g = 0;
  for (int k = 0; k < cluster_count && k < static_cast<int>(run.size()); ++k) {
    for (int i = 0; i < clusters[k].num_glyphs && g < glyph_count; ++i, ++g) {
      glyphs[g].x = left + run[static_cast<size_t>(k)].x;
      glyphs[g].y = baseline;
    }
  }
  cairo_set_scaled_font(cr, font);
  cairo_show_text_glyphs(cr, utf8.data(), static_cast<int>(utf8.size()), glyphs, glyph_count, clusters,
                         cluster_count, flags);
  cairo_glyph_free(glyphs);
  cairo_text_cluster_free(clusters);
}

// The characters printed as text, in white under the dots: invisible on the sheet and in every
// rendering of it (the black dots are laid over them, the paper under them is white), but there
// for a reader to search and copy, each in the cell it was printed in.
void draw_text_layer(cairo_t* cr, const PageBitmap& page, const Paper& paper) {
  const std::vector<PrintedCharacter>& characters = page.characters();
  if (characters.empty()) return;
  cairo_save(cr);
  LayerFonts fonts(cr);
  cairo_set_source_rgb(cr, 1, 1, 1);
  std::vector<PrintedCharacter> run;
  for (const PrintedCharacter& c : characters) {
    const bool continues = !run.empty() && c.y == run.back().y && c.width == run.back().width &&
                           c.x == run.back().x + run.back().width;
    if (!continues && !run.empty()) {
      show_text_run(cr, fonts, run, paper.page_left(), paper.page_top());
      run.clear();
    }
    run.push_back(c);
  }
  show_text_run(cr, fonts, run, paper.page_left(), paper.page_top());
  cairo_restore(cr);
}

}  // namespace

void PdfBook::add_page(const PageBitmap& page) {
  SurfacePtr ink = one_bit_image(page, paper_, true);
  cairo_t* cr = cairo_create(surface_);
  cairo_scale(cr, kPointsPerPixel, kPointsPerPixel);
  draw_text_layer(cr, page, paper_);
  cairo_set_source_rgb(cr, 0, 0, 0);
  cairo_pattern_t* mask = cairo_pattern_create_for_surface(ink.get());
  cairo_pattern_set_filter(mask, CAIRO_FILTER_NEAREST);
  cairo_mask(cr, mask);
  cairo_pattern_destroy(mask);
  cairo_show_page(cr);
  const cairo_status_t status = cairo_status(cr);
  cairo_destroy(cr);
  if (status != CAIRO_STATUS_SUCCESS || write_failed_) {
    throw OutputError("cannot write the PDF " + path_ + ": " +
                      (write_failed_ ? "the disk refused the data" : cairo_status_to_string(status)));
  }
  ++pages_;
}

void PdfBook::finish() {
  cairo_surface_finish(surface_);
  // The status is read after finishing, which writes the last of the PDF, and before the surface
  // is destroyed.
  const cairo_status_t status = cairo_surface_status(surface_);
  cairo_surface_destroy(surface_);
  surface_ = nullptr;
  const bool closed = std::fclose(file_) == 0;
  file_ = nullptr;
  if (status != CAIRO_STATUS_SUCCESS || write_failed_ || !closed) {
    remove_unfinished();
    // Set on failure too: surface and stream are already released, and the destructor must not
    // remove the file a second time.
    finished_ = true;
    throw OutputError("cannot write the PDF " + path_);
  }
  finished_ = true;
}

}  // namespace zenqaro::prnview

// For the leak checker of the sanitizer builds: fontconfig (2.14) loses some hundred bytes while
// it parses the system's configuration, once a process (pango's font map has it loaded in any
// case). Those are the library's own; the checker is told to leave what it lost there alone.
// Weak, so that a program holding both the chart page and prnview's output has one of them.
extern "C" __attribute__((weak)) const char* __lsan_default_suppressions() {
  return "leak:libfontconfig.so\n";
}
// Quietly: a program's error output is its messages alone.
extern "C" __attribute__((weak)) const char* __lsan_default_options() { return "print_suppressions=0"; }
