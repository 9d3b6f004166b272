// Times the five chart steps for one chart (the chart moment and one day later), and the
// parts of the ephemeris on their own.
#include <benchmark/benchmark.h>

#include "control/chart_state.h"
#include "ephemeris/calendar.h"
#include "ephemeris/chart_steps.h"
#include "ephemeris/houses.h"
#include "ephemeris/planets.h"
#include "ephemeris/sunmoon.h"
#include "support/september_1990_chart.h"

namespace zenqaro {
namespace {

using testing::entered_september_1990_chart;

void BM_FiveChartSteps(benchmark::State& state) {
  const ChartState entered = entered_september_1990_chart();
  ChartState chart = entered;
  for (auto _ : state) {
    chart.house_system = entered.house_system;
    cast_chart(chart);
    benchmark::DoNotOptimize(chart.point_longitude.values.data());
    benchmark::DoNotOptimize(chart.house_text.data());
  }
}
BENCHMARK(BM_FiveChartSteps);

void BM_HouseCusps(benchmark::State& state) {
  ChartState chart = entered_september_1990_chart();
  compute_calendar(chart);
  compute_angles(chart);
  for (auto _ : state) {
    chart.house_system = state.range(0) == 0   ? HouseSystem::kPlacidus
                         : state.range(0) == 1 ? HouseSystem::kKoch
                                               : HouseSystem::kRegiomontanus;
    benchmark::DoNotOptimize(compute_house_cusps(chart));
  }
}
BENCHMARK(BM_HouseCusps)->Arg(0)->Arg(1)->Arg(2);

// One series at a moment near the chart's (T in Julian centuries).
template <typename Series>
void time_series(benchmark::State& state, Series series, double T) {
  for (auto _ : state) benchmark::DoNotOptimize(series(T));
}

void BM_Sun(benchmark::State& state) { time_series(state, compute_sun, 0.9067); }
void BM_Moon(benchmark::State& state) { time_series(state, compute_moon, 0.9067); }
void BM_InnerPlanets(benchmark::State& state) {
  time_series(state, compute_inner_planets, -0.0933);
}
void BM_OuterPlanets(benchmark::State& state) { time_series(state, compute_outer_planets, 0.9067); }
BENCHMARK(BM_Sun);
BENCHMARK(BM_Moon);
BENCHMARK(BM_InnerPlanets);
BENCHMARK(BM_OuterPlanets);

}  // namespace
}  // namespace zenqaro

BENCHMARK_MAIN();
