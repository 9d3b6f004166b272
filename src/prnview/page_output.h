// Writing pages as files: one PNG a page, or all pages in one PDF, through cairo, each page on
// the chosen sheet of paper. Every file is created afresh (an existing file of the name is never
// replaced); a file that cannot be written whole is removed again, so nothing half-written is
// left behind. The PDF may go to standard output instead, for a print pipeline.
#pragma once

#include <cstdio>
#include <stdexcept>
#include <string>

#include "prnview/page.h"
#include "prnview/paper.h"

typedef struct _cairo_surface cairo_surface_t;

namespace zenqaro::prnview {

class OutputError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A PNG of the sheet at 360 dots per inch with the page on it, black ink on white paper, one
// bit a pixel.
void write_page_png(const PageBitmap& page, const Paper& paper, const std::string& path);

// A PDF of sheets of the paper, each page's dots at their place on its sheet, a PDF point being
// exactly five pixels so that the PDF rasterised at 360 dots per inch gives the PNG's pixels.
class PdfBook {
 public:
  // The path "-" is standard output: written as the pages come, and never removed.
  PdfBook(const std::string& path, const Paper& paper);
  ~PdfBook();
  PdfBook(const PdfBook&) = delete;
  PdfBook& operator=(const PdfBook&) = delete;

  void add_page(const PageBitmap& page);
  // Completes the file; without it the destructor removes the unfinished file.
  void finish();
  int pages() const { return pages_; }

 private:
  std::string path_;
  Paper paper_;
  bool to_standard_output_ = false;
  std::FILE* file_ = nullptr;
  cairo_surface_t* surface_ = nullptr;
  int pages_ = 0;
  bool write_failed_ = false;
  bool finished_ = false;

  void remove_unfinished();

  friend struct PdfBookWriter;
};

}  // namespace zenqaro::prnview
