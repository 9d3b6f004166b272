// Rendering speed of the printer viewer: a three-page report as Zenqaro prints it, a printed
// chartwheel of the 640x350 screen, and grdump's dump of a CGA screen; and the report and the
// dump read and rendered as prnview takes them, from a file and from a pipe that delivers them
// in pieces as the program writes them (a print filter's standard input).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "print_streams.h"
#include "platform/machine/errors.h"
#include "prnview/printer_stream.h"
#include "prnview/stream_input.h"

namespace {

using namespace zenqaro::prnview;
using zenqaro::IoError;
using zenqaro::PsfFont;
using testing::Bytes;

// A report-like stream: the set-up line, 150 lines of elite text with form feeds, the condensed
// strengths grid.
Bytes report_stream() {
  Bytes out = {18, 27, 77, 13, 10};
  for (int line = 0; line < 150; ++line) {
    testing::append(out, "SUN         MERCURY   VENUS     SATURN    MERCURY   JUPITER   SLOW  0 D 58M\r\n");
    if (line % 60 == 59) out.push_back(12);
  }
  testing::append(out, {18, 15, 13, 10});
  for (int row = 0; row < 10; ++row) {
    testing::append(out, std::string(120, row % 2 ? ' ' : 'M') + "\r\n");
  }
  testing::append(out, {12, 13, 10});
  return out;
}

const PsfFont& font() {
  static const PsfFont loaded = [] {
    try {
      return PsfFont::load(kDefaultFontPath);
    } catch (const IoError&) {
      return PsfFont::blank();
    }
  }();
  return loaded;
}

void render(benchmark::State& state, const Bytes& stream) {
  for (auto _ : state) {
    int pages = 0;
    render_printer_stream(stream, font(), [&pages](PageBitmap&& page) {
      benchmark::DoNotOptimize(page.has_ink());
      ++pages;
    });
    benchmark::DoNotOptimize(pages);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(stream.size()));
}

void BM_RenderReport(benchmark::State& state) { render(state, report_stream()); }
void BM_RenderWheelPrint(benchmark::State& state) {
  render(state, testing::pixel_dump_stream(testing::sample_screen(640, 350)));
}
void BM_RenderGrdumpPrint(benchmark::State& state) {
  render(state, testing::grdump_stream(testing::sample_screen(640, 200)));
}

int render_all(const std::vector<std::uint8_t>& stream) {
  int pages = 0;
  render_printer_stream(stream, font(), [&pages](PageBitmap&& page) {
    benchmark::DoNotOptimize(page.has_ink());
    ++pages;
  });
  return pages;
}

void read_from_file(benchmark::State& state, const Bytes& stream) {
  char path[] = "/tmp/prnview-bench-XXXXXX";
  const int fd = ::mkstemp(path);
  if (fd < 0 || ::write(fd, stream.data(), stream.size()) != static_cast<ssize_t>(stream.size())) {
    state.SkipWithError("cannot write the stream file");
    return;
  }
  ::close(fd);
  for (auto _ : state) benchmark::DoNotOptimize(render_all(read_stream_file(path)));
  ::unlink(path);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(stream.size()));
}

// The stream written into a pipe by another thread in pieces of 4 KiB, read to its end.
void read_from_pipe(benchmark::State& state, const Bytes& stream) {
  for (auto _ : state) {
    int fds[2];
    if (::pipe(fds) != 0) {
      state.SkipWithError("no pipe");
      return;
    }
    std::thread writer([&stream, fd = fds[1]] {
      for (std::size_t at = 0; at < stream.size();) {
        const ssize_t n = ::write(fd, stream.data() + at, std::min<std::size_t>(4096, stream.size() - at));
        if (n <= 0) break;
        at += static_cast<std::size_t>(n);
      }
      ::close(fd);
    });
    benchmark::DoNotOptimize(render_all(read_stream_to_end(fds[0], "the pipe")));
    writer.join();
    ::close(fds[0]);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(stream.size()));
}

void BM_ReportFromFile(benchmark::State& state) { read_from_file(state, report_stream()); }
void BM_ReportFromPipe(benchmark::State& state) { read_from_pipe(state, report_stream()); }
void BM_GrdumpPrintFromFile(benchmark::State& state) {
  read_from_file(state, testing::grdump_stream(testing::sample_screen(640, 200)));
}
void BM_GrdumpPrintFromPipe(benchmark::State& state) {
  read_from_pipe(state, testing::grdump_stream(testing::sample_screen(640, 200)));
}

BENCHMARK(BM_RenderReport)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderWheelPrint)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderGrdumpPrint)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReportFromFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReportFromPipe)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GrdumpPrintFromFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GrdumpPrintFromPipe)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
