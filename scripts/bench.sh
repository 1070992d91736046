#!/usr/bin/env bash
# Builds the release and runs the benchmarks in a virtual X display, so that
# the renderer is the one a desktop without a graphics card gets (llvmpipe).
# Arguments go to the benchmark program, e.g.
#   scripts/bench.sh --benchmark_filter=FrameCost/play
# KV_BENCH_FRAMES sets the frames of each frame-cost round (240).
# The dense level's world runs after, in a headless process of its own, as
# its form must not replace the real one; KV_BENCH_WORLD=0 leaves it out.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "${KV_JOBS:-4}" --target kv_bench
# A real window, no sound device: music and effects cost nothing here.
env -u SDL_VIDEODRIVER -u KV_HEADLESS SDL_AUDIODRIVER=dummy \
  xvfb-run -a -s "-screen 0 1024x768x24" build-release/kv_bench "$@"
if [ "${KV_BENCH_WORLD:-1}" != 0 ]; then
  SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy KV_HEADLESS=1 build-release/kv_bench "$@"
fi
