#!/usr/bin/env bash
# Builds everything and runs every test: the release the play script starts,
# the normal build with its tests, a short run of every fuzz target
# (scripts/fuzz.sh tells the long run), then the sanitizer build with its
# tests, so the test summaries close the run.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/check-layers.sh
jobs=$(nproc)
cmake --preset release >/dev/null
cmake --build --preset release -j "$jobs"
cmake --preset dev >/dev/null
cmake --build --preset dev -j "$jobs"
ctest --preset dev
scripts/fuzz.sh 15
cmake --preset asan >/dev/null
cmake --build --preset asan -j "$jobs"
ctest --preset asan
