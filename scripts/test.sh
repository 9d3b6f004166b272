#!/usr/bin/env bash
# Builds and runs every test, in the default build and under Address- and
# UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
jobs=$(nproc)
for preset in default asan; do
  echo "== $preset =="
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
  ctest --preset "$preset" -j "$jobs"
done
echo "== fuzz (bounded) =="
FUZZ_SECONDS=${FUZZ_SECONDS:-10} tests/fuzz/run.sh
