#!/usr/bin/env bash
# Plays the first minute of a fresh install in a real X window: logo, name
# entry, main menu, options and back, with keys and clicks, then leaves
# through the exit question and the exit screen, keeping a screenshot of
# every screen. Every step waits for what the window shows (walk_lib.sh,
# walk_eye.py), so a loaded machine only makes it slower.
# usage: menu_walk.sh RUN_DIR OUT_DIR ART_DIR PYTHON (under xvfb-run)
set -euo pipefail
# xdotool types the Cyrillic name from UTF-8 text.
export LC_ALL=C.UTF-8
run_dir=$1
out_dir=$2
art=$3
python=$4
eye=$(dirname "$(readlink -f "$0")")/walk_eye.py
. "$(dirname "$eye")/walk_lib.sh"
start_game "$run_dir"

# The logo fades in from black.
see logo 60 "$art/menu/logo_loading.png" 140 150
shot 01-logo
see_panel "name entry" scr_entername
shot 02-enter-name
type_name 'Вася'
sleep 0.5; shot 03-name-typed
xdotool key Return
wait_file Config.cfg "the name entry"
see_main_menu
shot 04-main-menu
lines=$(wc -l < Config.cfg)
[ "$lines" -eq 29 ] || fail "Config.cfg has $lines lines, expected 29"

click 600 205
see_panel options scr_opt
shot 05-options
xdotool key Escape
see_main_menu "main menu after the options"
shot 06-back-to-menu
click 600 248
see_panel help scr_help
shot 07-help
xdotool key Escape
see_main_menu "main menu after the help"
click 600 377
see_panel "exit question" scr_ExitTheGame
shot 08-exit-question
xdotool key Escape
see_main_menu "main menu after the exit question"
shot 09-main-menu-again

click 600 291
see_panel "high scores" scr_hiscr
shot 10-high-scores
click 420 435
see_panel "clear question" scr_clearhiscr
shot 11-clear-question
xdotool key Escape
see_panel "high scores again" scr_hiscr
xdotool key Escape
see_main_menu "main menu after the high scores"
click 120 566
see_panel profiles scr_change
shot 12-profiles
click 310 430
see_panel "add profile" scr_add
shot 13-add-profile
type_name 'Маша'
xdotool key Return
see_panel "profiles again" scr_change
shot 14-two-profiles
click 430 430
see_panel "delete question" scr_delete
shot 15-delete-question
xdotool key Escape
see_panel "profiles after the question" scr_change
xdotool key Escape
see_main_menu "main menu after the profiles"
click 600 162
see "stage select" 60 "$art/menu/scr_select.png" 0 0 0 0 800 95
shot 16-stage-select
xdotool key Escape
see_main_menu "main menu at the end"
shot 17-main-menu-last

# Leaving: "Да" shows the exit screen; its exit button ends the game once
# the countdown, counted in frames, has run out and the button turned from
# its waiting picture to its ready one.
xdotool key Escape
see_panel "exit question at the end" scr_ExitTheGame
shot 18-exit-question-last
click 309 385
see "exit screen" 60 wdata/back.png 0 0 0 0 800 300
shot 19-exit-screen
xdotool mousemove --window "$win" 400 417
sleep 0.5; shot 20-exit-screen-link-hovered; alive "exit screen, link hovered"
see "ready exit button" 180 wdata/b_exit.png 270 462
shot 21-exit-screen-ready
click 400 487
for _ in $(seq 1 600); do
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
if kill -0 "$pid" 2>/dev/null; then fail "the exit button did not end the game"; fi
wait "$pid" || { echo "the game ended with an error"; cat "$out_dir/game.log"; exit 1; }
pid=""
echo "walk done"
