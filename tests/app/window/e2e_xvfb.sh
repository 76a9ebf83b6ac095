#!/usr/bin/env bash
# Starts the real program in a virtual X server with two drawings, runs the
# comparison from the command line, and checks a screenshot: both views show
# the drawings in grey, drawing 1's differences red and drawing 2's yellow.
# Usage: e2e_xvfb.sh SELVANE SOURCE_DIR WORK_DIR CORPUS_DIR   (exit 77: skipped)
set -uo pipefail
selvane=$1 source_dir=$2 work=$3 corpus=$4

for tool in Xvfb xdotool xwd convert; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done

# The bundled examples differ on both sides; the corpus pair used when they
# are missing has differences in drawing 1 only.
a="$source_dir/examples/plan_rev_a.dxf" b="$source_dir/examples/plan_rev_b.dxf"
both_sides=1
if [[ ! -f $a || ! -f $b ]]; then
  pair="$corpus/pairs/qcad_flange"
  a="$pair/a.dxf" b="$pair/b.dxf" both_sides=0
  [[ -f $a && -f $b ]] || { echo "SKIP: no example drawings"; exit 77; }
fi

rm -rf "$work" && mkdir -p "$work" || exit 1
# A copy of the program, so that its settings file lands in the work folder.
cp "$selvane" "$work/selvane" || exit 1
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 700 -p "$XDG_RUNTIME_DIR"

# Xvfb picks a free display number and writes it to fd 3.
exec 3> "$work/display"
Xvfb -displayfd 3 -screen 0 1280x900x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb=$!
app=
cleanup() {
  [[ -n $app ]] && kill "$app" 2>/dev/null
  kill "$xvfb" 2>/dev/null
  wait 2>/dev/null
}
trap cleanup EXIT
for _ in $(seq 100); do [[ -s $work/display ]] && break; sleep 0.1; done
[[ -s $work/display ]] || { echo "FAIL: Xvfb did not start"; cat "$work/xvfb.log"; exit 1; }
export DISPLAY=":$(head -n1 "$work/display")"
# The test command runs the other Qt tests offscreen; this one needs the X server.
export QT_QPA_PLATFORM=xcb

# compare_in_window LOG WHAT: starts the program on both drawings with the
# comparison, its output in LOG, and sets app to it and box to the result
# message the comparison ends with; stops the test when none comes, saying
# WHAT run it was. The box is found by its Japanese caption, whatever the
# machine's locale.
compare_in_window() {
  local log=$1 what=$2
  "$work/selvane" "$a" "$b" --compare --lang ja >"$log" 2>&1 &
  app=$!
  box=
  for _ in $(seq 2400); do
    box=$(xdotool search --name '比較結果' 2>/dev/null | head -n1)
    [[ -n $box ]] && return 0
    kill -0 "$app" 2>/dev/null || { echo "FAIL: selvane ended ($what)"; cat "$log"; exit 1; }
    sleep 0.1
  done
  echo "FAIL: no result message ($what); windows shown:"
  xdotool search --onlyvisible --name '.' getwindowname %@ 2>/dev/null
  xwd -root -silent | convert xwd:- "$work/stuck.png" && echo "screenshot: $work/stuck.png"
  cat "$log"
  exit 1
}

compare_in_window "$work/selvane.log" "the two views"
sleep 1
xwd -root -silent | convert xwd:- "$work/compared.png" || exit 1

# Where the window and the two views are: the views fill the lower part of the
# window, one per half.
eval "$(xdotool search --name 'Selvane Ver' getwindowgeometry --shell | head -n5)"
view_top=$((Y + 130)) view_h=$((HEIGHT - 130 - 40)) half=$((WIDTH / 2))

count() {  # count PNG X-OFFSET COLOUR: pixels of exactly that colour in one view
  convert "$1" -crop "$((half - 4))x${view_h}+$2+${view_top}" +repage -fill black \
    +opaque "$3" -fill white -opaque "$3" -format '%[fx:round(mean*w*h)]' info:
}
fail=0
check() {  # check NAME COUNT
  echo "$1: $2 pixels"
  [[ $2 -gt 0 ]] || { echo "FAIL: no $1"; fail=1; }
}
check "grey in view 1" "$(count "$work/compared.png" "$X" '#808080')"
check "red in view 1" "$(count "$work/compared.png" "$X" '#FF0000')"
check "grey in view 2" "$(count "$work/compared.png" "$((X + half))" '#808080')"
if ((both_sides)); then
  check "yellow in view 2" "$(count "$work/compared.png" "$((X + half))" '#FFFF00')"
fi
[[ $(count "$work/compared.png" "$((X + half))" '#FF0000') -eq 0 ]] ||
  { echo "FAIL: red in view 2"; fail=1; }

# The root capture leaves the message box black (it has a visual of its own):
# put its own capture in place, for a person to look at.
eval "$(xdotool getwindowgeometry --shell "$box" | head -n5)"
xwd -id "$box" -silent | convert xwd:- "$work/box.png" &&
  convert "$work/compared.png" "$work/box.png" -geometry "+$X+$Y" -composite "$work/shown.png"
