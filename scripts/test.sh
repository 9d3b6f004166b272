#!/usr/bin/env bash
# Builds and runs every test: a bounded run of the fuzz targets, then the test suites in the
# default build and under Address- and UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
jobs=$(nproc)
# Each fuzz target runs 10 seconds here, a minute in CI (CI set), unless FUZZ_SECONDS says.
if [ -n "${CI:-}" ]; then fuzz_seconds=${FUZZ_SECONDS:-60}; else fuzz_seconds=${FUZZ_SECONDS:-10}; fi

echo "== fuzz targets, ${fuzz_seconds}s each (log: build/fuzz.log) =="
mkdir -p build
if ! FUZZ_SECONDS=$fuzz_seconds tests/fuzz/run.sh > build/fuzz.log 2>&1; then
  tail -n 60 build/fuzz.log
  echo "fuzzing found a failure (build/fuzz.log)"
  exit 1
fi
grep -E '^(== |Done )' build/fuzz.log

for preset in default asan; do
  echo "== $preset =="
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
  ctest --preset "$preset" -j "$jobs"
done
