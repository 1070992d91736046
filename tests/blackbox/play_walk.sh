#!/usr/bin/env bash
# Plays the first level in a real X window: name entry, stage 1, the level
# intro, play, the pause, the in-game exit menu and back, then every bonus
# of the level with the arrow keys to the level-complete panel; then the
# next level's intro, the in-game exit's "yes" into the game-over screen and
# its "no" into the high scores. A screenshot is kept of each.
# Every step waits for what the window shows (walk_lib.sh, walk_eye.py).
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
. "$(dirname "$eye")/walk_lib.sh"
start_game "$run_dir"

see "name entry" 120 "$art/menu/scr_entername.png" 143 130
type_name 'Вася'
xdotool key Return
# The name entry writes the settings when it is left.
wait_file Config.cfg "the name entry"
see_main_menu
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
see_panel "high scores after the game" scr_hiscr
shot 08-high-scores
echo "play walk done"
