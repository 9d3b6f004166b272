/*
 * Turns a buffer of one-byte colour numbers into a palette PNG in memory with libpng, then writes
 * it to a newly created, numbered file. The libpng callbacks share one EncodeJob, which gathers
 * the output bytes and the reason of a failure. A libpng error jumps back into encode_indexed,
 * which frees the library's structures and returns false; only then does encode_indexed_png throw.
 * Saving encodes first and creates the file afterwards.
 */
#include "platform/graphics/png_writer.h"

#include <fcntl.h>
#include <png.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>

#include "platform/machine/errors.h"

namespace zenqaro {

namespace {

// The number is padded to four digits but may grow to five: -9999.png is followed by -10000.png.
constexpr int kLastFileNumber = 99999;

// Reaches the callbacks twice, as libpng's error pointer and as its output pointer. `out` must be
// set before encoding; `error` stays empty when libpng gave no message.
struct EncodeJob {
  std::vector<uint8_t>* out = nullptr;
  char error[200] = "";
  bool out_of_memory = false;
};

// libpng requires that an error handler does not return, hence the jump. The message is copied
// first and cut to the 199 characters that fit.
extern "C" void on_png_error(png_structp png, png_const_charp message) {
  auto* job = static_cast<EncodeJob*>(png_get_error_ptr(png));
  std::snprintf(job->error, sizeof job->error, "%s", message);
  png_longjmp(png, 1);
}

// Warnings are dropped: an image that only caused warnings counts as encoded.
extern "C" void on_png_warning(png_structp, png_const_charp) {}

extern "C" void append_png_bytes(png_structp png, png_bytep data, size_t length) {
  auto* job = static_cast<EncodeJob*>(png_get_io_ptr(png));
  try {
    job->out->insert(job->out->end(), data, data + length);
  } catch (const std::bad_alloc&) {
    // Lets encode_indexed_png tell this failure from the others and throw the memory error code.
    job->out_of_memory = true;
    png_error(png, "out of memory");
  }
}

// The bytes go to a vector, so there is nothing to flush.
extern "C" void flush_png_bytes(png_structp) {}

// libpng reports its failures by a long jump back here; this function holds no object with a
// destructor, so nothing is skipped by the jump.
bool encode_indexed(const uint8_t* pixels, int width, int height, const png_color* palette, int colours,
                    int bit_depth, EncodeJob* job) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, job, on_png_error, on_png_warning);
  if (png == nullptr) return false;
  png_infop info = png_create_info_struct(png);
  if (info == nullptr) {
    png_destroy_write_struct(&png, nullptr);
    return false;
  }
  // Returns 0 when first called and non-zero after a jump from on_png_error. It must come before
  // the calls below, since each of them may end in that jump.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_set_write_fn(png, job, append_png_bytes, flush_png_bytes);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), bit_depth,
               PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  // The palette must be set before png_write_info, which writes the chunks that precede the
  // pixels.
  png_set_PLTE(png, info, palette, colours);
  png_write_info(png, info);
  // A row of 720 pixels at 1 bit becomes 90 bytes, a row of 640 at 4 bits 320 bytes.
  png_set_packing(png);  // one colour number a byte in, packed into bit_depth bits
  for (int y = 0; y < height; ++y)
    png_write_row(png, pixels + row_major_index(0, y, width));
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

std::string join(const std::string& folder, const std::string& name) {
  // An empty folder means the current directory.
  if (folder.empty()) return "./" + name;
  if (folder.back() == '/') return folder + name;
  return folder + "/" + name;
}

IoError io_error(int err, const std::string& what) {
  return IoError(error_code_from_errno(err), what + ": " + std::strerror(err));
}

// Creates the next free <stem>-NNNN.png exclusively; returns its descriptor and sets `path`.
int create_next_free(const std::string& folder, const std::string& stem, std::string& path) {
  for (int n = 1; n <= kLastFileNumber; ++n) {
    char number[24];
    std::snprintf(number, sizeof number, "-%04d.png", n);
    path = join(folder, stem + number);
    // O_EXCL makes the test for a free name and the creation one step, so two programs saving at
    // once cannot get the same file.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd >= 0) return fd;
    if (errno == EINTR) {
      // Cancels the loop's ++n, so the interrupted number is tried again.
      --n;
      continue;
    }
    // Only a taken name moves on to the next number; any other reason ends the search.
    if (errno != EEXIST) throw io_error(errno, "cannot create " + path);
  }
  throw IoError(ErrorCode::kFileAlreadyExists, "no free file name left for a screen in " + folder);
}

void write_all(int fd, const std::vector<uint8_t>& bytes, const std::string& path) {
  size_t done = 0;
  while (done < bytes.size()) {
    // write may take fewer bytes than it is given, so each pass goes on from `done`.
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) throw io_error(errno, "cannot write " + path);
    // Without this a write that takes nothing would repeat for ever.
    if (n == 0) throw IoError(ErrorCode::kDiskFull, "disk full: " + path);
    done += static_cast<size_t>(n);
  }
}

}  // namespace

