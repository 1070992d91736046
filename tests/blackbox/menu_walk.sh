#!/usr/bin/env bash
# Plays the first minute of a fresh install in a real X window: logo, name
# entry, main menu, options and back, with keys and clicks, then leaves
# through the exit question and the exit screen, keeping a screenshot of
# every screen. Run under xvfb-run.
set -euo pipefail
# xdotool types the Cyrillic name from UTF-8 text.
export LC_ALL=C.UTF-8
run_dir=$1
out_dir=$2
mkdir -p "$out_dir"
work=$(mktemp -d)
trap 'kill "$pid" 2>/dev/null || true; rm -rf "$work"' EXIT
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
  sleep 0.4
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

sleep 1.5; shot 01-logo; alive logo
sleep 4.5; shot 02-enter-name; alive "name entry"
xdotool type --delay 80 'Вася'
sleep 0.3; shot 03-name-typed
xdotool key Return
sleep 0.8; shot 04-main-menu; alive "main menu"
[ -f Config.cfg ] || { echo "no Config.cfg after the name entry"; exit 1; }
lines=$(wc -l < Config.cfg)
[ "$lines" -eq 29 ] || { echo "Config.cfg has $lines lines, expected 29"; exit 1; }

click 600 205; shot 05-options; alive options
xdotool key Escape
sleep 0.6; shot 06-back-to-menu; alive "back to the menu"
click 600 248; shot 07-help; alive help
xdotool key Escape
sleep 0.5
click 600 377; shot 08-exit-question; alive "exit question"
xdotool key Escape
sleep 0.5; shot 09-main-menu-again; alive "main menu again"

click 600 291; shot 10-high-scores; alive "high scores"
click 420 435; shot 11-clear-question; alive "clear question"
xdotool key Escape
sleep 0.5
xdotool key Escape
sleep 0.5
click 120 566; shot 12-profiles; alive profiles
click 310 430; shot 13-add-profile; alive "add profile"
xdotool type --delay 80 'Маша'
xdotool key Return
sleep 0.6; shot 14-two-profiles; alive "two profiles"
click 430 430; shot 15-delete-question; alive "delete question"
xdotool key Escape
sleep 0.5
xdotool key Escape
sleep 0.5
click 600 162; shot 16-stage-select; alive "stage select"
xdotool key Escape
sleep 0.5; shot 17-main-menu-last; alive "main menu at the end"

# Leaving: "Да" shows the exit screen; its exit button ends the game once
# the countdown has run out.
xdotool key Escape
sleep 0.5; shot 18-exit-question-last; alive "exit question at the end"
click 309 385; shot 19-exit-screen; alive "exit screen"
xdotool mousemove --window "$win" 400 417
sleep 0.3; shot 20-exit-screen-link-hovered; alive "exit screen, link hovered"
# The countdown is counted in frames: wait until the exit button turns from
# its grey waiting picture to its blue one, whatever the frame rate.
ready=0
for _ in $(seq 1 40); do
  import -window "$win" "$work/probe.png"
  if [ "$(convert "$work/probe.png" -format '%[fx:p{290,487}.b-p{290,487}.r>0.25?1:0]' info:)" = 1 ]; then
    ready=1
    break
  fi
  sleep 0.25
done
[ "$ready" = 1 ] || { echo "the exit button never became ready"; exit 1; }
shot 21-exit-screen-ready; alive "exit screen after the countdown"
click 400 487
for _ in $(seq 1 50); do
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
if kill -0 "$pid" 2>/dev/null; then echo "the exit button did not end the game"; exit 1; fi
wait "$pid" || { echo "the game ended with an error"; cat "$out_dir/game.log"; exit 1; }
echo "walk done"
