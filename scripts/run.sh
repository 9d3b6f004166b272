#!/usr/bin/env bash
# Builds Zenqaro and starts it in this terminal.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake --preset default >/dev/null
cmake --build --preset default -j "$(nproc)" --target zenqaro >/dev/null
exec build/default/src/app/zenqaro "$@"
