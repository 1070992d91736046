#!/usr/bin/env bash
# Builds the game with its data and starts it in its run folder.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)"
cd build-release/run
exec ./kvarundia
