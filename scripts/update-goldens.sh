#!/usr/bin/env bash
# Rewrites the golden files from the current build, on purpose. Read `git diff` of the golden
# folders line by line before committing them.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset default >/dev/null
cmake --build --preset default -j "$(nproc)"
ZENQARO_UPDATE_GOLDENS=1 ctest --preset default
git status --short -- tests