const std::array<PaletteColour, 16>& standard_palette() {
  // The index is the colour number: bit 0 blue, bit 1 green, bit 2 red, bit 3 intensity. Colour 12
  // is 8 + 4, so red is AA + 55 = FF and the other two are 55.
  static constexpr std::array<PaletteColour, 16> kPalette = {{
      {0x00, 0x00, 0x00}, {0x00, 0x00, 0xAA}, {0x00, 0xAA, 0x00}, {0x00, 0xAA, 0xAA},
      {0xAA, 0x00, 0x00}, {0xAA, 0x00, 0xAA}, {0xAA, 0x55, 0x00}, {0xAA, 0xAA, 0xAA},
      {0x55, 0x55, 0x55}, {0x55, 0x55, 0xFF}, {0x55, 0xFF, 0x55}, {0x55, 0xFF, 0xFF},
      {0xFF, 0x55, 0x55}, {0xFF, 0x55, 0xFF}, {0xFF, 0xFF, 0x55}, {0xFF, 0xFF, 0xFF},
  }};
  return kPalette;
}

std::vector<uint8_t> encode_screen_png(const GraphicsScreen& screen) {
  return encode_indexed_png(screen.pixels(), screen.width(), screen.height(), screen.is_colour());
}

std::vector<uint8_t> encode_indexed_png(std::span<const uint8_t> pixels, int width, int height, bool colour) {
  // row_major_index(0, height, width) is the pixel count, 640 * 350 = 224000. The signs are tested
  // first because its casts would turn a negative size into a huge one. Surplus pixels are
  // ignored.
  if (width <= 0 || height <= 0 || pixels.size() < row_major_index(0, height, width))
    throw IoError(ErrorCode::kDeviceIoError, "cannot encode the screen image: its pixels do not fill it");
  std::array<png_color, 16> palette{};
  int colours = 16, bit_depth = 4;
  // Declared outside the branch because `rows` may point into it until the encoding is done.
  std::vector<uint8_t> lit;
  const uint8_t* rows = pixels.data();
  if (colour) {
    for (size_t i = 0; i < palette.size(); ++i)
      palette[i] = png_color{standard_palette()[i].red, standard_palette()[i].green, standard_palette()[i].blue};
  } else {
    palette[0] = png_color{0, 0, 0};
    palette[1] = png_color{0xFF, 0xFF, 0xFF};
    colours = 2;
    bit_depth = 1;
    // A one-bit image takes only 0 and 1.
    const std::span<const uint8_t> image = pixels.first(row_major_index(0, height, width));
    lit.assign(image.begin(), image.end());
    for (uint8_t& p : lit) p = p != 0 ? 1 : 0;
    rows = lit.data();
  }
  std::vector<uint8_t> out;
  out.reserve(16384);
  EncodeJob job;
  job.out = &out;
  if (!encode_indexed(rows, width, height, palette.data(), colours, bit_depth, &job)) {
    // Tested before the message, because a failed append also leaves a text in job.error.
    if (job.out_of_memory) throw IoError(ErrorCode::kOutOfStringSpace, "out of memory while encoding the screen image");
    throw IoError(ErrorCode::kDeviceIoError, std::string("cannot encode the screen image: ") +
                                      (job.error[0] ? job.error : "the image library failed"));
  }
  return out;
}

std::string save_screen_png(const GraphicsScreen& screen, const std::string& folder, const std::string& stem) {
  // Encoded before a file exists, so a failed encoding leaves no empty file and uses up no number.
  const std::vector<uint8_t> bytes = encode_screen_png(screen);
  std::string path;
  const int fd = create_next_free(folder, stem, path);
  try {
    write_all(fd, bytes, path);
  } catch (...) {
    ::close(fd);
    ::unlink(path.c_str());  // our own half-written file, created a moment ago
    throw;
  }
  // Some file systems report a failed write only at close, so the file counts as saved only after
  // it. An interrupted close is accepted as done.
  if (::close(fd) != 0 && errno != EINTR) {
    // Kept because unlink may change errno.
    const int err = errno;
    ::unlink(path.c_str());
    throw io_error(err, "cannot write " + path);
  }
  return path;
}

}  // namespace zenqaro
