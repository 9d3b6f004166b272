// A named place as a run takes it: the gazetteer's lookup of the name, the zone's rules read
// from tzdata, and the zone at the chart's local date and time.
//
// Medians over repetitions: place_bench --benchmark_repetitions=10
//   --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>

#include "entry/entry_checks.h"
#include "entry/entry_place.h"
#include "place/gazetteer.h"
#include "place/zone_rules.h"

namespace {

using namespace zenqaro;

void BM_FindPlace(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(find_places("New York"));
}
BENCHMARK(BM_FindPlace)->Unit(benchmark::kMicrosecond);

void BM_ReadZoneRules(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(ZoneRules::read("America/New_York"));
}
BENCHMARK(BM_ReadZoneRules)->Unit(benchmark::kMicrosecond);

void BM_ZoneAtTheChartsDate(benchmark::State& state) {
  const GazetteerPlace place = find_places("New York").front();
  const ChartPlace chart_place{place, ZoneRules::read(place.zone)};
  ChartState chart;
  reset(chart);
  store_date(chart, "02 SEP 1990", *check_date("02 SEP 1990", chart.month_length));
  chart.local_time = 2.45;
  for (auto _ : state) benchmark::DoNotOptimize(place_zone(chart_place, chart, 'P'));
}
BENCHMARK(BM_ZoneAtTheChartsDate)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
