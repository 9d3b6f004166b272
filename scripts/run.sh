#!/usr/bin/env bash
# Builds Zenqaro and starts it in this terminal, in the folder it is called from: the program
# reads OPTIONS.FIL and writes LPT1.PRN, its screens and its reports there.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
(
  cd "$root"
  scripts/install-deps.sh
  cmake --preset default >/dev/null
  cmake --build --preset default -j "$(nproc)" --target zenqaro >/dev/null
)
exec "$root/build/default/src/app/zenqaro" "$@"
