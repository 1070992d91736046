#!/usr/bin/env bash
# Builds everything and runs every test: the normal build, then the
# sanitizer build.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
jobs=$(nproc)
cmake --preset dev >/dev/null
cmake --build --preset dev -j "$jobs"
ctest --preset dev
cmake --preset asan >/dev/null
cmake --build --preset asan -j "$jobs"
ctest --preset asan
# The game as scripts/play.sh builds it must build too.
cmake --preset release >/dev/null
cmake --build --preset release -j "$jobs"
