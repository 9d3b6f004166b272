// Times the five chart steps for one chart (the chart moment and one day later), and the
// parts of the ephemeris on their own.
#include <benchmark/benchmark.h>

#include "control/chart_state.h"
#include "ephemeris/chart_points.h"
#include "ephemeris/chart_steps.h"
#include "ephemeris/planets.h"
#include "ephemeris/sunmoon.h"

namespace zenqaro {
namespace {

// 2 SEP 1990, 7.45 P.M. Greenwich time, 74.00 W, 40.45 N, Placidus.
ChartState sample_chart() {
  ChartState chart;
  reset(chart);
  chart.chart_day = 2;
  chart.chart_month = 9;
  chart.chart_year = 1990;
  chart.gmt_day_fraction = (7.75 + 12) / 24;
  chart.time_zone = 0;
  chart.longitude_degrees = 74;
  chart.latitude_ddmm = 40.45;
  chart.latitude_whole = 40;
  chart.latitude_side = "NORTH";
  chart.house_system = "P";
  chart.options[1] = 0;
  chart.options[22] = 5;
  return chart;
}

void BM_FiveChartSteps(benchmark::State& state) {
  const ChartState entered = sample_chart();
  ChartState chart = entered;
  for (auto _ : state) {
    chart.house_system = entered.house_system;
    compute_calendar(chart);
    compute_angles(chart);
    compute_house_cusps(chart);
    compute_chart_points(chart);
    place_points_in_houses(chart);
    benchmark::DoNotOptimize(chart.point_longitude.values.data());
    benchmark::DoNotOptimize(chart.house_text.data());
  }
}
BENCHMARK(BM_FiveChartSteps);

void BM_HouseCusps(benchmark::State& state) {
  ChartState chart = sample_chart();
  compute_calendar(chart);
  compute_angles(chart);
  for (auto _ : state) {
    chart.house_system = state.range(0) == 0 ? "P" : state.range(0) == 1 ? "K" : "R";
    benchmark::DoNotOptimize(compute_house_cusps(chart));
  }
}
BENCHMARK(BM_HouseCusps)->Arg(0)->Arg(1)->Arg(2);

void BM_Sun(benchmark::State& state) {
  double T = 0.9067;
  for (auto _ : state) benchmark::DoNotOptimize(compute_sun(T));
}
BENCHMARK(BM_Sun);

void BM_Moon(benchmark::State& state) {
  double T = 0.9067;
  for (auto _ : state) benchmark::DoNotOptimize(compute_moon(T));
}
BENCHMARK(BM_Moon);

void BM_InnerPlanets(benchmark::State& state) {
  double T = -0.0933;
  for (auto _ : state) benchmark::DoNotOptimize(compute_inner_planets(T));
}
BENCHMARK(BM_InnerPlanets);

void BM_OuterPlanets(benchmark::State& state) {
  double T = 0.9067;
  for (auto _ : state) benchmark::DoNotOptimize(compute_outer_planets(T));
}
BENCHMARK(BM_OuterPlanets);

}  // namespace
}  // namespace zenqaro

BENCHMARK_MAIN();
