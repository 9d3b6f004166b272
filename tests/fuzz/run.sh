#!/bin/sh
# Builds the fuzz targets with clang and runs each for a bounded time (FUZZ_SECONDS, default 10).
# Needs clang and its runtime: apt-get install clang libclang-rt-14-dev
set -eu
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${FUZZ_BUILD_DIR:-$root/build/fuzz}
seconds=${FUZZ_SECONDS:-10}
cmake -S "$root/tests/fuzz" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
  -DZENQARO_FUZZ=ON >/dev/null
targets="fuzz_number_reader fuzz_reply_splitter fuzz_options_file fuzz_dialog_replies fuzz_whole_report
  fuzz_print_screen_request fuzz_prnview_stream fuzz_chartwheel fuzz_print_streams fuzz_aaf_reader"
# shellcheck disable=SC2086
cmake --build "$build" -j "${FUZZ_JOBS:-$(nproc)}" --target $targets
for target in $targets; do
  binary=$(find "$build" -type f -name "$target" -perm -u+x | head -n 1)
  corpus="$build/corpus/$target"
  mkdir -p "$corpus"
  echo "== $target for ${seconds}s"
  seeds="$root/tests/fuzz/seeds/$target"
  if [ -d "$seeds" ]; then
    "$binary" -max_total_time="$seconds" -max_len=512 "$corpus" "$seeds"
  else
    "$binary" -max_total_time="$seconds" -max_len=512 "$corpus"
  fi
done
