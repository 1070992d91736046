# Shared steps of the real-window walks (sourced). Every step waits for what
# the window shows, with generous limits, so a loaded machine only makes a
# walk slower. Expects: out_dir, art (the built art folder
# with menu/ and game/), python, eye (walk_eye.py); sets win.

# A copy of the run folder with no settings, the game started in it in a
# real window, and its window found; the copy goes when the walk ends.
start_game() {  # run folder
  mkdir -p "$out_dir"
  rm -f "$out_dir"/*.png
  work=$(mktemp -d)
  pid=""
  trap '[ -n "$pid" ] && kill "$pid" 2>/dev/null; rm -rf "$work"' EXIT
  cp -r "$1"/. "$work"/
  rm -f "$work/Config.cfg"
  cd "$work"
  env -u SDL_VIDEODRIVER -u KV_HEADLESS SDL_AUDIODRIVER=dummy ./kvarundia >"$out_dir/game.log" 2>&1 &
  pid=$!
  find_window
}

# The game's visible window, within two minutes.
find_window() {
  win=""
  for _ in $(seq 1 1200); do
    win=$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | head -n 1 || true)
    [ -n "$win" ] && return 0
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  echo "no game window"
  cat "$out_dir/game.log"
  exit 1
}
alive() { kill -0 "$pid" 2>/dev/null || { echo "the game died on $1"; cat "$out_dir/game.log"; exit 1; }; }
fail() {  # what
  import -window "$win" "$out_dir/failed.png" 2>/dev/null || true
  echo "$1 (the window at that moment: $out_dir/failed.png)"
  exit 1
}
shot() {  # name
  import -window "$win" "$out_dir/$1.png"
  colours=$(convert "$out_dir/$1.png" -format '%k' info:)
  echo "$1: $colours colours"
  [ "$colours" -gt 16 ] || fail "$1 looks empty"
}
# see WHAT SECONDS PICTURE X Y [SX SY W H]: waits until the window shows the
# art picture (or its part) with its top-left corner at (X, Y).
see() {
  local what=$1 seconds=$2
  shift 2
  "$python" "$eye" wait "$win" "$seconds" "$@" || { alive "$what"; fail "no $what after ${seconds} s"; }
  alive "$what"
}
# unsee WHAT SECONDS PICTURE X Y ...: waits until it is gone.
unsee() {
  local what=$1 seconds=$2
  shift 2
  "$python" "$eye" gone "$win" "$seconds" "$@" || { alive "$what"; fail "still $what after ${seconds} s"; }
  alive "$what"
}
# The menu screens by their pictures: the main menu by its greeting plaque
# (the rest of its background is shared with the sub-menus), a sub-menu by
# its panel at (143, 130).
see_main_menu() { see "${1:-main menu}" 60 "$art/menu/mainback.png" 40 500 840 500 300 46; }
see_panel() {  # what picture
  see "$1" 60 "$art/menu/$2.png" 143 130
}
unsee_panel() { unsee "the $1 still up" 60 "$art/menu/$2.png" 143 130; }
# A file the game writes, within a minute.
wait_file() {  # path what
  for _ in $(seq 1 600); do
    [ -f "$1" ] && return 0
    sleep 0.1
  done
  fail "no $1 after $2"
}
click() {  # x y in the 800 x 600 picture
  xdotool mousemove --window "$win" "$1" "$2" sleep 0.15 click 1
}
# type_name TEXT: Cyrillic letters from a keyboard map that holds them.
# Without one, xdotool maps each letter to a spare key for a moment, and a
# game that reads the key late sees another letter or none.
type_name() {
  setxkbmap -layout us,ru
  xdotool type --delay 100 -- "$1"
}
