#!/usr/bin/env bash
# Plays the first level in a real X window: name entry, stage 1, the level
# intro, play, the pause, the in-game exit menu and back, then every bonus
# of the level with the arrow keys to the level-complete panel; then the
# next level's intro, the in-game exit's "yes" into the game-over screen and
# its "no" into the high scores. A screenshot is kept of each.
# Every step waits for what the window shows (walk_eye.py), with generous
# limits, so a loaded machine only makes it slower.
# usage: play_walk.sh RUN_DIR OUT_DIR ART_DIR PYTHON (under xvfb-run)
# Needs the shipped game pack and first level; without them it says so and
# exits 77 (skipped).
set -euo pipefail
export LC_ALL=C.UTF-8
run_dir=$1
out_dir=$2
art=$3
python=$4
eye=$(dirname "$(readlink -f "$0")")/walk_eye.py
for f in data2.oil data1.vdata; do
  if [ ! -f "$run_dir/Data/$f" ]; then
    echo "SKIP: $run_dir/Data/$f is not built; the play walk needs the shipped game data"
    exit 77
  fi
done
mkdir -p "$out_dir"
rm -f "$out_dir"/*.png
work=$(mktemp -d)
pid=""
trap '[ -n "$pid" ] && kill "$pid" 2>/dev/null; rm -rf "$work"' EXIT
cp -r "$run_dir"/. "$work"/
rm -f "$work/Config.cfg"
cd "$work"

env -u SDL_VIDEODRIVER -u KV_HEADLESS SDL_AUDIODRIVER=dummy ./kvarundia >"$out_dir/game.log" 2>&1 &
pid=$!

win=""
for _ in $(seq 1 600); do
  win=$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | head -n 1 || true)
  [ -n "$win" ] && break
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
[ -n "$win" ] || { echo "no game window"; cat "$out_dir/game.log"; exit 1; }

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
# see WHAT SECONDS PICTURE X Y [SX SY W H]: waits until the picture shows.
see() {
  local what=$1 seconds=$2
  shift 2
  "$python" "$eye" wait "$win" "$seconds" "$@" || { alive "$what"; fail "no $what after ${seconds} s"; }
  alive "$what"
}
unsee() {
  local what=$1 seconds=$2
  shift 2
  "$python" "$eye" gone "$win" "$seconds" "$@" || { alive "$what"; fail "still $what after ${seconds} s"; }
  alive "$what"
}
click() {  # x y in the 800 x 600 picture
  xdotool mousemove --window "$win" "$1" "$2" sleep 0.15 click 1
}

see "name entry" 120 "$art/menu/scr_entername.png" 143 130
xdotool type --delay 80 'Вася'
xdotool key Return
# The name entry writes the settings when it is left.
for _ in $(seq 1 300); do
  [ -f Config.cfg ] && break
  sleep 0.1
done
[ -f Config.cfg ] || fail "still no name after the name entry"
see "main menu" 60 "$art/menu/mainback.png" 0 0 800 0 800 600
click 600 162
see "stage select" 60 "$art/menu/scr_select.png" 0 0 0 0 800 95
click 170 165

# The intro: the level caption over the background from its 131st frame,
# then the play screen with its panel.
see "level intro" 60 "$art/game/background.png" 0 0
"$python" "$eye" colour "$win" 60 250 240 300 60 255 252 128 || fail "no level caption in the intro"
shot 01-intro; alive intro
see "play screen" 60 "$art/game/panel.png" 0 525
shot 02-play

xdotool key p
see "pause" 30 "$art/game/scr_pause.png" 226 256
shot 03-pause
xdotool key p
unsee "pause" 30 "$art/game/scr_pause.png" 226 256

xdotool key Escape
see "in-game exit question" 30 "$art/game/scr_exitgame.png" 225 180
shot 04-ingame-exit
xdotool key Escape
unsee "in-game exit question" 30 "$art/game/scr_exitgame.png" 225 180

# Level 1 has no fish: the diver swims to every bonus in turn.
"$python" "$eye" collect "$win" Data/data1.vdata 300 "$art/game/scr_levcompl.png" 225 180 ||
  { alive "level 1"; fail "level 1 was not completed"; }
shot 05-level-complete; alive "level complete"

# After 300 frames the next level's intro: the panel goes, then comes back.
unsee "level complete" 60 "$art/game/panel.png" 0 525
see "level 2" 60 "$art/game/panel.png" 0 525
shot 06-level-2
xdotool key Escape
see "in-game exit question" 30 "$art/game/scr_exitgame.png" 225 180
click 328 355
# The score panel and its buttons come from the 200th frame of game over.
see "game over" 60 "$art/game/scr_youlose.png" 225 180
shot 07-game-over
# "No": the score (210) enters the fresh table, which is shown.
click 471 380
see "high scores after the game" 60 "$art/menu/scr_hiscr.png" 143 130
shot 08-high-scores
echo "play walk done"
