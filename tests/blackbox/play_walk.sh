#!/usr/bin/env bash
# Starts a game in a real X window: name entry, stage 1, the level intro,
# play with the arrow keys, the pause, the in-game exit menu and its "yes"
# into the game-over screen, keeping a screenshot of each. Run under
# xvfb-run. Needs the shipped game pack and first level in the run folder;
# without them it says so and exits 77 (skipped).
set -euo pipefail
export LC_ALL=C.UTF-8
run_dir=$1
out_dir=$2
for f in data2.oil data1.vdata; do
  if [ ! -f "$run_dir/Data/$f" ]; then
    echo "SKIP: $run_dir/Data/$f is not built; the play walk needs the shipped game data"
    exit 77
  fi
done
mkdir -p "$out_dir"
work=$(mktemp -d)
pid=""
trap '[ -n "$pid" ] && kill "$pid" 2>/dev/null; rm -rf "$work"' EXIT
cp -r "$run_dir"/. "$work"/
rm -f "$work/Config.cfg"
cd "$work"

env -u SDL_VIDEODRIVER -u KV_HEADLESS SDL_AUDIODRIVER=dummy ./kvarundia >"$out_dir/game.log" 2>&1 &
pid=$!

win=""
for _ in $(seq 1 100); do
  win=$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | head -n 1 || true)
  [ -n "$win" ] && break
  sleep 0.1
done
[ -n "$win" ] || { echo "no game window"; exit 1; }

shot() {  # name
  sleep 0.3
  import -window "$win" "$out_dir/$1.png"
  colours=$(convert "$out_dir/$1.png" -format '%k' info:)
  echo "$1: $colours colours"
  [ "$colours" -gt 16 ] || { echo "$1 looks empty"; exit 1; }
}
alive() { kill -0 "$pid" 2>/dev/null || { echo "the game died on $1"; cat "$out_dir/game.log"; exit 1; }; }
click() {  # x y in the 800 x 600 picture
  xdotool mousemove --window "$win" "$1" "$2" sleep 0.15 click 1
  sleep 0.3
}
hold() {  # key seconds
  xdotool keydown "$1"; sleep "$2"; xdotool keyup "$1"
}

sleep 7; alive logo
xdotool type --delay 80 'Вася'
xdotool key Return
sleep 0.8; alive "main menu"
# The name entry writes the settings when it is left.
[ -f Config.cfg ] || { echo "still no name after the name entry"; exit 1; }
click 600 162; alive "stage select"
click 170 165
# The intro lasts 400 frames: 3.3 s at 120 frames a second, longer in a
# virtual display, so the waits leave room. The caption shows from frame 131.
sleep 3; shot 01-intro; alive intro
sleep 6; shot 02-play; alive play
hold Right 1.0; hold Up 0.6; hold Left 0.5
shot 03-play-moved; alive "play after the keys"
xdotool key p
sleep 0.4; shot 04-pause; alive pause
xdotool key p
sleep 0.4; alive "play again"
xdotool key Escape
sleep 0.4; shot 05-ingame-exit; alive "in-game exit"
xdotool key Escape
sleep 0.4; alive "back from the exit menu"
xdotool key Escape
sleep 0.4
click 300 350
# The answers appear from the 200th frame.
sleep 5; shot 06-game-over; alive "game over"
click 440 375
sleep 0.8; shot 07-menu-after-the-game; alive "menu after the game"
echo "play walk done"
