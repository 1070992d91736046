#!/usr/bin/env bash
# Builds every fuzz target (fuzz/fuzz_*.cpp) with clang's libFuzzer,
# AddressSanitizer and UndefinedBehaviorSanitizer, then runs each for a fixed
# time on its seed corpus (fuzz/corpus/<name>). Any crash, sanitizer report,
# leak or time-out fails the run; the input that caused it is kept in
# build-fuzz/runs/<name>/artifacts/.
#
#   scripts/fuzz.sh          15 s per target: what scripts/test.sh runs
#   scripts/fuzz.sh 3600     a long run, an hour per target
#
# The inputs found along the way gather in build-fuzz/runs/<name>/corpus and
# carry over to the next run; the seeds in the repository are only read.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-15}
jobs=${KV_JOBS:-$(nproc)}
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$jobs"
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
shopt -s nullglob
# By their sources: a binary left over from a removed target is not run.
sources=(fuzz/fuzz_*.cpp)
if [ ${#sources[@]} -eq 0 ]; then
  echo "fuzz: no targets in fuzz/" >&2
  exit 1
fi
for source in "${sources[@]}"; do
  name=$(basename "$source" .cpp)
  bin=build-fuzz/fuzz/$name
  stem=${name#fuzz_}
  run=build-fuzz/runs/$stem
  mkdir -p "$run/corpus" "$run/artifacts"
  seeds=()
  [ -d "fuzz/corpus/$stem" ] && seeds=("fuzz/corpus/$stem")
  echo "fuzz: $name for ${seconds} s"
  if ! "$bin" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
      -artifact_prefix="$run/artifacts/" "$run/corpus" "${seeds[@]}" >"$run/log" 2>&1; then
    tail -n 60 "$run/log" >&2
    echo "fuzz: $name found a fault; its input is in $run/artifacts/" >&2
    exit 1
  fi
  grep -E "^stat::number_of_executed_units|^Done" "$run/log" || true
done
