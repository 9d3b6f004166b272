// Rendering speed of the printer viewer: a three-page report as Zenqaro prints it, a printed
// chartwheel of the 640x350 screen, and grdump's dump of a CGA screen.
#include <benchmark/benchmark.h>

#include <string>

#include "print_streams.h"
#include "platform/machine/errors.h"
#include "prnview/printer_stream.h"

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

BENCHMARK(BM_RenderReport)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderWheelPrint)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderGrdumpPrint)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