eval "$(xdotool search --name 'Selvane Ver' getwindowgeometry --shell | head -n5)"

# Closing the message centres both views on the first difference.
xdotool key --window "$box" Return 2>/dev/null
sleep 1
xwd -root -silent | convert xwd:- "$work/navigated.png" || exit 1
check "difference marker (green) in view 1" "$(count "$work/navigated.png" "$X" '#008000')"
halo='#40A0FF'  # the highlight's halo around the difference shown
whole_window() {  # whole_window PNG COLOUR: pixels of exactly that colour in the window
  convert "$1" -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage -fill black \
    +opaque "$2" -fill white -opaque "$2" -format '%[fx:round(mean*w*h)]' info:
}
check "highlight of the difference shown" "$(whole_window "$work/navigated.png" "$halo")"

# Z frames the difference shown; a wheel step after it keeps the highlight
# and the marker.
main_window=$(xdotool search --name 'Selvane Ver' | head -n1)
# No window manager: the window gets the keyboard focus by hand.
xdotool windowfocus --sync "$main_window" 2>/dev/null
xdotool key z 2>/dev/null
sleep 1
xwd -root -silent | convert xwd:- "$work/framed.png" || exit 1
check "highlight after Z" "$(whole_window "$work/framed.png" "$halo")"
xdotool mousemove $((X + half / 2)) $((view_top + view_h / 3)) click 5 2>/dev/null
sleep 1
xwd -root -silent | convert xwd:- "$work/wheeled.png" || exit 1
check "highlight after a wheel step" "$(whole_window "$work/wheeled.png" "$halo")"
check "marker after a wheel step" "$(whole_window "$work/wheeled.png" '#008000')"

# The overlay and the difference list, switched on in the settings file: one
# view holds both drawings, drawing 1's differences red, drawing 2's cyan and
# no yellow. (The connectors of moved pairs are checked in the picture tests:
# the view centred on the first difference does not show one.)
kill "$app" 2>/dev/null
wait "$app" 2>/dev/null
printf '[Param]\nOverlay=1\nDifferenceList=1\n' >"$work/selvane.ini"
compare_in_window "$work/overlay.log" "the overlay"
xdotool key --window "$box" Return 2>/dev/null
sleep 1
xwd -root -silent | convert xwd:- "$work/overlay.png" || exit 1
eval "$(xdotool search --name 'Selvane Ver' getwindowgeometry --shell | head -n5)"
whole() {  # whole PNG COLOUR: pixels of exactly that colour in the window
  convert "$1" -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage -fill black \
    +opaque "$2" -fill white -opaque "$2" -format '%[fx:round(mean*w*h)]' info:
}
check "red in the overlay" "$(whole "$work/overlay.png" '#FF0000')"
if ((both_sides)); then
  check "cyan in the overlay" "$(whole "$work/overlay.png" '#00FFFF')"
fi
[[ $(whole "$work/overlay.png" '#FFFF00') -eq 0 ]] ||
  { echo "FAIL: yellow in the overlay"; fail=1; }

# A drawing 2 that cannot be read (a folder named .dxf): the read-error box,
# then an empty view marked as not read, and no comparison although the
# command line asks for one.
kill "$app" 2>/dev/null
wait "$app" 2>/dev/null
printf '[Param]\nOverlay=0\nDifferenceList=0\n' >"$work/selvane.ini"
mkdir -p "$work/folder.dxf"
"$work/selvane" "$a" "$work/folder.dxf" --compare --lang ja >"$work/failed.log" 2>&1 &
app=$!
box=
for _ in $(seq 600); do
  box=$(xdotool search --name '情報' 2>/dev/null | head -n1)
  [[ -n $box ]] && break
  sleep 0.1
done
if [[ -z $box ]]; then
  echo "FAIL: no read-error message"; fail=1
else
  import -window "$box" "$work/read-error.png" 2>/dev/null
  xdotool key --window "$box" Return 2>/dev/null
  sleep 1
  xwd -root -silent | convert xwd:- "$work/failed.png" || exit 1
  eval "$(xdotool search --name 'Selvane Ver' getwindowgeometry --shell | head -n5)"
  # The notice's red text, smoothed: any clearly red pixel.
  check "'not read' notice in view 2" "$(convert "$work/failed.png" \
    -crop "$((half - 4))x${view_h}+$((X + half))+${view_top}" +repage \
    -fx '(r > 0.5 && g < 0.6 * r && b < 0.6 * r) ? 1 : 0' -format '%[fx:round(mean*w*h)]' info:)"
  [[ -z $(xdotool search --name '比較結果' 2>/dev/null) ]] ||
    { echo "FAIL: a drawing that was not read was compared"; fail=1; }
fi

echo "screenshots: $work/shown.png $work/navigated.png $work/framed.png $work/wheeled.png $work/overlay.png $work/read-error.png $work/failed.png"
exit $fail
