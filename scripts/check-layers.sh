#!/usr/bin/env bash
# Fails when the game's own code (app/, game/, publisher/) reaches past the
# engine: an SDL or curl header, the wall clock, a sleep or the C library's
# random numbers. Frames and the engine's Random keep a run repeatable.
# usage: check-layers.sh [SOURCE_ROOT]
set -euo pipefail
root=${1:-"$(dirname "$0")/.."}
cd "$root"

dirs=()
for d in app game publisher; do [ -d "$d" ] && dirs+=("$d"); done
[ ${#dirs[@]} -gt 0 ] || exit 0
mapfile -t files < <(find "${dirs[@]}" -type f \( -name '*.cpp' -o -name '*.h' -o -name '*.hpp' -o -name '*.cc' \) | sort)
[ ${#files[@]} -gt 0 ] || exit 0

# Lines of a file without comments and string contents, numbered as in the file.
code_of() {
  perl -0777 -pe '
    s{("(?:\\.|[^"\\\n])*"|\x27(?:\\.|[^\x27\\\n])*\x27)|(/\*.*?\*/)|(//[^\n]*)}
     {defined $1 ? q("") : defined $2 ? ("\n" x ($2 =~ tr/\n//)) : ""}gse' "$1"
}

failed=0
report() {  # file line text reason
  echo "$1:$2: $4: $(echo "$3" | sed 's/^[[:space:]]*//')"
  failed=1
}

calls='(?<![\w.>$])(?:std\s*::\s*|::\s*)?(time|clock|gettimeofday|clock_gettime|sleep|usleep|nanosleep|rand|srand|rand_r)\s*\('
names='\b(system_clock|steady_clock|high_resolution_clock|sleep_for|sleep_until|random_device)\b'
for f in "${files[@]}"; do
  while IFS=: read -r line text; do
    report "$f" "$line" "$text" "SDL or curl header (only engine/ may include them)"
  done < <(grep -nP '^\s*#\s*include\s*[<"](SDL2?/|SDL[_.a-zA-Z0-9]*\.h|curl/)' "$f" || true)
  while IFS=: read -r line text; do
    report "$f" "$line" "$text" "wall clock, sleep or C random numbers (use the frame counts and Random)"
  done < <(code_of "$f" | grep -nP "$calls|$names" || true)
done
exit $failed
