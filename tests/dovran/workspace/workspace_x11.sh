# Sourced by the scripts that drive Keldra's analysis window under Xvfb, after
# tests/support/x11_session.sh (and x11_enter_xvfb):
#   workspace_start NAME SAMPLES START_COMMAND [SETTINGS]
#        a private world (x11_make_world NAME) with a copy of the samples in $samples, so that saving
#        changes none of the originals; settings in English with the samples as the import folder,
#        plus the settings lines given; starts openbox and Keldra and waits for its window:
#        $win, its place and size $wx $wy $ww $wh. The caller shoots the window until it settles.
#        In Chinese when $workspace_language is "zh".
#   workspace_import_samples DIALOG_SHOT IMPORTED_SHOT
#        imports every sample through the import dialog, shooting the dialog and then the window
#        once the newest card is current and the list has stopped changing.
#   workspace_wait_for_dialog
#        the id of a shown window of Keldra other than its main window, once there is one (at most
#        60 s); empty when none comes. Found by Keldra's process, not by a title in its language.

workspace_start() {
  local name=$1 originals=$2 start_command=$3 settings=${4:-}
  x11_require_tools openbox xdotool xwininfo xprop import convert compare
  x11_make_world "$name"
  mkdir -p "$world/samples"
  cp "$originals"/*.jpeg "$world/samples/"
  samples=$world/samples
  # QLocale's English, or Chinese in simplified characters.
  local language="newLang=31
script=0"
  [ "${workspace_language:-en}" = zh ] && language="newLang=25
script=5"
  cat >"$world/config/Brenholt/Keldra.conf" <<CONF
[international]
$language

[locations]
AudioLeadPath=$samples
$settings
CONF
  x11_start_openbox
  "$start_command" >"$world/keldra.log" 2>&1 &
  keldra_pid=$!
  win=$(timeout 300 xdotool search --sync --onlyvisible --name '^Keldra$' | head -n1) \
    || { echo "FAIL: no Keldra window"; cat "$world/keldra.log"; exit 1; }
  xdotool windowactivate --sync "$win" 2>/dev/null || true
  read -r wx wy ww wh < <(xwininfo -id "$win" | awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4}
                                                 /Width:/ {w=$2} /Height:/ {h=$2} END {print x, y, w, h}')
  echo "window at $wx,$wy size ${ww}x$wh"
}

workspace_wait_for_dialog() {
  local id=""
  for _ in $(seq 300); do
    id=$(xdotool search --onlyvisible --pid "$keldra_pid" 2>/dev/null | grep -vx "$win" | head -n1 || true)
    [ -n "$id" ] && break
    sleep 0.2
  done
  echo "$id"
}

workspace_import_samples() {
  local dialog_shot=$1 imported_shot=$2 names=""
  local id dialog
  click $((wx + 82)) $((wy + 67))
  id=$(workspace_wait_for_dialog)
  [ -n "$id" ] || { fail "no import dialog"; return; }
  if [ "${workspace_language:-en}" = en ] && [ "$(xdotool getwindowname "$id")" != 'Choose acoustic pictures' ]; then
    fail "the import dialog is titled \"$(xdotool getwindowname "$id")\""
  fi
  dialog=$(x11_window_rectangle "$id")
  settled_shot "$dialog_shot" "$dialog"
  for f in "$samples"/*.jpeg; do names="$names \"$(basename "$f")\""; done
  # The dialog's name field takes a folder (Return opens it and empties the field), then the
  # quoted file names.
  xdotool type --delay 5 "$samples"
  settled_shot scratch_typed "$dialog" differs_in "$dialog_shot" scratch_typed "$dialog"
  xdotool key Return
  settled_shot scratch "$dialog" differs_in scratch_typed scratch "$dialog"
  rm -f "$shots"/scratch*.png
  xdotool type --delay 5 "${names# }"
  xdotool key Return
  newest_card_current() { [ "$(pixel "$imported_shot" $((wx + 30)) $((wy + 240)))" = "12,50,102" ]; }
  settled_shot "$imported_shot" "380x640+$((wx + 16))+$((wy + 110))" newest_card_current
}
