#!/usr/bin/env bash
# Searches every shipped level (or the levels named) for keys that collect
# all its bonuses, through the real game code, and rewrites their replays in
# tests/replays/. Prints the frames and bites of each level (the difficulty
# table of docs/levels.md). An optimised build of its own keeps it quick.
#   scripts/solve-levels.sh            all 27 levels
#   scripts/solve-levels.sh 9 25       only these
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
dir=build-solve
cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=Release -DKV_BENCH=OFF -DKV_BLACKBOX=OFF >/dev/null
cmake --build "$dir" -j "$(nproc)" --target levelplayer
SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy KV_HEADLESS=1 \
  "$dir/levelplayer" --jobs "${KV_SOLVE_JOBS:-4}" "$@"
