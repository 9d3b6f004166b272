// Writing pages as files: one PNG a page, or all pages in one PDF, through cairo. Every file is
// created afresh (an existing file of the name is never replaced); a file that cannot be written
// whole is removed again, so nothing half-written is left behind.
#pragma once

#include <cstdio>
#include <stdexcept>
#include <string>

#include "prnview/page.h"

typedef struct _cairo_surface cairo_surface_t;

namespace zenqaro::prnview {

class OutputError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A PNG of the page at 360 dots per inch, black ink on white paper, one bit a pixel.
void write_page_png(const PageBitmap& page, const std::string& path);

// A PDF of US-letter pages, each page's dots at their place on the sheet.
class PdfBook {
 public:
  explicit PdfBook(const std::string& path);
  ~PdfBook();
  PdfBook(const PdfBook&) = delete;
  PdfBook& operator=(const PdfBook&) = delete;

  void add_page(const PageBitmap& page);
  // Completes the file; without it the destructor removes the unfinished file.
  void finish();
  int pages() const { return pages_; }

 private:
  std::string path_;
  std::FILE* file_ = nullptr;
  cairo_surface_t* surface_ = nullptr;
  int pages_ = 0;
  bool write_failed_ = false;
  bool finished_ = false;

  friend struct PdfBookWriter;
};

}  // namespace zenqaro::prnview
